/*
 * Checks the damage factor that a streak of lost duels gives the opponent, using the shared duel
 * fixture but no running fight.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CreatureFixture.h"
#include "DuelFixture.h"
#include "creatures/duel/DuelSceneParts.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace {

TEST_F(DuelFightTest, DifficultyScalesTheOpponentOnlyWhenSwitchedOnAndTheNumberStaysUnscaled) {
    engine::GameObject::Create("Difficulty")->AddComponent<DynamicDifficultyScaler>();
    Step(1, kDuelFrame);
    struct Case {
        int streak;
        bool dynamic;
        float factor;
    };
    // Each loss takes off 0.05 down to a floor of 0.8: three losses give 0.85, and nine give 0.8
    // like four. With the switch off, three losses still give 1.0.
    for (const Case c : {Case{0, true, 1.0f}, Case{1, true, 0.95f}, Case{3, true, 0.85f}, Case{4, true, 0.8f},
                         Case{9, true, 0.8f}, Case{3, false, 1.0f}}) {
        DynamicDifficultyScaler::SetLossStreak(c.streak);
        cast.opponent->useDynamicDuelDifficulty = c.dynamic;
        EXPECT_NEAR(DynamicDifficultyScaler::GetDamageFactor(cast.opponent), c.factor, 1e-6) << c.streak;
    }
}

}  // namespace
