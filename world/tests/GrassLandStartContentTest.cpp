// GrassLand's onboarding start and fishing spot as authored: a fresh install gets the starter
// creature and is pointed at the first wild creature, whose defeat counts the island's first
// objective and moves the onboarding on to gathering; the pier offers a creature on the first cast
// and reels in what it picked.
#include <gtest/gtest.h>

#include <string>

#include "AuthoredSceneFixture.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "creatures/squad/SquadManager.h"
#include "engine/input/Input.h"
#include "progression/onboarding/GameOnboardingStep.h"
#include "progression/onboarding/OnboardingMessagePanel.h"
#include "world/fishing/FishingInterestPoint.h"
#include "world/fishing/FishingManager.h"
#include "world/islands/IslandSceneManager.h"
#include "world/objectives/MissionObjective.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class GrassLandStartContentTest : public AuthoredSceneFixture {
protected:
    void Open() { AuthoredSceneFixture::Open(IslandScene::GrassLand); }
    static void Tap() {
        engine::InputInjector::PointerDown({10, 10});
        engine::InputInjector::PointerUp({10, 10});
        Frames(1);
    }
    static std::string Message() {
        OnboardingMessagePanel* panel = OnboardingMessagePanel::instance.get();
        return panel && panel->IsShowing() && panel->message ? panel->message->text() : std::string();
    }
};

TEST_F(GrassLandStartContentTest, AFreshStartGetsTheStarterAndTheFirstDefeatMovesTheOnboardingOn) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Frames(10);  // the step's message follows a second after it begins
    SquadManager* squad = SquadManager::instance.get();
    ASSERT_NE(squad, nullptr);
    Animal* starter = squad->FindById("Borg");
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->IsTamed()) << "the starter joins the squad";
    auto* first = Find<GameOnboardingStep>("FirstMonster");
    auto* gather = Find<GameOnboardingStep>("CollectWood");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(gather, nullptr);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(Message(), "Defeat the wild Glimmora");

    MissionObjective* objective = MissionObjectiveRegistry::FindById("grassland_first_wild");
    ASSERT_NE(objective, nullptr);
    WildCreatureCharacter::OnEnemyCharacterDead.Raise();
    Frames(10);
    EXPECT_TRUE(objective->IsComplete());
    EXPECT_TRUE(first->isCompleted);
    EXPECT_TRUE(gather->IsRunning()) << "the next step follows on its own";
    EXPECT_EQ(Message(), "Collect wood");
}

TEST_F(GrassLandStartContentTest, TheFirstCastAtThePierCatchesTheCreatureItOffers) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* spot = Find<FishingInterestPoint>("FishingSpot");
    ASSERT_NE(spot, nullptr);
    auto* prompt = UIFishPrompt::instance.get();
    ASSERT_NE(prompt, nullptr);
    FishingManager* manager = FishingManager::instance();
    ASSERT_NE(manager, nullptr);
    std::vector<FishingRewardType> caught;
    FishingManager::onFishCompleted.Subscribe(
        [&](FishingRewardType kind, const FishingManager::CatchDetail&) { caught.push_back(kind); });

    Walk(spot->transform()->position(), 2);
    ASSERT_TRUE(prompt->IsShowing());
    ASSERT_NE(prompt->metaData.reward, nullptr);
    EXPECT_EQ(prompt->metaData.reward->GetRewardType(), FishingRewardType::ANIMAL)
        << "the first cast offers the pier's creature";
    prompt->StartFromPrompt();
    for (int i = 0; i < 80 && !manager->IsMeterActive(); ++i) Frames(1);
    ASSERT_TRUE(manager->IsMeterActive()) << "no bite";
    for (int i = 0; i < 40 && manager->IsMeterActive(); ++i) Tap();
    Frames(30);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0], FishingRewardType::ANIMAL);
    EXPECT_TRUE(UIFishPrompt::IsFishingOnboarded());

    // The creature comes out once and stays there, and its capture offer is not covered by the
    // prompt of the spot the player stands at.
    EnemyAnimalSpawner* caughtSpawner = nullptr;
    for (EnemyAnimalSpawner* spawner : engine::Object::FindObjectsOfType<EnemyAnimalSpawner>())
        if (spawner->animalToSpawn.type == "Ripplefin") caughtSpawner = spawner;
    ASSERT_NE(caughtSpawner, nullptr);
    const engine::Ref<WildCreatureCharacter> creature = caughtSpawner->enemyCharacterInstance;
    ASSERT_TRUE(creature);
    Frames(120);
    EXPECT_EQ(caughtSpawner->enemyCharacterInstance.get(), creature.get()) << "the catch is not spawned a second time";
    EXPECT_TRUE(AttemptCapture::Instance && AttemptCapture::Instance->IsShowing());
    EXPECT_FALSE(prompt->IsShowing());
}

}  // namespace
