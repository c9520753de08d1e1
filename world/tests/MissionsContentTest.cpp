// The authored missions as a player meets them on GrassLand: the first two are active on a fresh
// install, wood put into the backpack advances the wood mission to its goal, collecting it pays its
// coins and brings the next mission in, and a creature tamed advances the taming mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AuthoredSceneFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "foundation/save/SaveStore.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/economy/Wallet.h"
#include "progression/missions/MissionManager.h"

namespace {

class MissionsContentTest : public AuthoredSceneFixture {
protected:
    static std::vector<std::string> ActiveKinds(MissionManager& missions) {
        std::vector<std::string> kinds;
        for (MissionManager::Mission* mission : missions.GetActiveMissions()) kinds.push_back(mission->type.type);
        return kinds;
    }
    static MissionValueQuest* QuestOf(MissionManager& missions, const std::string& kind) {
        for (MissionManager::Mission& mission : missions.missions)
            if (mission.type.type == kind) return mission.quest.get();
        return nullptr;
    }
    static double Money() {
        PlayerCharacter* local = PlayerCharacter::localPlayer.get();
        return local && local->currencies && local->currencies->money ? local->currencies->money->amount : -1;
    }
};

TEST_F(MissionsContentTest, WoodGatheredCompletesTheWoodMissionAndATameAdvancesTheTamingOne) {
    ASSERT_NO_FATAL_FAILURE(Open(IslandScene::GrassLand));
    MissionManager* missions = Find<MissionManager>("MissionManager");
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(ActiveKinds(*missions), (std::vector<std::string>{"collect_wood", "tame_glimmora"}));
    MissionValueQuest* wood = QuestOf(*missions, "collect_wood");
    MissionValueQuest* tame = QuestOf(*missions, "tame_glimmora");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(tame, nullptr);

    // Gathering: what reaches the backpack counts, other resources do not.
    ASSERT_NE(player->inventory, nullptr);
    player->inventory->Add(ResourceReference("wood"), 4);
    player->inventory->Add(ResourceReference("stone"), 3);
    Frames(1);
    EXPECT_EQ(wood->GetProgress(), 4);
    player->inventory->Add(ResourceReference("wood"), 6);
    Frames(1);
    EXPECT_TRUE(missions->HasMissionReadyToCollect());
    EXPECT_EQ(SaveStore::Get<engine::Json>(missions->name(), MissionManager::kSaveKey, "[]").at(0).at("progress"), 10)
        << "the progress is saved";

    // Collecting pays the mission's 50 coins and activates the next mission of the list.
    const double before = Money();
    EXPECT_TRUE(wood->TryComplete());
    Frames(8);
    EXPECT_TRUE(wood->IsCompleted());
    EXPECT_DOUBLE_EQ(Money(), before + 50);
    EXPECT_EQ(ActiveKinds(*missions), (std::vector<std::string>{"tame_glimmora", "collect_bones"}));

    // Taming a creature reaches the taming mission's goal of one.
    Animal* sprig = SquadManager::instance ? SquadManager::instance->FindById("Sprig") : nullptr;
    ASSERT_NE(sprig, nullptr);
    Animal::onEnemyTamed.Raise(sprig);
    Frames(1);
    EXPECT_EQ(tame->GetProgress(), 1);
    EXPECT_TRUE(tame->IsProgressComplete());
}

}  // namespace
