/*
 * Slides a UI strip sideways frame by frame, measured from where it stood when the routine began.
 */
#include "platform_features/panels/RewardStrip.h"

#include "engine/time/Time.h"

namespace RewardStrip {

engine::Routine Slide(engine::Ref<engine::RectTransform> strip, engine::Ref<engine::Button> button, float offset,
                      engine::AnimationCurve curve, float seconds) {
    if (button) button->set_interactable(false);
    const engine::Vector2 start = strip ? strip->anchoredPosition() : engine::Vector2{};
    const engine::Vector2 step{offset, 0};
    float elapsed = 0;
    float t = 0;
    while (t <= 1) {
        if (strip) strip->set_anchoredPosition(start + step * curve.Evaluate(t));
        elapsed += engine::Time::deltaTime();
        // With seconds at zero or below, t becomes 2 and the loop ends after one frame.
        t = seconds > 0 ? elapsed / seconds : 2.0f;
        co_yield engine::WaitForEndOfFrame{};
    }
    // The last frame can step past t = 1 and the curve need not end at 1, so the end position is
    // set outright.
    if (strip) strip->set_anchoredPosition(start + step);
    if (button) button->set_interactable(true);
}

}  // namespace RewardStrip
