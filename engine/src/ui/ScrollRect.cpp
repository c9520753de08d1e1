// ScrollRect: dragging content inside a viewport, elasticity and inertia.
#include "engine/ui/ScrollRect.h"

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

RectTransform* ScrollRect::ViewRect() const {
    return viewport_ ? viewport_.get() : rectTransform();
}

// Both boxes are in the view's local space, so they can be compared directly. Transforming all
// four corners gives an upright box even when the content is rotated or scaled; without content
// its box is zero.
void ScrollRect::Bounds(Vector2& viewMin, Vector2& viewMax, Vector2& contentMin, Vector2& contentMax) const {
    RectTransform* view = ViewRect();
    const Rect r = view->rect();
    viewMin = r.min();
    viewMax = r.max();
    contentMin = contentMax = Vector2::zero;
    if (!content_) return;
    Vector3 corners[4];
    content_->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) {
        const Vector2 p(view->InverseTransformPoint(corners[i]));
        // The first corner starts the box; starting from zero would wrongly take in the view's
        // origin.
        contentMin = i == 0 ? p : Vector2::Min(contentMin, p);
        contentMax = i == 0 ? p : Vector2::Max(contentMax, p);
    }
}

// The correction that brings the content back to the view's edges after a move by delta. With a
// view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap on the left and returns
// -20. An axis that does not scroll gets no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    contentMin += delta;
    contentMax += delta;
    // Content smaller than the view sticks to its left and top edges.
    if (horizontal_) {
        if (contentMin.x > viewMin.x)
            offset.x = viewMin.x - contentMin.x;
        else if (contentMax.x < viewMax.x)
            offset.x = viewMax.x - contentMax.x;
    }
    if (vertical_) {
        if (contentMax.y < viewMax.y)
            offset.y = viewMax.y - contentMax.y;
        else if (contentMin.y > viewMin.y)
            offset.y = viewMin.y - contentMin.y;
    }
    return offset;
}

// The hidden share lying before the view's minimum edge. A view from 0 to 100 and content from -50
// to 250 hide 200, of which 50 lie before the edge: 0.25.
float ScrollRect::NormalizedPosition(int axis) const {
    if (!content_) return 0.0f;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    const float hidden = (contentMax[axis] - contentMin[axis]) - (viewMax[axis] - viewMin[axis]);
    // Content that fits has nothing to divide by, so the answer is only which side of the view's
    // minimum it starts on.
    if (hidden <= 0.0f || Mathf::Approximately(hidden, 0.0f))
        return viewMin[axis] > contentMin[axis] ? 1.0f : 0.0f;
    return (viewMin[axis] - contentMin[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(NormalizedPosition(0), NormalizedPosition(1));
}

// The axes are applied one after the other, so a change in both raises onValueChanged twice.
void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content_) return;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    const float hidden = (contentMax[axis] - contentMin[axis]) - (viewMax[axis] - viewMin[axis]);
    // The inverse of NormalizedPosition(): 0.25 of a hidden 200 puts the content's minimum 50
    // before the view's. The value is not clamped.
    const float wantedMin = viewMin[axis] - value * hidden;
    Vector2 position = content_->anchoredPosition();
    const float shift = wantedMin - contentMin[axis];
    // Tiny shifts are dropped, which also leaves the velocity and the listeners alone.
    if (std::fabs(shift) <= 0.01f) return;
    position[axis] += shift;
    // Otherwise leftover inertia would carry the content away from the position just set.
    velocity_[axis] = 0.0f;
    content_->set_anchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

// Drags and inertia move the content through here: a locked axis keeps its current value, and
// listeners hear only of real changes.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!content_) return;
    const Vector2 current = content_->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content_->set_anchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::ScreenToView(const PointerEventData& eventData, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                    EventCameraOf(this), local);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !content_) return;
    // The drag starts only once the pointer has been mapped into the view, so OnDrag() always has
    // a valid starting point.
    if (!ScreenToView(eventData, pointerStartLocal_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !LeftButton(eventData) || !IsActive() || !content_) return;
    Vector2 local;
    if (!ScreenToView(eventData, local)) return;
    // Measured from the start of the drag, not from the last event, so neither rounding nor the
    // elastic resistance builds up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds describe the content where it is now, so the proposed position is passed as a
    // difference from that.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // Past the edge the content follows ever more reluctantly.
        const Rect view = ViewRect()->rect();
        for (int a = 0; a < 2; ++a) {
            // Skips axes within bounds and avoids dividing by an empty view.
            if (offset[a] == 0.0f || view.size()[a] <= 0.0f) continue;
            const float over = offset[a];
            const float rubber =
                (1.0f - 1.0f / (std::fabs(over) * 0.55f / view.size()[a] + 1.0f)) * view.size()[a];
            // The offset had put the content exactly on the edge; this gives back part of the
            // overshoot. In a view of 100, an overshoot of 100 shows about 35, and the result
            // never reaches the view's size.
            position[a] -= rubber * Mathf::Sign(over);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // The velocity is kept, so LateUpdate() can carry the motion on.
    if (LeftButton(eventData)) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    // Unscaled time keeps the content moving while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    // The time step divides the distance moved below.
    if (dt <= 0.0f) return;
    const Vector2 offset = CalculateOffset(Vector2::zero);
    Vector2 position = content_->anchoredPosition();
    if (!dragging_ && (!(offset == Vector2::zero) || !(velocity_ == Vector2::zero))) {
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                // The target is the position on the edge. The speed goes in and comes back by
                // reference, so the spring continues smoothly from the drag's velocity.
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_,
                                                std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia_) {
                // The power of the time step makes the decay independent of frame rate: at a rate
                // of 0.25, one second leaves a quarter of the speed, and so do two steps of half a
                // second.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The motion above may have passed an edge, so the new position is corrected before it is
        // applied.
        if (movementType_ == MovementType::Clamped)
            position += CalculateOffset(position - content_->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
        const Vector2 moved = (content_->anchoredPosition() - previousContentPosition_) / dt;
        // Blends towards the speed of this frame, so one jerky frame does not decide the throw: a
        // step of 0.02 s moves the velocity a fifth of the way.
        velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
    }
    // Stored whether dragging or not, so the first frame of a drag does not measure movement from
    // long before.
    previousContentPosition_ = content_->anchoredPosition();
}

}  // namespace engine
