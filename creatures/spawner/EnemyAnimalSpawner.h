// EnemyAnimalSpawner: places one wild creature of one kind and level on an island, heals it while
// the player is away, records its defeat, and spawns it again after a delay when it may. Its
// rare creature also takes part in the duel hand-over: the one the capture panel offered is
// recorded as defeated. A scene object placed by the island's designer; delayed calls in real
// time, healing in scaled time; main thread.
//
// Saved: secure int "Spawner.{id}.enemyDefeated" (1 = defeated or taken into a duel); plain int
// "<spawner object name><active scene name>.TreasureUsed" (written by the creature's chest).
#pragma once

#include <string>

#include "creatures/definitions/Animal.h"
#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Object.h"

class MissionObjective;
class WildCreatureCharacter;

class EnemyAnimalSpawner : public engine::MonoBehaviour {
public:
    static constexpr float kRetrySeconds = 3;

    void Start() override;
    void OnDestroy() override;

    void SpawnEnemy();
    // SpawnEnemy unless this spawner is gone: the form delayed calls use.
    static void SpawnIfPresent(const engine::Ref<EnemyAnimalSpawner>& spawner);
    bool IsEnemyDefeated() const;
    void SetEnemyDefeated(int defeated) const;
    bool IsTreasureUsed() const;
    std::string TreasureKey() const;
    float GetSpawnScale() const;
    void OnClickCapture();
    void OnEnemyDied();
    void OnPlayerNear();
    void OnPlayerFar();
    engine::Routine HealRoutine();

    AnimalReference animalToSpawn;
    engine::Ref<WildCreatureCharacter> enemyCharacterInstance;
    engine::Ref<WildCreatureCharacter> enemyCharacterPrefab;
    bool ableToRespawn = false;
    float respawnTime = 6;
    float timeIdleToHeal = 5;
    float healTime = 2;
    float attackRadius = 0;
    int levelToSpawn = 1;
    float spawnScale = 1.5f;
    bool showLvlAmount = true;
    bool usePrompt = false;
    std::string promptText;
    engine::Ref<WildCreatureCharacter> current;
    bool singleUse = true;
    int id = 0;
    bool spawnOnStart = true;
    bool moveAroundRandomly = true;
    float movementRadius = 0.2f;
    float rareCurrencyDropChance = 10;
    float treasureChestDropChance = 1;
    engine::Ref<MissionObjective> mission;
    bool hasSpawned = false;
    float idleTimer = 0;
    double healRate = 0;

private:
    void ScheduleSpawn(float delaySeconds);
};
