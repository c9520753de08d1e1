/*
 * Checks the static counters against what lands in SecurePrefs, then a live component against the
 * unlock and tame events. Both tests need preferences that start out empty: the first reads zeros
 * before it writes, and the second expects exactly 2 tiles after two raised unlocks.
 */
#include "platform_features/trainer/TrainerStats.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SecurePrefs.h"
#include "world/islands/IslandUnlockGate.h"

namespace platformtests {
namespace {

using engine::GameObject;

class TrainerStatsTest : public PlatformTest {};

TEST_F(TrainerStatsTest, AFreshInstallReadsZeroAndTheWinRunEndsWithALoss) {
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 0);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 0);
    EXPECT_EQ(TrainerStats::GetTotalTilesBought(), 0);

    for (int win = 0; win < 3; ++win) TrainerStats::SetConsecutiveWins(TrainerStats::GetConsecutiveWins() + 1);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 3);
    TrainerStats::SetConsecutiveWins(0);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 0);
    // The default of -1 tells a stored 0 from a missing key; the getter itself reads 0 for both.
    EXPECT_EQ(SecurePrefs::GetInt("Trainer.consecutiveWins", -1), 0);

    TrainerStats::SetTotalAnimalsTamed(9);
    TrainerStats::SetTotalAnimalsTamed(4);
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 4) << "the local counter may fall";
    EXPECT_EQ(SecurePrefs::GetInt("Trainer.TotalAnimalsTamed", -1), 4);
}

TEST_F(TrainerStatsTest, ALiveComponentCountsEachGateOnceAndATameNotAgain) {
    GameObject* holder = GameObject::Create("Trainer");
    holder->AddComponent<TrainerStats>();
    TrainerStats::SetTotalAnimalsTamed(2);  // as the taming step leaves it before it announces the tame

    // A null island is enough here, since the handler ignores its argument and only adds one tile
    // per raise.
    IslandUnlockGate::onIslandUnlocked.Raise(nullptr);
    IslandUnlockGate::onIslandUnlocked.Raise(nullptr);
    Animal::onEnemyTamed.Raise(nullptr);

    EXPECT_EQ(TrainerStats::GetTotalTilesBought(), 2);
    EXPECT_EQ(SecurePrefs::GetInt("Trainer.TotalTilesBought", -1), 2);
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 2) << "a tamed creature is counted once";

    // Destruction runs OnDestroy, which drops the subscription, so the third raise leaves the
    // count at 2.
    GameObject::DestroyImmediate(holder);
    IslandUnlockGate::onIslandUnlocked.Raise(nullptr);
    EXPECT_EQ(TrainerStats::GetTotalTilesBought(), 2) << "the counters outlive the component, the handler does not";
}

}  // namespace
}  // namespace platformtests
