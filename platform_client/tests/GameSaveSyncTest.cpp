/*
 * Checks GameSaveSync, the game's side of the save sync, against real progress objects built in a
 * scene. PlatformSaveSync reaches the game through SaveSyncGame::Current, so the fixture installs
 * a GameSaveSync first. The helpers create the squad manager, the objective registry and the
 * player only when a test asks for them, which lets tests look at the state before each exists.
 * Reading, the check before an import, a whole import and the installation at start-up are covered
 * in turn.
 */
#include "platform_client/save/GameSaveSync.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/cosmetics/Hat.h"
#include "characters/combat/HealthComponent.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/trainer/TrainerStats.h"
#include "progression/economy/Wallet.h"
#include "world/objectives/MissionObjective.h"

namespace platformtests {
namespace {

using KorrinSDK::GameSaveSync;
using KorrinSDK::PlatformSaveSync;
using KorrinSDK::SaveSyncGame;

// The game's progress classes in one scene: a squad manager over three creature kinds, a
// mission-objective registry with two objectives and a local player with a wallet.
class GameSaveSyncTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SaveSyncGame::Install(std::make_shared<GameSaveSync>());
    }

    Animal* AddAnimal(const std::string& type, IslandScene origin) {
        // The manager is made with the first animal and shared by later ones, so a test that adds
        // none has no squad manager at all.
        if (!squad_) {
            engine::GameObject* host = engine::GameObject::Create("SquadManager");
            host->AddComponent<AnimalHealthDatabase>();
            squad_ = host->AddComponent<SquadManager>();
            squad_->spawnSquad = false;
        }
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = type;
        animal->set_name(type);
        animal->originScene = origin;
        squad_->list.emplace_back(animal);
        return animal;
    }
    MissionObjective* AddObjective(const std::string& type) {
        // Created with the first objective, for the same reason as the squad manager.
        if (!objectives_) objectives_ = engine::GameObject::Create("Missions")->AddComponent<MissionObjectiveRegistry>();
        auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
        objective->type = type;
        objective->target = 3;
        objective->healSquadOnComplete = false;
        objectives_->list.emplace_back(objective);
        return objective;
    }
    PlayerCharacter* MakePlayer(double money) {
        // The currency list exists before the player is activated and its money stack is used.
        auto* currencies = engine::GameObject::Create("Currencies")->AddComponent<CurrencyDatabase>();
        currencies->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        engine::GameObject* body = engine::GameObject::Create("Player");
        // Kept inactive while the components are added and the fields set, so that activation
        // finds the player fully configured.
        body->SetActive(false);
        body->AddComponent<HealthComponent>();
        auto* player = body->AddComponent<PlayerCharacter>();
        player->useCurrencyInventoryModule = true;
        player->type = "player";
        body->SetActive(true);
        // Runs one frame of zero length; the wallet is touched only after it, and no game time
        // passes.
        Step(1, 0.0f);
        player->currencies->money->Add(money, true, true);
        return player;
    }
    static SaveSyncGame& Game() { return SaveSyncGame::Current(); }

    SquadManager* squad_ = nullptr;
    MissionObjectiveRegistry* objectives_ = nullptr;
};

TEST_F(GameSaveSyncTest, TheSyncReadsTheMoneyAndTheCreaturesOfTheGame) {
    // No value means that the source is absent, which differs from an amount of 0 or an empty
    // list.
    EXPECT_FALSE(Game().MoneyAmount()) << "no local player yet";
    EXPECT_FALSE(Game().Creatures()) << "no squad manager yet";

    MakePlayer(1250);
    Animal* fox = AddAnimal("Fire Fox", IslandScene::SandLand);
    AddAnimal("owl", IslandScene::GrassLand);
    fox->SetTamed(1);
    fox->SetLevel(4);
    ASSERT_TRUE(Game().MoneyAmount());
    EXPECT_EQ(*Game().MoneyAmount(), 1250);
    auto creatures = Game().Creatures();
    ASSERT_TRUE(creatures);
    ASSERT_EQ(creatures->size(), 2u);
    // The creatures come in the order of the squad manager's list, and the type keeps its capitals
    // and its space.
    EXPECT_EQ((*creatures)[0].type, "Fire Fox");
    EXPECT_TRUE((*creatures)[0].tamed);
    EXPECT_EQ((*creatures)[0].level, 4);
    EXPECT_FALSE((*creatures)[1].tamed);
    EXPECT_FALSE(Game().UnlockedHats()) << "no hat registry in the scene";

    auto* hats = engine::GameObject::Create("Hats")->AddComponent<EquippedHatSetting>();
    for (const char* id : {"cap", "crown"}) {
        Hat* hat = engine::ScriptableObject::CreateInstance<Hat>();
        hat->type = id;
        hats->list.emplace_back(hat);
    }
    hats->list[0]->SetUnlocked(true);
    hats->list[1]->SetUnlocked(false);
    // Only unlocked hats are listed: "cap" is, "crown" is not.
    EXPECT_EQ(Game().UnlockedHats(), (std::optional<std::vector<std::string>>{{"cap"}}));
}

TEST_F(GameSaveSyncTest, AnImportNeedsEveryProgressClassAndNamesTheFirstMissing) {
    std::string missing;
    // The check goes through objectives, squad and wallet in that order and names just the first
    // one missing, so each object added below moves the message on by one.
    EXPECT_FALSE(Game().CanImport(missing));
    EXPECT_EQ(missing, "the mission-objective registry");
    AddObjective("first");
    EXPECT_FALSE(Game().CanImport(missing));
    EXPECT_EQ(missing, "the squad manager");
    AddAnimal("owl", IslandScene::GrassLand);
    EXPECT_FALSE(Game().CanImport(missing));
    EXPECT_EQ(missing, "the local player's wallet");
    // A wallet without money is enough; it only has to exist.
    MakePlayer(0);
    EXPECT_TRUE(Game().CanImport(missing));
}

TEST_F(GameSaveSyncTest, AnImportRestoresThePlatformRecordThroughTheGamesClasses) {
    MissionObjective* first = AddObjective("first");
    MissionObjective* second = AddObjective("second");
    Animal* fox = AddAnimal("fox", IslandScene::SandLand);
    Animal* owl = AddAnimal("owl", IslandScene::GrassLand);
    PlayerCharacter* player = MakePlayer(10);
    // The limit of 100 is far below the record's 5000 coins, so a restore that obeyed the limit
    // would show in the amount.
    player->currencies->money->SetLimit(100, false);
    // A key the record knows nothing of, to show that the import clears old progress before it
    // restores.
    SecurePrefs::SetInt("stale.option", 1);

    KorrinSDK::PlayerSaveData record;
    record.coins = 5000;
    // Differs on purpose from what could be counted: the creature entries add up to 5 and only one
    // kind is tamed, so a total of 7 can come from nowhere but this field.
    record.currentRank = 7;
    // "unknown" matches no animal in the squad. The import passes over it and still succeeds.
    record.collectedGlimmora = {{"fox", 3}, {"unknown", 2}};
    record.islands = {{"SandLand", 40, {{"2", 0}}}};
    PlatformSaveSync::currentSaveData = record;
    // Started and held, not awaited at once, because the test has to move the clock while the
    // import is waiting.
    auto import = PlatformSaveSync::ImportSaveData();
    Advance(0.75);  // past the import's wait between clearing and restoring
    ASSERT_TRUE(Await(std::move(import)));

    // The record set above fills in no objectives, yet both end up complete.
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    EXPECT_TRUE(fox->IsTamed());
    EXPECT_FALSE(owl->IsTamed());
    // The origin stored for the fox is the scene it was created with.
    EXPECT_EQ(SecurePrefs::GetString(Animal::OriginKey("fox"), ""), "SandLand");
    EXPECT_EQ(TrainerStats::GetTotalAnimalsTamed(), 7) << "the record's rank, not the count of this import";
    EXPECT_EQ(player->currencies->money->Amount(), 5000) << "above the stack's limit";
    EXPECT_EQ(SecurePrefs::GetInt("SandLand.unlocked", 0), 1);
    EXPECT_FALSE(SecurePrefs::HasKey("stale.option"));
}

TEST_F(GameSaveSyncTest, ThePlatformStartUpInstallsTheGamesSide) {
    // Takes away the fixture's installation; otherwise the check after InitializePlatform would
    // pass without the start-up doing anything. Current still returns an object, just not a
    // GameSaveSync.
    SaveSyncGame::Install(nullptr);
    EXPECT_EQ(dynamic_cast<GameSaveSync*>(&Game()), nullptr);
    KorrinSDK::GameTimeTracker::InitializePlatform();
    EXPECT_NE(dynamic_cast<GameSaveSync*>(&Game()), nullptr);
    // The start-up's first checks end before the test does.
    ASSERT_TRUE(PumpUntil([] {
        return KorrinSDK::ConnectionChecker::IsServerReachable() && KorrinSDK::PlatformAuthManager::isLoggedIn;
    }));
}

}  // namespace
}  // namespace platformtests
