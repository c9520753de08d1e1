// Slider: value, clamping, visuals and pointer drags.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "ui/ControlSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

using detail::EventCameraOf;
using detail::LeftButton;

// Set pulls the stored value into the new range and reports it only if it moved. The visuals need
// their own update because the handle can move while the value stays: with value 5 and minimum 0,
// raising the maximum from 10 to 20 takes the normalised value from 0.5 to 0.25.
void Slider::set_minValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

// The limits are put in order first, so a minimum above the maximum still gives a valid range.
// With whole numbers, halves round away from zero: 2.5 becomes 3.
float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) c = std::round(c);
    return c;
}

float Slider::value() const {
    return ClampValue(value_);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider reads as empty.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

// The inverse of normalizedValue: with limits 10 and 20, 0.25 asks for 12.5.
void Slider::set_normalizedValue(float v) {
    set_value(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(v));
}

void Slider::Set(float v, bool sendCallback) {
    const float clamped = ClampValue(v);
    // The comparison uses the clamped value, so dragging on past an end neither redraws nor calls
    // the listeners again.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    // Called last, so listeners find the new value and the visuals already in place.
    if (sendCallback) onValueChanged.Invoke(clamped);
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// Position is expressed through anchors, as fractions of the parent. At n = 0.25 a left-to-right
// fill spans 0 to 0.25 and a right-to-left one 0.75 to 1; the handle's two anchors meet at 0.25 or
// 0.75. The other axis stays stretched from 0 to 1.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        if (reversed())
            min[a] = 1.0f - n;
        else
            max[a] = n;
        fill->set_anchorMin(min);
        fill->set_anchorMax(max);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        min[a] = max[a] = reversed() ? 1.0f - n : n;
        handle->set_anchorMin(min);
        handle->set_anchorMax(max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the handle or fill moves in decides the value; the slider's own one otherwise.
    RectTransform* area = nullptr;
    // The parent is measured because the anchors set in UpdateVisuals are fractions of it.
    if (handleRect_) area = RectTransform::Of(handleRect_->parent());
    if (!area && fillRect_) area = RectTransform::Of(fillRect_->parent());
    if (!area) area = rectTransform();
    const Rect r = area ? area->rect() : Rect();
    const int a = axis();
    // An area without extent along the axis would mean dividing by zero below.
    if (!area || r.size()[a] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  EventCameraOf(this), local))
        return;
    // Measured from the rectangle's lower edge on the axis: with position -50 and size 100, local
    // -25 gives 0.25, or 0.75 when reversed.
    const float t = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
    set_normalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base runs before the checks, so press state and selection are handled as for other
    // controls.
    Selectable::OnPointerDown(eventData);
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    // A slider follows the pointer from the first pixel.
    eventData.useDragThreshold = false;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

}  // namespace engine
