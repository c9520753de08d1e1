/*
 * Implements the toolkit's controls: how they measure their content, react to the pointer and
 * typed text, and place children they lay out themselves. Pointer events come from the panel; a
 * control that captures the pointer on a press keeps receiving events until it releases it,
 * wherever the pointer goes. Value controls change through set_value and refresh their look in
 * OnValueSet. The scrolling views store an offset, clamp it against the sizes of the last layout,
 * and apply it when their children are next placed. The list view goes further and recycles a
 * small set of rows over its items.
 */
#include "engine/uitk/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/uitk/UIDocument.h"
#include "uitk/LayoutSupport.h"

namespace engine::uitk {

namespace {

// Text is measured as the painter's fixed-width font draws it: 0.55 em a character, 1.3 em a line.
Vector2 MeasureText(const std::string& text, float fontSize) {
    // Empty text takes no room at all, not even the height of a line.
    if (text.empty()) return {0, 0};
    size_t longest = 0, current = 0, lines = 1;
    // At size 10, "ab" and "cde" on two lines measure 16.5 x 26: the longest line has 3 characters
    // of 5.5, and there are 2 lines of 13.
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            ++current;  // one per UTF-8 character
        }
    }
    // The last line has no newline after it to record its length.
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize * 0.55f, static_cast<float>(lines) * fontSize * 1.3f};
}

bool Inside(const VisualElement& e, Vector2 p) {
    // Edges count as inside on all four sides. Used on release to tell a click from a press that
    // was dragged away.
    const Rect& r = e.worldBound();
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace

// ---- text elements ------------------------------------------------------------------------------

Vector2 TextElement::MeasureContent(float) const {
    // The available width is ignored because the text does not wrap; lines break at newlines only.
    return MeasureText(text_, resolvedFontSize());
}

Button::Button(std::string text, std::function<void()> onClick) : TextElement(std::move(text)) {
    AddToClassList("unity-button");
    style.padding.All(2.0f);
    if (onClick) AddClicked(std::move(onClick));
}

uint64_t Button::AddClicked(std::function<void()> handler) {
    // The counter only goes up, so a removed handler's id is not given to a later one.
    clicked_.emplace_back(++nextId_, std::move(handler));
    return nextId_;
}

void Button::RemoveClicked(uint64_t id) {
    std::erase_if(clicked_, [id](const auto& h) { return h.first == id; });
}

void Button::Click() {
    if (!enabledInHierarchy()) return;
    // A handler may add or remove handlers, so a copy is walked. One removed during the click
    // still runs this time, and one added waits for the next click.
    const auto handlers = clicked_;
    for (const auto& [id, h] : handlers)
        if (h) h();
}

void Button::HandlePointer(PointerEvent& event) {
    Panel* p = panel();
    switch (event.type) {
        case PointerEventType::Down:
            pressed_ = true;
            // With the pointer captured, the release arrives here even if it happens outside the
            // button, so pressed_ cannot stay set.
            if (p) p->CapturePointer(this);
            break;
        case PointerEventType::Move: break;
        case PointerEventType::Up:
            if (p) p->ReleasePointer(this);
            if (pressed_ && Inside(*this, event.position)) {
                // Cleared before the handlers run, so code called from the click already finds the
                // button released.
                pressed_ = false;
                Click();
            }
            pressed_ = false;
            break;
    }
    // Stops the event from going on to the parents; a scroll view around the button does not start
    // a drag from this press.
    event.handled = true;
}

// ---- slider -------------------------------------------------------------------------------------

Slider::Slider(std::string labelText, float low, float high, SliderDirection dir)
    : BaseField<float>(std::move(labelText)), direction(dir), low_(low), high_(high) {
    AddToClassList("unity-slider");
    track_ = std::make_shared<VisualElement>();
    track_->AddToClassList("unity-base-slider__tracker");
    track_->style.flexGrow = 1.0f;
    track_->style.height = Length::Px(16.0f);
    track_->style.backgroundColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
    // The track is not picked itself, so a press on it goes to the slider, which handles the
    // dragging.
    track_->pickingMode = PickingMode::Ignore;
    HierarchyAdd(track_);
    // Stored directly, so no change is announced. A range of 5 to 10 starts at 5, since 0 lies
    // outside it.
    value_ = Constrain(0.0f);
}

float Slider::Constrain(float v) const {
    // The ends may be given in reverse. std::clamp needs its lower bound first, so a slider from
    // 10 down to 0 is clamped to 0..10.
    return std::clamp(v, std::min(low_, high_), std::max(low_, high_));
}

void Slider::set_lowValue(float v) {
    low_ = v;
    set_value(value_);
    // Constrained here too, whatever set_value did with the old value, so the stored value fits
    // the new range on return.
    value_ = Constrain(value_);
}

void Slider::set_highValue(float v) {
    high_ = v;
    set_value(value_);
    value_ = Constrain(value_);
}

void Slider::SetFromPosition(Vector2 p) {
    // Uses the bounds of the last layout. On a horizontal track starting at x 100 and 200 wide, a
    // press at 150 is a quarter of the way, so a 0..10 slider becomes 2.5. A track without length
    // gives the low value.
    const Rect& r = track_->worldBound();
    float t = 0.0f;
    if (direction == SliderDirection::Horizontal)
        t = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
    else
        t = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
    // A captured drag can leave the track; past either end the value stays at that end.
    t = std::clamp(t, 0.0f, 1.0f);
    set_value(low_ + (high_ - low_) * t);
}

void Slider::HandlePointer(PointerEvent& event) {
    Panel* p = panel();
    switch (event.type) {
        case PointerEventType::Down:
            dragging_ = true;
            if (p) p->CapturePointer(this);
            // The value jumps to the pressed point at once, without waiting for a move.
            SetFromPosition(event.position);
            break;
        case PointerEventType::Move:
            // Moves without an earlier press here are ignored.
            if (dragging_) SetFromPosition(event.position);
            break;
        case PointerEventType::Up:
            // The pointer may have moved since the last move event, so the release position is
            // taken as well.
            if (dragging_) SetFromPosition(event.position);
            dragging_ = false;
            if (p) p->ReleasePointer(this);
            break;
    }
    event.handled = true;
}

// ---- toggle -------------------------------------------------------------------------------------

Toggle::Toggle(std::string labelText) : BaseField<bool>(std::move(labelText)) {
    AddToClassList("unity-toggle");
    checkmark_ = std::make_shared<VisualElement>();
    checkmark_->AddToClassList("unity-toggle__checkmark");
    checkmark_->style.width = Length::Px(14.0f);
    checkmark_->style.height = Length::Px(14.0f);
    checkmark_->style.margin.All(2.0f);
    checkmark_->style.borderWidth.All(1.0f);
    checkmark_->style.borderColor = Color(0.8f, 0.8f, 0.8f, 1.0f);
    // Neither the checkmark nor the text is picked, so a press on them reaches the toggle.
    checkmark_->pickingMode = PickingMode::Ignore;
    HierarchyAdd(checkmark_);
    textElement_ = std::make_shared<Label>();
    textElement_->AddToClassList("unity-toggle__text");
    textElement_->pickingMode = PickingMode::Ignore;
    HierarchyAdd(textElement_);
    // No change has been announced yet, so the look is brought in line with the initial value
    // here, once the checkmark exists.
    OnValueSet();
}

void Toggle::OnValueSet() {
    EnableInClassList("unity-toggle--checked", value_);
    checkmark_->style.backgroundColor = value_ ? Color(0.35f, 0.7f, 1.0f, 1.0f) : Color(0, 0, 0, 0);
}

void Toggle::Click() {
    if (enabledInHierarchy()) set_value(!value_);
}

void Toggle::HandlePointer(PointerEvent& event) {
    Panel* p = panel();
    if (event.type == PointerEventType::Down) {
        pressed_ = true;
        if (p) p->CapturePointer(this);
    } else if (event.type == PointerEventType::Up) {
        if (p) p->ReleasePointer(this);
        // As with the button, releasing outside cancels the click.
        if (pressed_ && Inside(*this, event.position)) Click();
        pressed_ = false;
    }
    event.handled = true;
}

// ---- text field ---------------------------------------------------------------------------------

TextField::TextField(std::string labelText) : BaseField<std::string>(std::move(labelText)) {
    AddToClassList("unity-text-field");
    style.backgroundColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    style.padding.All(2.0f);
}

Vector2 TextField::MeasureContent(float) const {
    const float size = resolvedFontSize();
    const Vector2 text = MeasureText(value_, size);
    // At least four font sizes wide and one line high, so an empty field still has an area to
    // press: 40 x 13 at size 10.
    return {std::max(text.x, size * 4.0f), std::max(text.y, size * 1.3f)};
}

std::string TextField::Constrain(std::string v) const {
    // The limit counts bytes, and a negative one means no limit. The cut moves back to the start
    // of a character: with a limit of 2, "a" followed by a two-byte character is cut to "a", not
    // to half a character.
    if (maxLength >= 0 && v.size() > static_cast<size_t>(maxLength)) {
        size_t cut = static_cast<size_t>(maxLength);
        while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        v.resize(cut);
    }
    return v;
}

void TextField::Focus() {
    if (Panel* p = panel()) p->set_focused(this);
}

void TextField::Blur() {
    // Gives up the focus only if this field holds it, so blurring one field does not take the
    // focus from another.
    if (Panel* p = panel(); p && p->focused() == this) p->set_focused(nullptr);
}

bool TextField::focused() const {
    Panel* p = panel();
    return p && p->focused() == this;
}

void TextField::HandlePointer(PointerEvent& event) {
    if (event.type == PointerEventType::Down) Focus();
    event.handled = true;
}

void TextField::ApplyTyping(const std::string& typed, int backspaces, bool submit) {
    // A read-only field ignores text and backspaces but still loses focus on submit below.
    if (!isReadOnly && (backspaces > 0 || !typed.empty())) {
        std::string next = value_;
        for (int i = 0; i < backspaces && !next.empty(); ++i) {
            // One backspace removes one whole UTF-8 character: the cut steps back over
            // continuation bytes to its first byte. Backspaces apply to the old text, before the
            // typed characters are added.
            size_t cut = next.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
            next.resize(cut);
        }
        // Backspace and return arrive as separate arguments, so their control characters are kept
        // out of the text.
        for (char c : typed)
            if (c != '\b' && c != '\r' && c != '\n') next += c;
        // The whole edit is set at once, so no half-finished text is passed on.
        set_value(std::move(next));
    }
    if (submit) Blur();
}

// ---- foldout ------------------------------------------------------------------------------------

Foldout::Foldout() {
    AddToClassList("unity-foldout");
    style.flexDirection = FlexDirection::Column;
    toggle_ = std::make_shared<Toggle>();
    toggle_->AddToClassList("unity-foldout__toggle");
    HierarchyAdd(toggle_);
    content_ = std::make_shared<VisualElement>();
    content_->AddToClassList("unity-foldout__content");
    content_->style.padding.left = 12.0f;
    HierarchyAdd(content_);
    // A click on the toggle sets the foldout's value, and OnValueSet writes it back to the toggle
    // without notifying, which keeps the two from calling each other endlessly.
    toggle_->RegisterValueChangedCallback([this](const ChangeEvent<bool>& e) { set_value(e.newValue); });
    value_ = true;
    // The value was stored directly, so the content and the toggle must be brought in line by
    // hand.
    OnValueSet();
}

void Foldout::OnValueSet() {
    // Hiding through display takes the content out of layout, picking and drawing together.
    content_->style.display = value_ ? DisplayStyle::Flex : DisplayStyle::None;
    toggle_->SetValueWithoutNotify(value_);
}

// ---- scroll view --------------------------------------------------------------------------------

ScrollView::ScrollView() {
    AddToClassList("unity-scroll-view");
    style.overflow = Overflow::Hidden;
    content_ = std::make_shared<VisualElement>();
    content_->AddToClassList("unity-scroll-view__content-container");
    HierarchyAdd(content_);
}

void ScrollView::ClampOffset() {
    // The inner max keeps the upper bound from falling below 0 when the content is smaller than
    // the view. Content of 300 in a view of 100 allows offsets from 0 to 200.
    offset_.x = std::clamp(offset_.x, 0.0f, std::max(0.0f, contentSize_.x - viewportSize_.x));
    offset_.y = std::clamp(offset_.y, 0.0f, std::max(0.0f, contentSize_.y - viewportSize_.y));
}

void ScrollView::set_scrollOffset(Vector2 offset) {
    offset_ = offset;
    ClampOffset();
}

void ScrollView::LayoutChildren(const Rect& box) {
    viewportSize_ = box.size();
    const bool horizontal = horizontalScrollerVisibility != ScrollerVisibility::Hidden;
    const Vector2 wanted = detail::Measure(*content_, box.width);
    // The content at least fills the view. With the horizontal scroller hidden it is exactly as
    // wide as the view, so the horizontal offset clamps to 0.
    contentSize_ = {horizontal ? std::max(box.width, wanted.x) : box.width, std::max(box.height, wanted.y)};
    // Content or view may have shrunk since the offset was set, so it is clamped again before it
    // is used.
    ClampOffset();
    detail::LayoutBox(*content_, Rect(box.x - offset_.x, box.y - offset_.y, contentSize_.x, contentSize_.y));
}

void ScrollView::ScrollTo(VisualElement* child) {
    // Works from the bounds of the last layout and scrolls vertically only.
    if (!child || !Contains(child)) return;
    const Rect& view = worldBound();
    const Rect& r = child->worldBound();
    // In a view from 0 to 100, a child at 120..150 scrolls by 50 to show its bottom edge. One at
    // 120..320 would need 220, but the smaller distance of 120 wins, so its top stays visible.
    if (r.y < view.y)
        offset_.y -= view.y - r.y;
    else if (r.yMax() > view.yMax())
        offset_.y += std::min(r.yMax() - view.yMax(), r.y - view.y);
    ClampOffset();
}

void ScrollView::HandlePointer(PointerEvent& event) {
    // The base handler goes first; if it handles the event, no drag starts or continues.
    VisualElement::HandlePointer(event);
    if (event.handled) return;
    Panel* p = panel();
    if (event.type == PointerEventType::Down) {
        dragging_ = true;
        dragFrom_ = event.position;
        // The press may have come up from a child. Capturing sends the following moves straight to
        // this view.
        if (p) p->CapturePointer(this);
    } else if (event.type == PointerEventType::Move && dragging_) {
        // The content follows the pointer: moving up by 10 raises the offset by 10. The distance
        // is taken from the last move, not from the press.
        set_scrollOffset(offset_ + (dragFrom_ - event.position));
        dragFrom_ = event.position;
    } else if (event.type == PointerEventType::Up) {
        dragging_ = false;
        if (p) p->ReleasePointer(this);
    }
    event.handled = true;
}

// ---- list view ----------------------------------------------------------------------------------

ListView::ListView() {
    AddToClassList("unity-list-view");
    style.overflow = Overflow::Hidden;
    content_ = std::make_shared<VisualElement>();
    content_->AddToClassList("unity-list-view__content");
    // The container itself is not picked, so a press beside the rows goes to the list; the rows
    // can still be hit.
    content_->pickingMode = PickingMode::Ignore;
    HierarchyAdd(content_);
}

void ListView::Rebuild() {
    // The rows stay (they are all alike); each is bound again at the next layout.
    std::fill(rowIndices_.begin(), rowIndices_.end(), -1);
}

void ListView::RefreshItems() {
    const int count = Count();
    // Binds at once, without a layout. Rows whose index no longer exists are skipped here and are
    // hidden or reused by the next layout.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rowIndices_[i] >= 0 && rowIndices_[i] < count && bindItem) bindItem(*rows_[i], rowIndices_[i]);
}

void ListView::ClampOffset(int count) {
    // At least 1, so the divisions in the layout are defined. The same floor is used wherever item
    // positions are computed, and these must agree.
    const float h = std::max(fixedItemHeight, 1.0f);
    offset_ = std::clamp(offset_, 0.0f, std::max(0.0f, static_cast<float>(count) * h - viewportHeight_));
}

void ListView::set_scrollOffset(float offset) {
    offset_ = offset;
    ClampOffset(Count());
}

void ListView::ScrollToItem(int index) {
    // Kept in case there is no layout yet; LayoutChildren then calls this again. An index of -1
    // means the last item, and -2 marks that nothing is pending.
    pendingScroll_ = index;
    if (viewportHeight_ <= 0.0f) return;  // placed at the next layout
    const int count = Count();
    const float h = std::max(fixedItemHeight, 1.0f);
    const int target = index < 0 ? count - 1 : std::min(index, count - 1);
    // The target is -1 for an empty list, which has nothing to scroll to.
    if (target >= 0) {
        const float top = static_cast<float>(target) * h;
        // Scrolls no further than needed. With items 20 high and a view of 100 at offset 0, item
        // 12 spans 240..260, so the offset becomes 160.
        if (top < offset_)
            offset_ = top;
        else if (top + h > offset_ + viewportHeight_)
            offset_ = top + h - viewportHeight_;
    }
    ClampOffset(count);
    pendingScroll_ = -2;
}

void ListView::LayoutChildren(const Rect& box) {
    // Must be set before the pending scroll, which returns early while the height is 0.
    viewportHeight_ = box.height;
    const int count = Count();
    if (pendingScroll_ != -2) ScrollToItem(pendingScroll_);
    ClampOffset(count);
    detail::LayoutBox(*content_, box);
    const float h = std::max(fixedItemHeight, 1.0f);
    // At offset 50 with items 20 high, the first row shows item 2, which is partly scrolled out.
    const int first = std::min(static_cast<int>(offset_ / h), std::max(count - 1, 0));
    // One more than fits, because both the top and bottom rows can be partly visible: a height of
    // 100 with items of 20 needs 6 rows, items 2 to 7 at offset 50.
    const int onScreen = static_cast<int>(std::ceil(box.height / h)) + 1;
    const int needed = std::max(0, std::min(onScreen, count - first));
    // Rows are made only when more are needed than exist, and are then kept for reuse. A missing
    // or failing makeItem leaves the list with fewer rows.
    while (static_cast<int>(rows_.size()) < needed && makeItem) {
        auto row = makeItem();
        if (!row) break;
        content_->HierarchyAdd(row);
        rows_.push_back(std::move(row));
        // The two vectors run in parallel; -1 makes the new row bind in the loop below.
        rowIndices_.push_back(-1);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        VisualElement& row = *rows_[i];
        const int index = first + static_cast<int>(i);
        if (static_cast<int>(i) >= needed) {
            row.style.display = DisplayStyle::None;
            // Forgets the item, so the row is bound afresh when it is shown again.
            rowIndices_[i] = -1;
            continue;
        }
        row.style.display = DisplayStyle::Flex;
        // Row i shows item first + i, so scrolling past one item rebinds the visible rows, while
        // smaller scrolls just move them.
        if (rowIndices_[i] != index) {
            rowIndices_[i] = index;
            if (bindItem) bindItem(row, index);
        }
        detail::LayoutBox(row, Rect(box.x, box.y + static_cast<float>(index) * h - offset_, box.width, h));
    }
}

void ListView::HandlePointer(PointerEvent& event) {
    VisualElement::HandlePointer(event);
    if (event.handled) return;
    Panel* p = panel();
    if (event.type == PointerEventType::Down) {
        dragging_ = true;
        dragFrom_ = event.position.y;
        if (p) p->CapturePointer(this);
    } else if (event.type == PointerEventType::Move && dragging_) {
        set_scrollOffset(offset_ + (dragFrom_ - event.position.y));
        dragFrom_ = event.position.y;
    } else if (event.type == PointerEventType::Up) {
        dragging_ = false;
        if (p) p->ReleasePointer(this);
    }
    event.handled = true;
}

}  // namespace engine::uitk
