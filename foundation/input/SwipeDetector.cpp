/*
 * Each detector calls Track once per frame to follow the press, turns the measured distance into
 * events, and clears isTracking itself once the threshold is passed, which keeps the gesture quiet
 * until the next press.
 */
#include "foundation/input/SwipeDetector.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "foundation/util/SceneObjectUtils.h"

ENGINE_REGISTER(SwipeDetector, "SwipeDetector", engine::MonoBehaviour) {
    RegisterSwipeGestureFields<SwipeDetector>(type);
}
ENGINE_REGISTER(SimpleSwipeDetector, "SimpleSwipeDetector", engine::MonoBehaviour) {
    RegisterSwipeGestureFields<SimpleSwipeDetector>(type);
}

bool SwipeGesture::Track(float& distance) {
    if (engine::Input::GetMouseButtonDown(0) && !SceneObjectUtils::IsPointerOverUI()) {
        isTracking = true;
        startPosition = engine::Input::mousePosition();
    }
    // Tested after the press, so a press and release within one frame give no distance.
    if (engine::Input::GetMouseButtonUp(0)) {
        isTracking = false;
        return false;
    }
    if (!isTracking) return false;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (swipeType == SwipeType::HORIZONTAL)
        distance = (pointer.x - startPosition.x) / static_cast<float>(engine::Screen::width());
    else
        distance = (pointer.y - startPosition.y) / static_cast<float>(engine::Screen::height());
    return true;
}

void SwipeDetector::Update() {
    float distance = 0;
    if (!Track(distance)) return;
    // With the threshold at 0.05, a distance of 0.02 reports 0.4 and one of 0.08 reports 1, after
    // which tracking ends.
    onSwipe.Invoke(engine::Mathf::Clamp(distance / swipeThreshhold, -1.0f, 1.0f));
    if (std::fabs(distance) > swipeThreshhold) isTracking = false;
}

void SimpleSwipeDetector::Update() {
    float distance = 0;
    if (!Track(distance)) return;
    if (std::fabs(distance) <= swipeThreshhold) return;
    onSwipe.Invoke(distance);
    isTracking = false;
}
