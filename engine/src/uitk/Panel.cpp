// The toolkit's panels: layout, picking, pointer routing, the frame system and the draw list.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "engine/uitk/UIDocument.h"
#include "input/InputRuntime.h"
#include "uitk/LayoutSupport.h"

namespace engine::uitk {

// ---- layout -------------------------------------------------------------------------------------

namespace detail {

namespace {

// Hidden and absolutely placed children take no room among their siblings.
bool InFlow(const VisualElement& e) {
    return e.style.display != DisplayStyle::None && e.style.position == Position::Relative;
}

float Horizontal(const Edges& e) {
    return e.left + e.right;
}
float Vertical(const Edges& e) {
    return e.top + e.bottom;
}

}  // namespace

// Works from the leaves up. The result includes padding and border but not the margin, which the
// caller adds.
Vector2 Measure(const VisualElement& e, float availableWidth) {
    if (e.style.display == DisplayStyle::None) return {0, 0};
    const Style& s = e.style;
    const std::optional<float> fixedW = s.width.Resolve(availableWidth);
    // Only a pixel height can be resolved, as no available height is known here; other units fall
    // back to the content's height.
    const std::optional<float> fixedH =
        s.height.unit == LengthUnit::Pixel ? std::optional<float>(s.height.value) : std::nullopt;
    // With both sizes fixed the subtree need not be measured.
    if (fixedW && fixedH) return {*fixedW, *fixedH};
    const float frameW = Horizontal(s.padding) + Horizontal(s.borderWidth);
    const float frameH = Vertical(s.padding) + Vertical(s.borderWidth);
    const float inner = std::max(0.0f, (fixedW ? *fixedW : availableWidth) - frameW);
    const Vector2 own = e.MeasureContent(inner);
    const bool row = s.flexDirection == FlexDirection::Row;
    float mainSum = 0, crossMax = 0;
    for (const auto& c : e.hierarchyChildren()) {
        if (!InFlow(*c)) continue;
        const Vector2 m = Measure(*c, std::max(0.0f, inner - Horizontal(c->style.margin)));
        if (row) {
            // Sizes add up along the main axis, while across it the largest child counts.
            mainSum += m.x + Horizontal(c->style.margin);
            crossMax = std::max(crossMax, m.y + Vertical(c->style.margin));
        } else {
            mainSum += m.y + Vertical(c->style.margin);
            crossMax = std::max(crossMax, m.x + Horizontal(c->style.margin));
        }
    }
    // The element's own content comes on top of its children along the main axis. A column with
    // padding 2 all round and children of 30 x 10 and 50 x 10 wants 54 x 24.
    Vector2 content = row ? Vector2(own.x + mainSum, std::max(own.y, crossMax))
                          : Vector2(std::max(own.x, crossMax), own.y + mainSum);
    return {fixedW ? *fixedW : content.x + frameW, fixedH ? *fixedH : content.y + frameH};
}

namespace {

void LayoutFlow(VisualElement& e, const Rect& content, const Rect& paddingBox) {
    const bool row = e.style.flexDirection == FlexDirection::Row;
    // The code below speaks of main and cross axes: main is x for a row and y for a column, so one
    // pass serves both directions.
    const float mainAvail = row ? content.width : content.height;
    const float crossAvail = row ? content.height : content.width;
    struct Item {
        VisualElement* element;
        float main, cross, marginMainStart, marginMainEnd, marginCrossStart;
    };
    std::vector<Item> items;
    float used = 0, grow = 0, shrink = 0;
    for (const auto& cp : e.hierarchyChildren()) {
        VisualElement& c = *cp;
        if (!InFlow(c)) continue;
        const Style& s = c.style;
        const float mMs = row ? s.margin.left : s.margin.top;
        const float mMe = row ? s.margin.right : s.margin.bottom;
        const float mCs = row ? s.margin.top : s.margin.left;
        const float mCe = row ? s.margin.bottom : s.margin.right;
        const Length& mainLen = row ? s.width : s.height;
        const Length& crossLen = row ? s.height : s.width;
        // A child without a cross size is stretched to the container, less its margins.
        float cross = crossLen.Resolve(crossAvail).value_or(std::max(0.0f, crossAvail - mCs - mCe));
        float main = 0;
        if (auto fixed = mainLen.Resolve(mainAvail))
            main = *fixed;
        else {
            // In a column the cross size is the width, already known here, so the child is
            // measured at the width it will get.
            const Vector2 m = Measure(c, row ? mainAvail : cross);
            main = row ? m.x : m.y;
        }
        used += main + mMs + mMe;
        grow += std::max(0.0f, s.flexGrow);
        // Weighted by size, so larger items give up more. Items of 100 and 50 with shrink 1 in a
        // space of 100 lack 50 and end at about 66.7 and 33.3.
        shrink += std::max(0.0f, s.flexShrink) * main;
        items.push_back({&c, main, cross, mMs, mMe, mCs});
    }
    const float free = mainAvail - used;
    float cursor = row ? content.x : content.y;
    for (Item& it : items) {
        // Free space is shared by grow factor: two items of 20 with grow 1 and 2 in a space of 100
        // share 60 and become 40 and 60.
        if (free > 0 && grow > 0) it.main += free * std::max(0.0f, it.element->style.flexGrow) / grow;
        // Overflow is taken from the shrinkable items in proportion to their size.
        if (free < 0 && shrink > 0)
            it.main = std::max(0.0f, it.main + free * std::max(0.0f, it.element->style.flexShrink) * it.main / shrink);
        cursor += it.marginMainStart;
        const float crossPos = (row ? content.y : content.x) + it.marginCrossStart;
        const Rect box = row ? Rect(cursor, crossPos, it.main, it.cross) : Rect(crossPos, cursor, it.cross, it.main);
        LayoutBox(*it.element, box);
        cursor += it.main + it.marginMainEnd;
    }
    // Absolute children come after the flow and are placed against the padding box, so the
    // container's padding does not shift them.
    for (const auto& cp : e.hierarchyChildren()) {
        VisualElement& c = *cp;
        if (c.style.display == DisplayStyle::None || c.style.position != Position::Absolute) continue;
        const Style& s = c.style;
        const Vector2 m = (s.width.IsAuto() || s.height.IsAuto()) ? Measure(c, paddingBox.width) : Vector2();
        // An explicit width wins, then the span between left and right, then the measured width.
        // In a padding box 200 wide, left 10 and right 30 give 160.
        float w = s.width.Resolve(paddingBox.width)
                      .value_or(s.left && s.right ? paddingBox.width - *s.left - *s.right : m.x);
        float h = s.height.Resolve(paddingBox.height)
                      .value_or(s.top && s.bottom ? paddingBox.height - *s.top - *s.bottom : m.y);
        // Left wins over right, and with neither the child sits at the box's start. Placing from
        // the right needs the final width, so the size comes first: right 10 and width 50 in a box
        // from 0 to 200 give x 140.
        float x = paddingBox.x + s.margin.left;
        if (s.left)
            x = paddingBox.x + *s.left + s.margin.left;
        else if (s.right)
            x = paddingBox.xMax() - *s.right - s.margin.right - w;
        float y = paddingBox.y + s.margin.top;
        if (s.top)
            y = paddingBox.y + *s.top + s.margin.top;
        else if (s.bottom)
            y = paddingBox.yMax() - *s.bottom - s.margin.bottom - h;
        LayoutBox(c, Rect(x, y, std::max(0.0f, w), std::max(0.0f, h)));
    }
}

}  // namespace

void LayoutBox(VisualElement& e, const Rect& box) {
    // Set before the children are laid out, because their relative rectangles are computed from
    // this bound.
    e.SetWorldBound(box);
    const VisualElement* parent = e.parent();
    e.SetLayout(parent ? Rect(box.x - parent->worldBound().x, box.y - parent->worldBound().y, box.width, box.height)
                       : box);
    // A hidden element gets its own bounds, but its subtree is not placed and keeps the old ones.
    if (e.style.display == DisplayStyle::None) return;
    const Style& s = e.style;
    // The border comes off first, then the padding, with sizes stopping at 0. A box 100 wide with
    // border 1 and padding 4 on each side leaves 90 for the content.
    const Rect paddingBox(box.x + s.borderWidth.left, box.y + s.borderWidth.top,
                          std::max(0.0f, box.width - Horizontal(s.borderWidth)),
                          std::max(0.0f, box.height - Vertical(s.borderWidth)));
    const Rect content(paddingBox.x + s.padding.left, paddingBox.y + s.padding.top,
                       std::max(0.0f, paddingBox.width - Horizontal(s.padding)),
                       std::max(0.0f, paddingBox.height - Vertical(s.padding)));
    // Elements that place their own children get the content box and call back into LayoutBox for
    // them.
    if (e.LaysOutChildren())
        e.LayoutChildren(content);
    else
        LayoutFlow(e, content, paddingBox);
}

}  // namespace detail

// ---- panels -------------------------------------------------------------------------------------

namespace {

std::vector<Panel*>& Panels() {
    // Not deleted, so a panel destroyed during static destruction can still remove itself.
    static auto* panels = new std::vector<Panel*>();
    return *panels;
}

bool Clips(const VisualElement& e) {
    return e.style.overflow == Overflow::Hidden || e.LaysOutChildren();
}

VisualElement* PickIn(VisualElement& e, Vector2 p) {
    if (e.style.display == DisplayStyle::None || !e.style.visible) return nullptr;
    const bool inside = e.worldBound().Contains(p);
    // Children of an element that does not clip may stick out of it, so they are searched even
    // when the point is outside.
    if (!inside && Clips(e)) return nullptr;
    const auto& children = e.hierarchyChildren();
    // Later siblings are drawn on top, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (VisualElement* hit = PickIn(**it, p)) return hit;
    // An element set to Ignore lets the point through, though its children were still tried above.
    return inside && e.pickingMode == PickingMode::Position ? &e : nullptr;
}

void Append(const VisualElement& e, const Rect& clip, float opacity, float toScreen, std::vector<DrawItem>& out) {
    if (e.style.display == DisplayStyle::None || !e.style.visible) return;
    // Opacity multiplies down the tree: 0.5 inside 0.5 is drawn at 0.25.
    const float o = opacity * e.style.opacity;
    const Rect& r = e.worldBound();
    // Bounds are in panel units and toScreen is panel units per pixel, so dividing gives pixels.
    const Rect screen(r.x / toScreen, r.y / toScreen, r.width / toScreen, r.height / toScreen);
    const Edges& b = e.style.borderWidth;
    const Edges& pad = e.style.padding;
    DrawItem item;
    item.element = &e;
    item.rect = screen;
    const float cx = r.x + b.left + pad.left, cy = r.y + b.top + pad.top;
    const float cw = std::max(0.0f, r.width - b.left - b.right - pad.left - pad.right);
    const float ch = std::max(0.0f, r.height - b.top - b.bottom - pad.top - pad.bottom);
    item.content = Rect(cx / toScreen, cy / toScreen, cw / toScreen, ch / toScreen);
    // The clip comes from the ancestors; the element's own clipping narrows only what its children
    // get.
    item.clip = clip;
    item.background = e.style.backgroundColor;
    item.border = e.style.borderColor;
    item.borderWidth = {b.left / toScreen, b.top / toScreen, b.right / toScreen, b.bottom / toScreen};
    item.text = e.drawnText();
    item.textColor = e.resolvedColor();
    item.fontSize = e.resolvedFontSize() / toScreen;
    item.opacity = o;
    item.enabled = e.enabledInHierarchy();
    item.centreText = dynamic_cast<const Button*>(&e) != nullptr;
    if (const auto* slider = dynamic_cast<const Slider*>(e.parent()); slider && slider->track().get() == &e) {
        // The track's start (left, or top) is the low value, as a press on it sets it.
        const float span = slider->highValue() - slider->lowValue();
        // Also holds for a reversed range: low 10, high 0 and value 4 give -6 / -10, a fill of
        // 0.6. An empty range gives no fill.
        const float share = span != 0.0f ? (slider->value() - slider->lowValue()) / span : 0.0f;
        item.fill = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
        item.fillVertical = slider->direction == SliderDirection::Vertical;
    }
    // Added before its children, so they are drawn over it.
    out.push_back(item);
    Rect inner = clip;
    if (Clips(e)) {
        // The intersection with the inherited clip, so a nested view cannot show anything outside
        // an outer one. Where they do not overlap the size becomes 0.
        const float x0 = std::max(clip.x, screen.x), y0 = std::max(clip.y, screen.y);
        const float x1 = std::min(clip.xMax(), screen.xMax()), y1 = std::min(clip.yMax(), screen.yMax());
        inner = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    for (const auto& c : e.hierarchyChildren()) Append(*c, inner, o, toScreen, out);
}

class ToolkitSystem final : public EngineSystem {
public:
    int order() const override { return input::kUIOrder + 1; }
    void OnFrameStart() override {
        const Vector2 mouse(Input::mousePosition());
        const bool down = Input::GetMouseButtonDown(0);
        const bool up = Input::GetMouseButtonUp(0);
        // Lowest sorting order first, then reversed. Among panels of equal order, the one created
        // later is asked first.
        std::vector<Panel*> panels = Panel::All();
        std::reverse(panels.begin(), panels.end());  // topmost first
        if (down) {
            pressed_ = nullptr;
            for (Panel* p : panels)
                if (p->SendPointer(PointerEventType::Down, RuntimePanelUtils::ScreenToPanel(*p, mouse))) {
                    // The first panel that takes the press keeps the pointer until the release;
                    // panels below it do not see the press.
                    pressed_ = p;
                    break;
                }
        } else if (Input::GetMouseButton(0) && pressed_ && !(mouse == last_) && Alive(pressed_)) {
            // Sent only if the pointer has moved, and not in the frame of the press itself.
            pressed_->SendPointer(PointerEventType::Move, RuntimePanelUtils::ScreenToPanel(*pressed_, mouse));
        }
        // Not an else branch: a press and release within one frame must both be delivered.
        if (up && pressed_ && Alive(pressed_)) {
            pressed_->SendPointer(PointerEventType::Up, RuntimePanelUtils::ScreenToPanel(*pressed_, mouse));
            pressed_ = nullptr;
        }
        last_ = mouse;
    }
    void OnLateUpdate() override {
        for (Panel* p : Panel::All()) p->Update(Time::unscaledDeltaTime());
    }
    static bool Alive(Panel* p) {
        const auto& all = Panels();
        // Compares addresses without touching the panel, so it can be asked about one that is
        // already destroyed.
        return std::find(all.begin(), all.end(), p) != all.end();
    }
    void Forget(Panel* p) {
        // Without this a new panel allocated at the same address could receive the rest of an old
        // press.
        if (pressed_ == p) pressed_ = nullptr;
    }

private:
    Panel* pressed_ = nullptr;
    Vector2 last_;
};

ToolkitSystem& System() {
    static auto* system = new ToolkitSystem();
    return *system;
}

}  // namespace

void EnsureInstalled() {
    input::EnsureInstalled();
    Engine::AddSystem(&System());
}

Panel::Panel() {
    EnsureInstalled();
    Panels().push_back(this);
}

Panel::~Panel() {
    // The tree is shared and may outlive the panel, so its pointer back to the panel is cleared.
    if (root_) root_->set_panelRoot(nullptr);
    std::erase(Panels(), this);
    System().Forget(this);
}

void Panel::set_visualTree(std::shared_ptr<VisualElement> root) {
    if (root_) root_->set_panelRoot(nullptr);
    root_ = std::move(root);
    // The captured and focused elements belonged to the old tree.
    capture_.reset();
    focused_.reset();
    if (root_) root_->set_panelRoot(this);
}

float Panel::scale() const {
    const float dpi = Screen::dpi();
    // Written as negated comparisons so that NaN also falls back to 1. A reference of 96 on a 192
    // dpi screen gives 0.5, so 1920 pixels become 960 panel units.
    if (!settings || !(settings->referenceDpi > 0.0f) || !(dpi > 0.0f)) return 1.0f;
    return settings->referenceDpi / dpi;
}

Vector2 Panel::size() const {
    const float s = scale();
    return {static_cast<float>(Screen::width()) * s, static_cast<float>(Screen::height()) * s};
}

void Panel::Layout() {
    if (!root_) return;
    const Vector2 sz = size();
    detail::LayoutBox(*root_, Rect(0, 0, sz.x, sz.y));
    // Runs after the whole tree is placed, so a geometry handler sees final bounds for the other
    // elements too.
    root_->Walk([](VisualElement& e) {
        if (e.style.display == DisplayStyle::None) return true;
        e.NotifyGeometry();
        return true;
    });
}

void Panel::Update(float deltaSeconds) {
    if (!root_) return;
    // Scheduled work may replace the visual tree; this keeps the old one alive until the walk is
    // over.
    const auto keep = root_;
    keep->Walk([deltaSeconds](VisualElement& e) {
        if (e.schedule().Count() > 0) e.schedule().Tick(deltaSeconds);
        return true;
    });
    // Looked up after the scheduled work, which may have changed the tree or the focus. A focused
    // field that is no longer in the tree gets no typing.
    if (auto field = std::dynamic_pointer_cast<TextField>(focused_.lock()); field && root_ && root_->Contains(field.get())) {
        // A disabled field keeps its focus but receives no text.
        if (field->enabledInHierarchy())
            field->ApplyTyping(Input::inputString(), Input::GetKeyDown(KeyCode::Backspace) ? 1 : 0,
                               Input::GetKeyDown(KeyCode::Return));
    }
    // Comes last, so changes made by scheduled work and typing are laid out in the same update.
    Layout();
}

VisualElement* Panel::Pick(Vector2 p) const {
    return root_ ? PickIn(*root_, p) : nullptr;
}

void Panel::CapturePointer(VisualElement* element) {
    // A weak reference: capturing does not keep the element alive, and a destroyed one loses the
    // capture by itself.
    capture_ = element ? element->weak_from_this() : std::weak_ptr<VisualElement>();
}

void Panel::ReleasePointer(VisualElement* element) {
    // Only the element that holds the capture can end it.
    if (capture_.lock().get() == element) capture_.reset();
}

void Panel::set_focused(VisualElement* element) {
    focused_ = element ? element->weak_from_this() : std::weak_ptr<VisualElement>();
}

bool Panel::SendPointer(PointerEventType type, Vector2 position, int pointerId) {
    if (!root_) return false;
    const auto keepRoot = root_;
    std::shared_ptr<VisualElement> target = capture_.lock();
    // A captured element taken out of the tree loses the capture, and the event goes to whatever
    // lies under the pointer.
    if (target && !root_->Contains(target.get())) {
        capture_.reset();
        target.reset();
    }
    if (!target) {
        VisualElement* hit = Pick(position);
        // Nothing was hit, so the caller can offer the press to the panel below.
        if (!hit) return false;
        target = hit->shared_from_this();
    }
    // Pressing elsewhere drops the focus. This precedes the enabled test, so pressing a disabled
    // element does it too.
    if (type == PointerEventType::Down && focused() && focused() != target.get()) focused_.reset();
    // A disabled target swallows the event: true keeps it from reaching panels beneath.
    if (!target->enabledInHierarchy()) return true;
    PointerEvent event{type, position, pointerId, target.get(), false};
    // The event climbs from the target towards the root until a handler marks it as handled. The
    // reference taken in the loop keeps an element alive while its own handler runs, even if that
    // handler removes it from the tree.
    for (VisualElement* e = target.get(); e && !event.handled; e = e->parent()) {
        const auto keep = e->shared_from_this();
        e->HandlePointer(event);
    }
    return true;
}

void Panel::AppendDrawList(std::vector<DrawItem>& out) const {
    if (!root_) return;
    const float s = scale();
    // The clip starts as the whole screen, in pixels like the rectangles in the draw items.
    Append(*root_, Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 1.0f,
           s > 0 ? s : 1.0f, out);
}

std::vector<Panel*> Panel::All() {
    std::vector<Panel*> all = Panels();
    // A stable sort, so panels of equal order stay in the order they were created.
    std::stable_sort(all.begin(), all.end(), [](Panel* a, Panel* b) { return a->sortingOrder() < b->sortingOrder(); });
    return all;
}

Vector2 RuntimePanelUtils::ScreenToPanel(const Panel& panel, Vector2 screenPosition) {
    const float s = panel.scale();
    // Screen y counts up from the bottom and panel y down from the top: on a screen 1080 high at
    // scale 1, y 1000 becomes 80.
    return {screenPosition.x * s, (static_cast<float>(Screen::height()) - screenPosition.y) * s};
}

std::vector<DrawItem> DrawList() {
    std::vector<DrawItem> out;
    // Panels with a higher sorting order are added later and so end up on top.
    for (Panel* p : Panel::All()) p->AppendDrawList(out);
    return out;
}

}  // namespace engine::uitk
