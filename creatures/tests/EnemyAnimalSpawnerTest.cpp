/*
 * Follows a wild creature's spawner from its delayed first spawn through defeat, respawn, healing
 * and capture. Time is advanced in fixed frames, and the checks sit a little before and after each
 * delay instead of on it. What must outlast the spawner, such as a defeat or an opened chest, is
 * read from saved keys; the level, animal and scene of the current duel come from the static
 * enemyFightData.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "foundation/save/SecurePrefs.h"
#include "world/loot/ItemDropper.h"
#include "world/objectives/MissionObjective.h"

namespace {

using creatures_test::CreatureFixture;
using creatures_test::kFrame;

class EnemyAnimalSpawnerTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        wolf = MakeAnimal("wolf");
        drake = MakeAnimal("drake");
        // Makes the drake rare, which the test on tamed rare kinds depends on; the wolf keeps its
        // default rarity.
        drake->unlockRarity = Animal::UnlockRarity::RARE;
        MakeSquad({wolf, drake}, {});
        engine::GameObject* body = engine::GameObject::Create("WildTemplate");
        // The template stays inactive so that it serves only as a source for spawned creatures and
        // does not act in the scene itself.
        body->SetActive(false);
        body->AddComponent<HealthComponent>();
        wildTemplate = body->AddComponent<WildCreatureCharacter>();
        wildTemplate->useCurrencyInventoryModule = false;
        wildTemplate->type = "wild";
    }

    // Pass configureOnly when a test has more fields to set, then activate the object yourself.
    // The spawner's start checks and its spawn delay begin with activation, so a mission or radius
    // set after it could be missed.
    EnemyAnimalSpawner* MakeSpawner(const std::string& name, Animal* animal, int id, engine::Vector3 at = {0, 0, 0},
                                    bool configureOnly = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->transform()->set_position(at);
        auto* spawner = object->AddComponent<EnemyAnimalSpawner>();
        spawner->animalToSpawn = AnimalReference(animal->type);
        spawner->enemyCharacterPrefab = wildTemplate;
        spawner->id = id;
        spawner->levelToSpawn = 3;
        if (!configureOnly) object->SetActive(true);
        return spawner;
    }

    // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient that lands just
    // under a whole number does not lose a frame.
    static void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    Animal* wolf = nullptr;
    Animal* drake = nullptr;
    WildCreatureCharacter* wildTemplate = nullptr;
};

TEST_F(EnemyAnimalSpawnerTest, SpawnsOneSecondAfterStartWithTheLevelsHealthAndHandOvers) {
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 7, {4, 0, 2}, true);
    spawner->attackRadius = 2.5f;
    spawner->spawnScale = 1.5f;
    spawner->gameObject()->SetActive(true);
    // Planted before the spawn delay runs out, since the creature takes its drop chance from this
    // key when it appears.
    engine::PlayerPrefs::SetInt(spawner->TreasureKey(), 1);

    // The checks at 0.75 s and 1.25 s enclose the one second delay.
    Seconds(0.75f);
    EXPECT_EQ(spawner->current.get(), nullptr);
    Seconds(0.5f);

    WildCreatureCharacter* creature = spawner->current.get();
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->currentAnimal.type, "wolf");
    EXPECT_EQ(creature->level, 3);
    EXPECT_FLOAT_EQ(creature->aggroRadius, 2.5f);
    EXPECT_DOUBLE_EQ(creature->Health->maxHealth, Settings().GetHealthForLevel(3)) << "not times the level";
    EXPECT_DOUBLE_EQ(creature->Health->health, creature->Health->maxHealth);
    EXPECT_EQ(creature->transform()->position(), engine::Vector3(4, 0, 2));
    EXPECT_EQ(creature->transform()->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(creature->chestID, "WolfSpawner" + engine::SceneManager::GetActiveScene()->name() + ".TreasureUsed");
    EXPECT_FLOAT_EQ(creature->treasureChestDropChance, 0) << "the chest was used";
    // The radius is one of two values and the test does not fix which, so it accepts both.
    EXPECT_TRUE(creature->spinRadius == 0.25f || creature->spinRadius == 1.0f);
}

TEST_F(EnemyAnimalSpawnerTest, TheTreasureIsUsedOnceItsChestWasOpened) {
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 7, {}, true);
    EXPECT_FALSE(spawner->IsTreasureUsed());
    // A second way to mark the treasure as used: the chest's own opened key, derived from the
    // spawner's key. The key written in the spawn test stays unset here.
    engine::PlayerPrefs::SetInt(TreasureChest::OpenedKey(spawner->TreasureKey()), 1);
    EXPECT_TRUE(spawner->IsTreasureUsed());
}

TEST_F(EnemyAnimalSpawnerTest, ADefeatIsSavedCountedAndKeepsASingleUseSpawnerIdle) {
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 7);
    Seconds(1.25f);
    spawner->current->Die();

    EXPECT_EQ(SecurePrefs::GetInt("Spawner.7.enemyDefeated", 0), 1);
    EXPECT_EQ(wolf->GetAmountDefeated(), 1);

    // The first spawner is removed at once so that it cannot react to the capture event below. The
    // new one has another name but the same id, and the defeat is saved by id, so it must stay
    // idle.
    engine::Object::DestroyImmediate(spawner->gameObject());
    EnemyAnimalSpawner* again = MakeSpawner("WolfSpawner2", wolf, 7);
    SquadManager::enemyFightData = {3, wolf, IslandScene::SandLand};
    AttemptCapture::onClickCapture.Raise();
    Seconds(2);
    EXPECT_EQ(again->current.get(), nullptr);
    EXPECT_EQ(AttemptCapture::onClickCapture.Count(), 0u) << "an idle spawner does not listen";
}

TEST_F(EnemyAnimalSpawnerTest, ATamedRareKindIsNotSpawnedAgain) {
    drake->SetTamed(1);
    EnemyAnimalSpawner* spawner = MakeSpawner("DrakeSpawner", drake, 3, {}, true);
    // With single use switched off, the tamed rare drake is the only reason left for not spawning.
    spawner->singleUse = false;
    spawner->gameObject()->SetActive(true);
    Seconds(2);
    EXPECT_EQ(spawner->current.get(), nullptr);
}

TEST_F(EnemyAnimalSpawnerTest, ACompletedMissionRemovesTheSpawner) {
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 4, {}, true);
    auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
    objective->type = "wolves";
    objective->target = 1;
    // Progress 1 of target 1 completes the mission before the spawner wakes.
    objective->SetProgress(1);
    spawner->mission = objective;
    // The spawner destroys itself, so the raw pointer must not be used after the wait. The Ref
    // turns null on destruction and can still be asked.
    engine::Ref<EnemyAnimalSpawner> handle = spawner;
    spawner->gameObject()->SetActive(true);
    Seconds(2);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(EnemyAnimalSpawnerTest, RespawnWaitsItsTimeAndThenForThePlayerToLeave) {
    PlayerCharacter* player = MakePlayer(0);
    // 100 units away is far outside the attack radius of 3, so the first part of the test measures
    // time alone.
    player->transform()->set_position({100, 0, 0});
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 5, {}, true);
    spawner->ableToRespawn = true;
    spawner->singleUse = false;
    spawner->attackRadius = 3;
    spawner->gameObject()->SetActive(true);
    Seconds(1.25f);
    WildCreatureCharacter* first = spawner->current.get();
    ASSERT_NE(first, nullptr);

    first->Die();
    Seconds(5.75f);
    // The dead creature stays in current until its replacement is spawned, so an unchanged pointer
    // means no respawn yet.
    EXPECT_EQ(spawner->current.get(), first) << "not before 6 s";
    // One unit from the spawner at the origin is inside the radius of 3. The 6 s run out during
    // the next half second, and from then on only the player's position holds the respawn back.
    player->transform()->set_position({1, 0, 0});
    Seconds(0.5f);
    EXPECT_EQ(spawner->current.get(), first) << "the player stands within the radius";
    Seconds(3);
    EXPECT_EQ(spawner->current.get(), first);
    player->transform()->set_position({100, 0, 0});
    Seconds(3);
    EXPECT_NE(spawner->current.get(), first);
    EXPECT_NE(spawner->current.get(), nullptr);
}

TEST_F(EnemyAnimalSpawnerTest, ACreatureLeftAloneHealsAfterTheIdleWait) {
    EnemyAnimalSpawner* spawner = MakeSpawner("WolfSpawner", wolf, 6);
    Seconds(1.25f);
    HealthComponent* health = spawner->current->Health.get();

    spawner->OnPlayerFar();
    Seconds(6);
    // Six seconds would be long enough to wait and heal, so a timer still at zero shows that the
    // routine never began to count.
    EXPECT_EQ(spawner->idleTimer, 0) << "full health: the routine ended at once";

    health->SetHealth(health->maxHealth / 2);
    spawner->OnPlayerFar();
    Seconds(5);
    EXPECT_DOUBLE_EQ(health->health, health->maxHealth / 2) << "still waiting";
    Seconds(0.5f);
    // Healing is gradual: after 5.5 s the health lies between half and full, and half a second
    // later it is full.
    EXPECT_GT(health->health, health->maxHealth / 2);
    EXPECT_LT(health->health, health->maxHealth);
    Seconds(0.5f);
    EXPECT_DOUBLE_EQ(health->health, health->maxHealth) << "half a bar in healTime / 2";

    health->SetHealth(1);
    spawner->OnPlayerFar();
    // Coming near right after going far has to cancel the wait, or the 10 s that follow would fill
    // the bar.
    spawner->OnPlayerNear();
    Seconds(10);
    EXPECT_DOUBLE_EQ(health->health, 1) << "the player came back";
}

TEST_F(EnemyAnimalSpawnerTest, TheCapturePanelFlagsOnlyTheOfferedCreature) {
    PlayerCharacter* player = MakePlayer(0);
    player->transform()->set_position({0, 0, 0});
    // Seen from the player at the origin, the wolf is about 30 units away and the drake about 40.
    // A choice by distance would pick the wolf, so only a match on the offered animal gives the
    // expected result.
    EnemyAnimalSpawner* wolves = MakeSpawner("WolfSpawner", wolf, 1, {30, 0, 1});
    EnemyAnimalSpawner* drakes = MakeSpawner("DrakeSpawner", drake, 2, {2, 0, 40});
    Seconds(1.25f);

    SquadManager::enemyFightData = {4, drake, IslandScene::SandLand};
    AttemptCapture::onClickCapture.Raise();

    EXPECT_FALSE(wolves->IsEnemyDefeated()) << "near along z, but not the offered creature";
    EXPECT_TRUE(drakes->IsEnemyDefeated());
}

}  // namespace
