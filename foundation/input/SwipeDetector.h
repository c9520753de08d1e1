// Swipe gestures of the primary pointer (the first touch on a phone), read every frame:
// SwipeDetector reports the progress of a swipe while the finger moves, SimpleSwipeDetector one
// completed swipe. A press that starts over the UI is no gesture; one press gives at most one
// completed swipe. Listeners are authored on the events. Scene components; main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEvent.h"
#include "engine/math/Vector.h"

// Written in authored data as its number.
enum class SwipeType : int32_t { VERTICAL = 0, HORIZONTAL = 1 };

// The tracking both detectors share.
class SwipeGesture : public engine::MonoBehaviour {
public:
    engine::UIEvent<float> onSwipe;
    SwipeType swipeType = SwipeType::HORIZONTAL;
    // Fraction of the screen's width (or height) that completes a swipe.
    float swipeThreshhold = 0.05f;
    bool isTracking = false;
    engine::Vector3 startPosition;  // screen pixels

protected:
    // Starts and ends tracking by this frame's press and release; true while a press is followed,
    // with the distance from the press as a fraction of the screen (positive right or up).
    bool Track(float& distance);
};

class SwipeDetector : public SwipeGesture {
public:
    // Raises the progress, the distance over the threshold within -1..1, every frame of a press.
    void Update() override;
};

class SimpleSwipeDetector : public SwipeGesture {
public:
    // Raises the distance itself once, in the frame it passes the threshold.
    void Update() override;
};

template <class T>
void RegisterSwipeGestureFields(engine::TypeInfo& type) {
    type.Field<T, engine::UIEvent<float>>("onSwipe", &T::onSwipe)
        .template Field<T, SwipeType>("swipeType", &T::swipeType)
        .template Field<T, float>("swipeThreshhold", &T::swipeThreshhold);
}
