// The strip of rewards the reveal screens slide through: one step moves it by `offset` along the
// authored curve over `seconds` of game time, with the next-reward button held until it lands
// exactly on the offset. Started as a coroutine of the screen; main thread.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/async/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace RewardStrip {

engine::Routine Slide(engine::Ref<engine::RectTransform> strip, engine::Ref<engine::Button> button, float offset,
                      engine::AnimationCurve curve, float seconds);

}  // namespace RewardStrip
