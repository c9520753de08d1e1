// The authored creature content: the creature, type, tame-sequence, balance and skill definitions
// read as their types and join up; the shared squad document loads beside the managers without an
// error and gives a fresh install the squad the game starts from (the starter kind counts as
// tamed, only the first slot is open, nobody is in the squad until the first-creature step adds
// the starter).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "characters/character/PlayerCharacter.h"
#include "platform_client/tests/support/NoPlatform.h"
#include "characters/helpers/AICharacter.h"
#include "characters/skills/Skill.h"
#include "characters/skills/SkillsComponent.h"
#include "progression/stats/Stat.h"
#include "creatures/definitions/Animal.h"
#include "creatures/definitions/BalanceDefinitions.h"
#include "creatures/duel/DuelSceneParts.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "characters/combat/HealthComponent.h"
#include "engine/input/Input.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "creatures/taming/TameSequence.h"
#include "engine/core/Scene.h"
#include "progression/economy/Wallet.h"
#include "engine/physics/NavMesh.h"
#include "engine/storage/Resources.h"

namespace {

constexpr int kSharedIndex = 40;
constexpr char kStarter[] = "Borg";

// The errors of the log, one a line, for a failure message.
std::string CreatureContentErrors(const engine::testing::LogCapture& log) {
    std::string text;
    for (const engine::LogMessage& m : log.messages())
        if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception) text += m.text + "\n";
    return text;
}

class CreatureContentTest : public engine::testing::EngineFixture {
protected:
    // A scene made of the shared documents alone, stepped once so everything has started.
    void LoadShared() {
        engine::Resources::InjectText(
            "scenes/tests/SharedOnly.json",
            R"({"include":["scenes/common/Managers.json","scenes/common/Squad.json"],"objects":[]})");
        engine::SceneManager::RegisterSceneAsset(kSharedIndex, "SharedOnly", "scenes/tests/SharedOnly.json");
        engine::SceneManager::LoadSceneImmediate(kSharedIndex);
        Step(1, 0.1f);
    }

    // The shared documents and a player with one formation slot, on a walkable plane.
    void LoadSceneWithPlayer() {
        engine::NavMesh::SetWalkablePlane({0, 0, 0}, {200, 200});
        engine::Resources::InjectText("scenes/tests/SquadWithPlayer.json", R"({
            "include": ["scenes/common/Managers.json", "scenes/common/Squad.json"],
            "objects": [
              {"id": "eventSystem", "name": "EventSystem", "components": [{"type": "Engine.EventSystems.EventSystem"}]},
              {"id": "player", "name": "Player", "components": [{"type": "HealthComponent"},
                {"type": "Glimmora.SquadFormation", "fields": {"formations": [{"slots": [
                  {"transform": "slot/Engine.Transform"}]}]}},
                {"type": "PlayerCharacter", "fields": {"type": "player", "squad": "player/Glimmora.SquadFormation"}}]},
              {"id": "playerModel", "name": "Model", "parent": "player", "components": [{"type": "CharacterAnimator"}]},
              {"id": "slot", "name": "Slot", "parent": "player",
               "components": [{"type": "Engine.Transform", "fields": {"localPosition": {"x": 1.5, "y": 0, "z": -1.5}}}]}]})");
        engine::SceneManager::RegisterSceneAsset(kSharedIndex + 1, "SquadWithPlayer", "scenes/tests/SquadWithPlayer.json");
        engine::SceneManager::LoadSceneImmediate(kSharedIndex + 1);
        Step(1, 0.1f);
    }

    static std::vector<Animal*> AuthoredCreatures() { return engine::Resources::LoadAll<Animal>("definitions/creatures"); }
};

TEST_F(CreatureContentTest, DefinitionsReadAsTheirTypesAndJoinUp) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadShared();
    const std::vector<Animal*> animals = AuthoredCreatures();
    ASSERT_GE(animals.size(), 6u);
    ASSERT_NE(SquadManager::instance.get(), nullptr);

    std::set<std::string> ids, islands;
    for (Animal* animal : animals) {
        SCOPED_TRACE(animal->type);
        EXPECT_TRUE(ids.insert(animal->type).second) << "two creatures share the id";
        // Every authored creature is registered, and its type, sequence and body are found.
        EXPECT_EQ(AnimalReference(animal->type).Resolve(), animal);
        EXPECT_NE(animal->animalType.Resolve(), nullptr);
        const TameSequence* sequence = animal->tameSequence.Resolve();
        ASSERT_NE(sequence, nullptr);
        EXPECT_FALSE(sequence->sequence.empty());
        EXPECT_NE(animal->model.get(), nullptr);
        EXPECT_NE(animal->model->GetComponentInChildren<HitPointMarker>(true), nullptr);
        islands.insert(IslandSceneName(animal->originScene));
    }
    EXPECT_GE(islands.size(), 3u) << "creatures come from several islands";
    // Rare kinds exist to be won in duels; the kind the player starts with is ordinary.
    EXPECT_TRUE(std::any_of(animals.begin(), animals.end(),
                            [](Animal* a) { return a->unlockRarity == Animal::UnlockRarity::RARE; }));

    EXPECT_GE(BalanceRewardDatabase::GetCoinDropReward(3), 1);
    for (Skill* skill : engine::Resources::LoadAll<Skill>("definitions/skills")) {
        SCOPED_TRACE(skill->type);
        EXPECT_EQ(SkillReference(skill->type).Resolve(), skill);
        EXPECT_FALSE(skill->fixedStats.empty());
        for (const Vanto::Stats::StatValue& value : skill->fixedStats) EXPECT_NE(value.stat.get(), nullptr);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << CreatureContentErrors(log);
}

TEST_F(CreatureContentTest, FreshInstallStartsWithTheStarterTamedAndOneOpenSlot) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadShared();
    SquadManager* squad = SquadManager::instance.get();
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->GetSquadCount(), 0);
    ASSERT_GE(squad->GetSlotCount(), 2);
    EXPECT_TRUE(squad->animalSlotData[0].IsUnlocked());
    for (size_t i = 1; i < squad->animalSlotData.size(); ++i) EXPECT_FALSE(squad->animalSlotData[i].IsUnlocked()) << i;
    EXPECT_EQ(squad->GetFirstLockedSlot(), &squad->animalSlotData[1]);

    const AnimalHealthDatabase* health = AnimalHealthDatabase::instance();
    ASSERT_NE(health, nullptr);
    for (Animal* animal : AuthoredCreatures()) {
        SCOPED_TRACE(animal->type);
        const bool starter = animal->type == kStarter;
        EXPECT_EQ(animal->IsTamed(), starter);
        EXPECT_EQ(health->GetCachedHealth(animal), starter ? 1.0 : -1.0);
    }

    // The first-creature step adds the starter: it takes the open slot and its helper spawns.
    EXPECT_TRUE(squad->Add(AnimalReference(kStarter)));
    EXPECT_FALSE(squad->HasFreeSlot());
    ASSERT_EQ(squad->GetHelpers().size(), 1u);
    Step(2, 0.1f);
    ASSERT_NE(squad->GetHelpers()[0], nullptr);
    EXPECT_EQ(squad->GetHelpers()[0]->currentAnimal.type, kStarter);
    // Helpers carry the authored default skill.
    ASSERT_NE(squad->GetHelpers()[0]->skills.get(), nullptr);
    EXPECT_NE(squad->GetHelpers()[0]->skills->FindById("skill.fury"), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0u) << CreatureContentErrors(log);
}

TEST_F(CreatureContentTest, TheStartersHelperFollowsThePlayerToItsSlot) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadSceneWithPlayer();
    ASSERT_TRUE(SquadManager::instance->Add(AnimalReference(kStarter)));
    Step(2, 0.1f);
    engine::GameObject* player = engine::GameObject::Find("Player");
    player->transform()->set_position({10, 0, 10});
    Step(100, 0.1f);
    AICharacter* helper = SquadManager::instance->GetHelpers()[0];
    ASSERT_NE(helper, nullptr);
    const engine::Vector3 slot = engine::GameObject::Find("Slot")->transform()->position();
    EXPECT_LT((helper->transform()->position() - slot).magnitude(), 1.5f);
    EXPECT_EQ(log.ErrorCount(), 0u) << CreatureContentErrors(log);
}

// The creature screens every scene carries: the tamed panel of an overworld capture tames the
// creature and closes from its button; the knock-out popup shows once the last helper is down.
TEST_F(CreatureContentTest, TheTamedPanelAndTheKnockOutPopupWorkFromTheSharedDocument) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadSceneWithPlayer();
    Animal* sprig = AnimalReference("Sprig").Resolve();
    ASSERT_NE(UIAnimalTamed::instance.get(), nullptr);
    UIAnimalTamed::instance->Show(sprig, 2);
    Step(10, 0.1f);
    EXPECT_TRUE(sprig->IsTamed());
    EXPECT_EQ(sprig->GetLevel(), 1);
    EXPECT_NE(UIAnimalTamed::instance->animalName->text().find("Grass Type"), std::string::npos);
    ASSERT_TRUE(UIAnimalTamed::instance->panel->activeSelf());
    engine::InputInjector::PointerDown({540, 384});
    engine::InputInjector::PointerUp({540, 384});
    Step(2, 0.1f);
    EXPECT_FALSE(UIAnimalTamed::instance->panel->activeSelf()) << "its button closes it";

    ASSERT_TRUE(SquadManager::instance->Add(AnimalReference(kStarter)));
    Step(2, 0.1f);
    AICharacter* helper = SquadManager::instance->GetHelpers()[0];
    ASSERT_NE(helper, nullptr);
    helper->Health->TakeDamage(1e9, nullptr, DamageType::DEFAULT);
    Step(60, 0.1f);  // the knocked-out body hides, then the popup follows
    engine::GameObject* popup = engine::GameObject::Find("KnockedOutPanel");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(log.ErrorCount(), 0u) << CreatureContentErrors(log);
}

// The second slot is bought with its authored cost in its authored currency.
TEST_F(CreatureContentTest, TheSecondSlotIsBoughtWithItsAuthoredCoins) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadSceneWithPlayer();
    const SlotData& slot = SquadManager::instance->animalSlotData[1];
    ASSERT_NE(slot.costCurrency.get(), nullptr);
    EXPECT_EQ(slot.costCurrency->type, "money");
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    ASSERT_TRUE(player && player->currencies && player->currencies->money);
    player->currencies->money->Add(slot.cost - 1, true, true);
    EXPECT_FALSE(slot.BuyWithCoins());
    player->currencies->money->Add(1, true, true);
    EXPECT_TRUE(slot.BuyWithCoins());
    EXPECT_TRUE(slot.IsUnlocked());
    EXPECT_DOUBLE_EQ(player->currencies->money->Amount(), 0);
    EXPECT_EQ(log.ErrorCount(), 0u) << CreatureContentErrors(log);
}

}  // namespace
