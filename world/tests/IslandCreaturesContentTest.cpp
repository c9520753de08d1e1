// The wild creatures and the squad's helpers as authored, on every explorable island: the common
// creature wanders near its spawner, notices the player within its radius and fights the squad; the
// helper follows the player and fights the creature back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AuthoredSceneFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "creatures/squad/SquadManager.h"
#include "engine/physics/NavMesh.h"

namespace {

using engine::Vector3;

const IslandScene kIslands[] = {IslandScene::GrassLand,  IslandScene::SandLand,    IslandScene::BlueLand,
                                IslandScene::OrangeLand, IslandScene::DarkBlueLand, IslandScene::PurpleLand,
                                IslandScene::BlackLand};

class IslandCreaturesContentTest : public AuthoredSceneFixture {
protected:
    // The island's common creature, a second after the island started.
    static WildCreatureCharacter* CommonCreature() {
        Frames(12);
        auto* spawner = Find<EnemyAnimalSpawner>("WildCreatureSpawner");
        return spawner ? spawner->current.get() : nullptr;
    }
    // The starter's helper: a fresh install's squad, whichever island it starts on.
    static AICharacter* Helper() {
        SquadManager* squad = SquadManager::instance.get();
        if (!squad) return nullptr;
        if (squad->GetHelpers().empty()) {
            if (Animal* starter = squad->FindById("Borg")) starter->Tame(0);
            Frames(4);
        }
        return squad->GetHelpers().empty() ? nullptr : squad->GetHelpers().front();
    }
    static bool Listed(const PlayerCharacter* player, const WildCreatureCharacter* creature) {
        for (const auto& entry : player->enemyCharactersInRadius)
            if (entry.get() == creature) return true;
        return false;
    }
};

TEST_F(IslandCreaturesContentTest, TheCommonCreatureWandersAggroesAndFightsTheHelperWhoFollowsAndFightsBack) {
    for (IslandScene island : kIslands) {
        SCOPED_TRACE(IslandSceneName(island));
        ASSERT_NO_FATAL_FAILURE(Open(island));
        AICharacter* helper = Helper();
        ASSERT_NE(helper, nullptr) << "the starter's helper";
        WildCreatureCharacter* creature = CommonCreature();
        ASSERT_NE(creature, nullptr) << "the common spawner's creature";
        ASSERT_NE(creature->agent.get(), nullptr) << "it walks by a navigation agent";
        ASSERT_TRUE(creature->equipment && creature->equipment->GetWeapon()) << "it fights with a weapon";
        EXPECT_TRUE(creature->agent->isOnNavMesh());

        // Left alone it wanders about its home, within its leash.
        const Vector3 home = creature->homePosition;
        float farthest = 0;
        for (int i = 0; i < 12 * 8; ++i) {
            Frames(1);
            farthest = std::max(farthest, Vector3::Distance(creature->transform()->position(), home));
        }
        EXPECT_GT(farthest, 0.05f) << "it never moved";
        EXPECT_LT(farthest, creature->maxDistance);

        // The helper follows the player: walked off, it comes after.
        auto* local = PlayerCharacter::localPlayer.get();
        ASSERT_NE(local, nullptr);
        Walk(home + Vector3{0, 0, -8});
        Frames(8 * 4);
        EXPECT_LT(Vector3::Distance(helper->transform()->position(), local->transform()->position()), 3.0f)
            << "the helper stays with the player";

        // Within the creature's radius the player is noticed; creature and helper fight each other.
        const double creatureFull = creature->Health->maxHealth;
        const double helperFull = helper->Health->maxHealth;
        Walk(creature->transform()->position() + Vector3{1.5f, 0, 0});
        EXPECT_TRUE(Listed(local, creature)) << "the player within its radius is noticed";
        EXPECT_TRUE(creature->isPlayerNear);
        bool attacked = false;
        for (int i = 0; i < 8 * 20 && !(creature->Health->health < creatureFull && helper->Health->health < helperFull);
             ++i) {
            Frames(1);
            attacked = attacked || helper->State == AICharacter::HelperState::ATTACKING;
        }
        EXPECT_TRUE(attacked) << "the helper takes the creature on";
        EXPECT_LT(creature->Health->health, creatureFull) << "the helper's blows land";
        EXPECT_LT(helper->Health->health, helperFull) << "the creature's blows land";
    }
}

}  // namespace
