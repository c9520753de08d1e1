/*
 * Keeps the tree of UI elements, with the style lookups, event handlers and timed actions that
 * hang on it. Public child operations are passed along to the content container until one is its
 * own container, and the Hierarchy methods then edit the real child list. Parents own children
 * through shared pointers while children point back with a raw pointer, so each removal path must
 * clear that pointer. Lookups such as colour, visibility and panel climb the parent chain on
 * demand. Handler and timer lists are copied before being run, because callbacks may change them.
 */
#include "engine/uitk/VisualElement.h"

#include <algorithm>

#include "engine/uitk/UIDocument.h"

namespace engine::uitk {

// Percent needs the parent's size: 25 percent of 200 gives 50. Auto gives no value, which leaves
// the choice to the caller.
std::optional<float> Length::Resolve(float parentSize) const {
    switch (unit) {
        case LengthUnit::Pixel: return value;
        case LengthUnit::Percent: return parentSize * value / 100.0f;
        case LengthUnit::Auto: break;
    }
    return std::nullopt;
}

// ---- schedule -----------------------------------------------------------------------------------

ScheduledItem& Schedule::Execute(std::function<void(TimerState)> action) {
    // Items are held by shared pointer, so the returned reference stays valid while the list
    // grows. It must not be used after Tick has dropped the finished item.
    auto item = std::make_shared<ScheduledItem>();
    item->action_ = std::move(action);
    items_.push_back(item);
    return *item;
}

void Schedule::Tick(float deltaSeconds) {
    const auto items = items_;  // an action may schedule more
    for (const auto& item : items) {
        if (!item->active_ || item->done_) continue;
        item->waited_ += deltaSeconds;
        item->sinceRun_ += deltaSeconds;
        // Waiting time is counted in seconds and the delay in milliseconds. waited_ is not reset,
        // so the delay holds back only the start and not later repeats.
        if (item->waited_ * 1000.0f < static_cast<float>(item->delayMs_)) continue;
        // The condition is tested before the action, so an item whose condition already holds ends
        // without running.
        if (item->until_ && item->until_()) {
            item->done_ = true;
            continue;
        }
        // The first run does not wait for the interval. Later ones do, and time beyond it is not
        // carried over: with a 100 ms interval and 60 ms ticks, runs come on ticks 1, 3 and 5.
        if (item->intervalMs_ > 0 && item->ran_ && item->sinceRun_ * 1000.0f < static_cast<float>(item->intervalMs_))
            continue;
        const float delta = item->sinceRun_;
        item->sinceRun_ = 0.0f;
        item->ran_ = true;
        item->action_(TimerState{delta});
        // A plain item (no interval, no condition) runs once.
        if (item->intervalMs_ == 0 && !item->until_) item->done_ = true;
    }
    std::erase_if(items_, [](const auto& i) { return i->done_; });
}

// ---- element ------------------------------------------------------------------------------------

VisualElement::VisualElement() = default;

// Children may outlive this element if someone else holds them, so their raw parent pointers are
// cleared.
VisualElement::~VisualElement() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void VisualElement::Add(std::shared_ptr<VisualElement> child) {
    VisualElement* target = contentContainer();
    if (target == this)
        HierarchyAdd(std::move(child));
    else
        target->Add(std::move(child));
}

void VisualElement::Insert(size_t index, std::shared_ptr<VisualElement> child) {
    VisualElement* target = contentContainer();
    if (target == this)
        HierarchyInsert(index, std::move(child));
    else
        target->Insert(index, std::move(child));
}

void VisualElement::Remove(VisualElement* child) {
    VisualElement* target = contentContainer();
    if (target == this)
        HierarchyRemove(child);
    else
        target->Remove(child);
}

void VisualElement::Clear() {
    VisualElement* target = contentContainer();
    if (target != this) {
        target->Clear();
        return;
    }
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

// Uses the direct parent's own list. Remove would be redirected to the parent's content container,
// which need not be where this element sits.
void VisualElement::RemoveFromHierarchy() {
    if (parent_) parent_->HierarchyRemove(this);
}

size_t VisualElement::childCount() const {
    auto* self = const_cast<VisualElement*>(this);
    VisualElement* target = self->contentContainer();
    return target == self ? children_.size() : target->childCount();
}

VisualElement* VisualElement::ElementAt(size_t index) const {
    auto* self = const_cast<VisualElement*>(this);
    VisualElement* target = self->contentContainer();
    if (target != self) return target->ElementAt(index);
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<std::shared_ptr<VisualElement>> VisualElement::Children() const {
    auto* self = const_cast<VisualElement*>(this);
    VisualElement* target = self->contentContainer();
    return target == self ? children_ : target->Children();
}

void VisualElement::HierarchyAdd(std::shared_ptr<VisualElement> child) {
    HierarchyInsert(children_.size(), std::move(child));
}

void VisualElement::HierarchyInsert(size_t index, std::shared_ptr<VisualElement> child) {
    // Refusing an element that contains this one prevents a cycle, which would make the loops over
    // parents endless.
    if (!child || child.get() == this || child->Contains(this)) return;
    child->RemoveFromHierarchy();
    child->parent_ = this;
    // The index applies after the child has left its old place. Inserting A at 2 in [A, B, C]
    // first leaves [B, C] and then gives [B, C, A]; larger indices are clamped to the end.
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     std::move(child));
}

void VisualElement::HierarchyRemove(VisualElement* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    const auto keep = *it;  // the child outlives its removal from the list
    keep->parent_ = nullptr;
    children_.erase(it);
}

bool VisualElement::Contains(const VisualElement* descendant) const {
    for (const VisualElement* e = descendant; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

// Only the root's panel pointer is consulted, so moving a subtree needs no update of its elements.
Panel* VisualElement::panel() const {
    const VisualElement* e = this;
    while (e->parent_) e = e->parent_;
    return e->panel_;
}

void VisualElement::AddToClassList(std::string_view className) {
    if (!className.empty() && !ClassListContains(className)) classes_.emplace_back(className);
}

void VisualElement::RemoveFromClassList(std::string_view className) {
    std::erase(classes_, std::string(className));
}

void VisualElement::EnableInClassList(std::string_view className, bool enable) {
    if (enable)
        AddToClassList(className);
    else
        RemoveFromClassList(className);
}

bool VisualElement::ClassListContains(std::string_view className) const {
    return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

bool VisualElement::enabledInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (!e->enabledSelf_) return false;
    return true;
}

bool VisualElement::displayedInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style.display == DisplayStyle::None || !e->style.visible) return false;
    return true;
}

// Visits parents before children, and a false result ends the whole walk, not just the branch. The
// copied list keeps the children alive if the visitor edits the tree.
bool VisualElement::Walk(const std::function<bool(VisualElement&)>& visit) {
    if (!visit(*this)) return false;
    const auto children = children_;
    for (const auto& c : children)
        if (!c->Walk(visit)) return false;
    return true;
}

// An empty name or class places no demand, so two empty strings match any element.
bool VisualElement::Matches(const VisualElement& e, std::string_view elementName, std::string_view className) {
    return (elementName.empty() || e.name == elementName) && (className.empty() || e.ClassListContains(className));
}

Color VisualElement::resolvedColor() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style.color) return *e->style.color;
    return Color(1, 1, 1, 1);
}

float VisualElement::resolvedFontSize() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style.fontSize) return *e->style.fontSize;
    return 12.0f;
}

// Opacity multiplies along the chain instead of being inherited: 0.5 inside 0.5 gives 0.25.
float VisualElement::resolvedOpacity() const {
    float o = 1.0f;
    for (const VisualElement* e = this; e; e = e->parent_) o *= e->style.opacity;
    return o;
}

// Geometry and pointer handlers draw ids from the same counter, so an id from one list does not
// occur in the other.
uint64_t VisualElement::RegisterGeometryChanged(std::function<void(const GeometryChangedEvent&)> handler) {
    geometryHandlers_.emplace_back(++nextHandler_, std::move(handler));
    return nextHandler_;
}

void VisualElement::UnregisterGeometryChanged(uint64_t id) {
    std::erase_if(geometryHandlers_, [id](const auto& h) { return h.first == id; });
}

uint64_t VisualElement::RegisterPointer(std::function<void(PointerEvent&)> handler) {
    pointerHandlers_.emplace_back(++nextHandler_, std::move(handler));
    return nextHandler_;
}

void VisualElement::UnregisterPointer(uint64_t id) {
    std::erase_if(pointerHandlers_, [id](const auto& h) { return h.first == id; });
}

void VisualElement::HandlePointer(PointerEvent& event) {
    // Works on a copy, so a handler may unregister itself. One removed during the event can still
    // be called this once.
    const auto handlers = pointerHandlers_;
    for (const auto& [id, h] : handlers) {
        h(event);
        if (event.handled) return;
    }
}

Vector2 VisualElement::MeasureContent(float) const {
    return {0, 0};
}

void VisualElement::SetLayout(const Rect& rect) {
    layout_ = rect;
}

void VisualElement::NotifyGeometry() {
    // The first call notifies even if the rectangle equals the initial one; later calls need a
    // change.
    if (everLaidOut_ && worldBound_ == notifiedRect_) return;
    const GeometryChangedEvent change{notifiedRect_, worldBound_};
    // Stored before the handlers run, so a nested call with unchanged bounds returns early.
    notifiedRect_ = worldBound_;
    everLaidOut_ = true;
    const auto handlers = geometryHandlers_;
    for (const auto& [id, h] : handlers) h(change);
}

}  // namespace engine::uitk
