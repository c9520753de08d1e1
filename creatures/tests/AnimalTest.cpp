/*
 * Puts creature definitions through taming, level and experience changes, health, defeat counts
 * and origin records, checking the getters and, for taming and origins, the saved values too. The
 * fixture builds the creatures, the squad and the balance settings, and lists the score posts.
 * Tests that tame, or that list creatures by scene, put their creatures in a squad first. Expected
 * experience thresholds and health are computed from the fixture's settings instead of written as
 * numbers, so they follow a change of balance.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "creatures/definitions/AnimalOriginTracker.h"
#include "creatures/definitions/BalanceDefinitions.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_features/trainer/TrainerStats.h"

namespace {

using creatures_test::CreatureFixture;
using engine::LogType;

class AnimalTest : public CreatureFixture {};

// Shown levels start at 1 and stored ones at 0, so Tame(4) must leave level 3 both in memory and
// in the save store, with experience set to what level 3 requires.
TEST_F(AnimalTest, TamingStoresTheShownLevelLessOneWithItsExperienceAndReportsInOrder) {
    Animal* fox = MakeAnimal("Wild fox");
    MakeSquad({fox}, {});
    std::vector<std::string> seenAtEvent;
    Animal* raised = nullptr;
    Animal::onEnemyTamed.Subscribe([&](Animal* animal) {
        raised = animal;
        // Copies the posts at the moment of the event; reading them after Tame returns could not
        // tell whether they came before or after it.
        seenAtEvent = SentScores();
    });

    fox->Tame(4);

    EXPECT_TRUE(fox->IsTamed());
    EXPECT_EQ(SecurePrefs::GetInt("animal.Wild fox.isTamed", 0), 1);
    EXPECT_EQ(fox->GetLevel(), 3);
    EXPECT_EQ(SaveStore::Get<int>("animal.Wild fox", "level", "0"), 3);
    EXPECT_FLOAT_EQ(fox->GetExperience(), static_cast<float>(Settings().GetXpRequired(3)));
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 1);
    EXPECT_EQ(SentScores(), (std::vector<std::string>{"ANIMAL_TAMED_WILD_FOX", "CAPTURE_ANIMAL"}));
    for (const auto& score : KorrinSDK::ScoreReporter::eventCache.scoreEventCaches) EXPECT_EQ(score.amount, 1);
    EXPECT_EQ(raised, fox) << "the registered definition";
    EXPECT_EQ(seenAtEvent.size(), 2u) << "the tamed event follows both score posts";
}

TEST_F(AnimalTest, ASecondTameChangesNothingAndLogsOnlyInDebugMode) {
    Animal* fox = MakeAnimal("fox");
    MakeSquad({fox}, {});
    fox->Tame(1);
    // Level 5 differs from what either tame would store (0 for Tame(1), 1 for Tame(2)), so a
    // repeat that rewrote the level would show.
    fox->SetLevel(5);
    int events = 0;
    // Subscribed after the first tame, so the expected zero covers the repeats alone, while the
    // two score posts counted below are still those of the first.
    Animal::onEnemyTamed.Subscribe([&](Animal*) { ++events; });
    engine::testing::LogCapture log;

    fox->Tame(2);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    KorrinSDK::KorrinSettings::GetInstance()->debugMode = true;
    fox->Tame(2);

    EXPECT_EQ(log.Count(LogType::Error, "Tried to tame fox, but this type is already tamed"), 1u);
    EXPECT_EQ(fox->GetLevel(), 5);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(SentScores().size(), 2u);
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 1);
}

// Being a default kind is enough to count as tamed. Tame(3) is therefore refused: the level stays
// 0 instead of becoming 2, and no score is posted.
TEST_F(AnimalTest, ADefaultKindIsTamedWithoutAFlagAndCannotBeTamedAgain) {
    Animal* starter = MakeAnimal("starter");
    starter->isDefault = true;
    MakeSquad({starter}, {});

    EXPECT_TRUE(starter->IsTamed());
    EXPECT_FALSE(SecurePrefs::HasKey("animal.starter.isTamed"));
    starter->Tame(3);
    EXPECT_EQ(starter->GetLevel(), 0);
    EXPECT_TRUE(SentScores().empty());
}

TEST_F(AnimalTest, LevelProgressStaysWithinZeroAndOne) {
    Animal* fox = MakeAnimal("fox");
    struct Case {
        int level;
        float experience;
        float progress;
    };
    // Progress runs from the experience the current level requires to what the next one requires;
    // at level 0 it starts from zero. Twice the first threshold would give 2 and is held at 1; one
    // point short of level 2's own threshold would be negative and is held at 0.
    const float next1 = static_cast<float>(Settings().GetXpRequired(1));
    const float at2 = static_cast<float>(Settings().GetXpRequired(2));
    const float next3 = static_cast<float>(Settings().GetXpRequired(3));
    for (const Case c : {Case{0, 0, 0}, Case{0, next1 * 2, 1}, Case{0, next1 / 2, 0.5f}, Case{2, at2 - 1, 0},
                         Case{2, (at2 + next3) / 2, 0.5f}}) {
        fox->SetLevel(c.level);
        fox->SetExperience(c.experience);
        EXPECT_NEAR(fox->GetLevelProgress(), c.progress, 1e-5) << c.level << " / " << c.experience;
    }
}

TEST_F(AnimalTest, HealthDefaultsToTheMaximumOfTheLevelAndLevelUpRefillsIt) {
    Animal* fox = MakeAnimal("fox");
    int levelled = 0;
    fox->onLevelledUp.Subscribe([&] { ++levelled; });

    EXPECT_FLOAT_EQ(fox->GetMaxHealth(), static_cast<float>(Settings().GetHealthForLevel(0)));
    EXPECT_FLOAT_EQ(fox->GetHealth(), fox->GetMaxHealth());
    fox->SetLevel(3);
    // The settings' value is multiplied by the stored level plus one: 4 at level 3, 5 at level 4
    // below, and 1 at level 0 above.
    EXPECT_FLOAT_EQ(fox->GetMaxHealth(), static_cast<float>(Settings().GetHealthForLevel(3)) * 4);
    // Health has to be below the maximum here, or full health after LevelUp would prove no refill.
    fox->SetHealth(1);

    fox->LevelUp();

    EXPECT_EQ(fox->GetLevel(), 4);
    EXPECT_FLOAT_EQ(fox->GetHealth(), static_cast<float>(Settings().GetHealthForLevel(4)) * 5);
    EXPECT_EQ(levelled, 1);
}

// The gain is 5 times enemy level 3, so 100 becomes 115. The event carries the new total, not the
// gain of 15.
TEST_F(AnimalTest, KillExperienceAddsPerEnemyLevelWithoutLevelling) {
    Animal* fox = MakeAnimal("fox");
    fox->xpPerLevelOnKill = 5;
    fox->SetExperience(100);
    float reported = -1;
    fox->onXpChanged.Subscribe([&](float experience) { reported = experience; });

    fox->AddXpForKill(3);

    EXPECT_FLOAT_EQ(fox->GetExperience(), 115);
    EXPECT_FLOAT_EQ(reported, 115);
    EXPECT_EQ(fox->GetLevel(), 0);
}

TEST_F(AnimalTest, DefeatsCountUp) {
    Animal* fox = MakeAnimal("fox");
    // The argument does not weigh the count: 7 and 1 add one each, giving 2 and not 8.
    fox->IncrementDefeated(7);
    fox->IncrementDefeated(1);
    EXPECT_EQ(fox->GetAmountDefeated(), 2);
}

TEST_F(AnimalTest, TheFirstOriginStaysAndListsFollowTheRegistryOfTamedKinds) {
    Animal* fox = MakeAnimal("fox");
    Animal* owl = MakeAnimal("owl");
    Animal* elk = MakeAnimal("elk");
    MakeSquad({fox, owl, elk}, {});
    EXPECT_TRUE(AnimalOriginTracker::GetAnimalsFromScene(IslandScene::SandLand).empty()) << "none tamed";

    AnimalOriginTracker::RecordOrigin(fox, IslandScene::SandLand);
    // A later origin for the same creature is ignored, so the fox stays under SandLand and the
    // BlueLand list ends up empty.
    AnimalOriginTracker::RecordOrigin(fox, IslandScene::BlueLand);
    AnimalOriginTracker::RecordOrigin(elk, IslandScene::SandLand);
    fox->SetTamed(1);
    // The owl is tamed but has no recorded origin, so it must be missing from the SandLand list.
    owl->SetTamed(1);
    elk->SetTamed(1);

    EXPECT_EQ(SecurePrefs::GetString("animalUnlockedOriginScene.fox"), "SandLand");
    const auto sand = AnimalOriginTracker::GetAnimalsFromScene(IslandScene::SandLand);
    ASSERT_EQ(sand.size(), 2u);
    EXPECT_EQ(sand[0].a, fox);
    EXPECT_EQ(sand[1].a, elk);
    EXPECT_TRUE(AnimalOriginTracker::GetAnimalsFromScene(IslandScene::BlueLand).empty());
}

TEST_F(AnimalTest, CoinDropRewardWithoutARegistryIsMinusOne) {
    EXPECT_EQ(BalanceRewardDatabase::GetCoinDropReward(3), -1);
}

}  // namespace
