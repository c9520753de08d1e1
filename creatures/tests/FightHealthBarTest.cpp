/*
 * Checks that quick tapping shortens the delay between shots, from 1.0 s without taps down to 0.6
 * s.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CreatureFixture.h"
#include "DuelFixture.h"
#include "creatures/duel/FightHealthBar.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace {

TEST_F(DuelFightTest, TapCadenceShortensTheShotDelay) {
    engine::GameObject::Create("Cadence")->AddComponent<FightSceneTappingFrequency>();
    Step(1, kDuelFrame);
    FightSceneTappingFrequency* cadence = FightSceneTappingFrequency::Instance.get();
    EXPECT_FLOAT_EQ(cadence->ProjectileDelay, 1.0f) << "no taps";

    cadence->tapCount = 49;
    Tap();
    Step(1, 0.1f);
    Step(1, 0.1f);
    EXPECT_EQ(cadence->tapCount, 50);
    // 50 taps over 0.2 s is 250, beyond the 100 that earns the full cut, so the delay stops at 1 -
    // 0.4.
    EXPECT_FLOAT_EQ(cadence->ProjectileDelay, 0.6f) << "50 taps, the last 0.2 s ago";

    cadence->tapCount = 10;
    cadence->tapTimer = 0.3f;
    Step(1, 0.2f);
    // The timer reaches 0.3 + 0.2 = 0.5 s; 10 / 0.5 / 100 is 0.2, so the delay is 0.92 s.
    EXPECT_NEAR(cadence->ProjectileDelay, 1.0f - 0.4f * (10 / 0.5f / 100), 1e-5);
}

}  // namespace
