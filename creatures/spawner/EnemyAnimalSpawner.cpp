/*
 * Places a wild creature at the spawner's position, sets it up from the spawner's fields and
 * follows its life through its events. Spawns and respawns go through DelayedInvoker, while
 * healing runs as a coroutine of the spawner, so stopping coroutines ends the healing but does not
 * cancel a pending respawn. The player leaving starts the healing; the player coming near or the
 * creature dying stops it. Defeats are stored under the spawner's id and keep a single-use spawner
 * empty in later scenes, and opened chests are looked up by a key built from object and scene
 * name.
 */
#include "creatures/spawner/EnemyAnimalSpawner.h"

#include <limits>

#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/balance/GlimmoraSettings.h"
#include "world/objectives/MissionObjective.h"
#include "world/loot/ItemDropper.h"

namespace {

// Infinity stands for no player: it is never below a radius, so a missing player does not hold
// back a respawn.
float DistanceToPlayer(const engine::Transform* from) {
    const PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    if (!player || !from) return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(player->transform()->position(), from->position());
}

}  // namespace

void EnemyAnimalSpawner::Start() {
    if (singleUse && IsEnemyDefeated()) return;
    if (mission && mission->IsComplete()) engine::Object::Destroy(gameObject());
    Animal* animal = animalToSpawn.Resolve();
    // A rare creature the player already owns does not appear again. Leaving here also skips the
    // capture subscription, which is of no use without a creature.
    if (animal && animal->IsTamed() && animal->unlockRarity == Animal::UnlockRarity::RARE) return;
    AttemptCapture::onClickCapture.Subscribe(this, [this] { OnClickCapture(); });
    if (spawnOnStart) ScheduleSpawn(1);
}

void EnemyAnimalSpawner::OnDestroy() { AttemptCapture::onClickCapture.UnsubscribeAll(this); }

void EnemyAnimalSpawner::ScheduleSpawn(float delaySeconds) {
    engine::Ref<EnemyAnimalSpawner> self = this;
    DelayedInvoker::Schedule([self] { SpawnIfPresent(self); }, delaySeconds);
}

// A live reference is not enough, because a destroyed object can stay reachable for a while. The
// pending check also covers Start, which destroys the spawner of a completed mission and can still
// schedule a spawn after that.
void EnemyAnimalSpawner::SpawnIfPresent(const engine::Ref<EnemyAnimalSpawner>& spawner) {
    if (EnemyAnimalSpawner* alive = spawner.get(); alive && !alive->IsDestroyPending()) alive->SpawnEnemy();
}

void EnemyAnimalSpawner::SpawnEnemy() {
    // Applies to respawns alone, since hasSpawned is still false the first time. With attackRadius
    // 10 and the player 6 away, the spawn is put off and tried again after kRetrySeconds; at 12
    // away it goes ahead.
    if (hasSpawned && DistanceToPlayer(transform()) < attackRadius) {
        ScheduleSpawn(kRetrySeconds);
        return;
    }
    // The old body goes before the new one is made, so the spawner keeps one creature at a time.
    if (WildCreatureCharacter* previous = enemyCharacterInstance.get()) engine::Object::Destroy(previous->gameObject());
    if (!enemyCharacterPrefab) return;

    engine::GameObject* body = engine::Object::Instantiate(enemyCharacterPrefab->gameObject());
    body->transform()->set_position(transform()->position());
    auto* creature = body->GetComponent<WildCreatureCharacter>();
    creature->currentAnimal = AnimalReference(animalToSpawn.type);
    if (creature->prompt) creature->prompt->SetActive(usePrompt);
    creature->promptText = promptText;
    enemyCharacterInstance = creature;
    body->transform()->SetParent(transform(), true);
    body->transform()->set_rotation(transform()->rotation());
    // A sleeping template wakes here, so its modules exist before they are set.
    if (!body->activeSelf()) body->SetActive(true);

    Animal* animal = animalToSpawn.Resolve();
    if (animal && animal->model) {
        engine::Transform* modelParent = creature->modelPos ? creature->modelPos.get() : creature->transform();
        engine::GameObject* model = engine::Object::Instantiate(animal->model.get());
        model->transform()->SetParent(modelParent, true);
        // Zeroed after the parent is set, so the model sits exactly on modelPos, or on the
        // creature itself when there is none.
        model->transform()->set_localPosition({0, 0, 0});
        model->transform()->set_localRotation(engine::Quaternion::identity);
        creature->animation = model->GetComponentInChildren<CharacterAnimator>(true);
    }

    creature->aggroRadius = attackRadius;
    creature->level = levelToSpawn;
    // The creature carries the same key that IsTreasureUsed checks. Once that chest has been
    // opened, the drop chance below becomes 0 and a respawned creature does not drop it again.
    creature->chestID = TreasureKey();
    creature->rareCurrencyDropChance = rareCurrencyDropChance;
    creature->treasureChestDropChance = IsTreasureUsed() ? 0 : treasureChestDropChance;
    creature->SetEquipmentLevel(levelToSpawn);
    // An even choice between two radii: a random value of 0.3 gives 0.25 and one of 0.7 gives 1.0.
    creature->spinRadius = engine::Random::value() < 0.5f ? 0.25f : 1.0f;

    current = creature;
    // These events belong to the creature and not to its kind, so each new body needs its own
    // subscriptions.
    creature->onDied.Subscribe(this, [this] { OnEnemyDied(); });
    creature->onPlayerNear.Subscribe(this, [this] { OnPlayerNear(); });
    creature->onPlayerFar.Subscribe(this, [this] { OnPlayerFar(); });

    if (HealthComponent* health = creature->Health.get()) {
        const GlimmoraSettings* settings = GlimmoraSettings::instance();
        health->SetMaxHealth(settings ? settings->GetHealthForLevel(levelToSpawn) : 0, true);
    }
    if (creature->lvlSpr) creature->lvlSpr->set_alpha(showLvlAmount ? 1 : 0);
    body->transform()->set_localScale(engine::Vector3::one * spawnScale);
    creature->randomMovement = moveAroundRandomly;
    creature->Teleport(transform()->position());
    hasSpawned = true;
}

// The key holds just the id, for example "Spawner.7.enemyDefeated", so spawners with the same id
// share one defeat, even across scenes. A missing entry reads as not defeated.
bool EnemyAnimalSpawner::IsEnemyDefeated() const {
    return SecurePrefs::GetInt("Spawner." + std::to_string(id) + ".enemyDefeated", 0) == 1;
}

void EnemyAnimalSpawner::SetEnemyDefeated(int defeated) const {
    SecurePrefs::SetInt("Spawner." + std::to_string(id) + ".enemyDefeated", defeated);
}

// Object and scene name are joined without a separator: "WolfDen" in scene "Island1" gives
// "WolfDenIsland1.TreasureUsed". Renaming either one loses the record of an opened chest, and
// spawners of the same name in one scene share it.
std::string EnemyAnimalSpawner::TreasureKey() const {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return gameObject()->name() + (active ? active->name() : std::string()) + ".TreasureUsed";
}

bool EnemyAnimalSpawner::IsTreasureUsed() const {
    // Opened chests are stored under the chest's own key; older saves have the bare id.
    const std::string chestId = TreasureKey();
    const std::string opened = TreasureChest::OpenedKey(chestId);
    // An empty opened key skips the first lookup, and the bare id is still checked.
    return (!opened.empty() && engine::PlayerPrefs::GetInt(opened, 0) == 1) ||
           engine::PlayerPrefs::GetInt(chestId, 0) == 1;
}

float EnemyAnimalSpawner::GetSpawnScale() const {
    const Animal* animal = const_cast<AnimalReference&>(animalToSpawn).Resolve();
    return animal && animal->unlockRarity == Animal::UnlockRarity::RARE ? 3.0f : spawnScale;
}

// Every subscribed spawner gets this event and decides for itself. With two creatures of the
// offered kind at 4 and 9 from the player, the spawner at 9 finds the nearer one and returns,
// while the one at 4 records the defeat. The comparison is strict, so on an exact tie neither
// gives way.
void EnemyAnimalSpawner::OnClickCapture() {
    // Only the offered creature is taken into the duel; of several spawners of that kind, the one
    // whose creature stands nearest the player.
    const WildCreatureCharacter* mine = enemyCharacterInstance.get();
    const Animal* offered = SquadManager::enemyFightData.animal;
    if (!mine || !offered || mine->currentAnimal.type != offered->type) return;
    const float distance = DistanceToPlayer(mine->transform());
    for (EnemyAnimalSpawner* other : engine::Object::FindObjectsOfType<EnemyAnimalSpawner>()) {
        const WildCreatureCharacter* theirs = other->enemyCharacterInstance.get();
        if (other == this || !theirs || theirs->currentAnimal.type != offered->type) continue;
        if (DistanceToPlayer(theirs->transform()) < distance) return;
    }
    SetEnemyDefeated(1);
}

// Stops any healing, then stores the defeat even for spawners that may respawn; Start looks at it
// just for single-use ones. The respawn is scheduled after StopAllCoroutines and is not touched by
// it.
void EnemyAnimalSpawner::OnEnemyDied() {
    StopAllCoroutines();
    SetEnemyDefeated(1);
    if (ableToRespawn) ScheduleSpawn(respawnTime);
    if (Animal* animal = animalToSpawn.Resolve()) animal->IncrementDefeated(levelToSpawn);
}

// Ends both the idle wait and the healing itself; the next time the player leaves, the wait starts
// again from zero.
void EnemyAnimalSpawner::OnPlayerNear() { StopAllCoroutines(); }

void EnemyAnimalSpawner::OnPlayerFar() {
    const WildCreatureCharacter* creature = current.get();
    if (creature && creature->Health && !creature->Health->IsDead()) StartCoroutine(HealRoutine());
}

// Waits until the creature has been left alone for timeIdleToHeal seconds, then heals at a steady
// rate to full. With maxHealth 200 and healTime 4 the rate is 50 per second, so a creature at 50
// is full after about 3 seconds. A creature already at full health ends the routine at once.
engine::Routine EnemyAnimalSpawner::HealRoutine() {
    idleTimer = 0;
    engine::Ref<WildCreatureCharacter> creature = current;
    // Looked up afresh at each use and not kept as a pointer, because the creature can be
    // destroyed between two yields; a null then ends the routine.
    auto health = [&creature]() -> HealthComponent* {
        WildCreatureCharacter* body = creature.get();
        return body ? body->Health.get() : nullptr;
    };
    if (!health() || health()->health == health()->maxHealth) co_return;
    while (idleTimer <= timeIdleToHeal) {
        idleTimer += engine::Time::deltaTime();
        co_yield nullptr;
    }
    if (!health()) co_return;
    // Taken after the wait, so it uses the maximum health of that moment.
    healRate = health()->maxHealth / healTime;
    while (health() && health()->health < health()->maxHealth) {
        health()->Heal(healRate * engine::Time::deltaTime());
        co_yield nullptr;
    }
}

ENGINE_REGISTER(EnemyAnimalSpawner, "Glimmora.EnemyAnimalSpawner", engine::MonoBehaviour) {
    type.Field("animalToSpawn", &EnemyAnimalSpawner::animalToSpawn)
        .Field("enemyCharacterPrefab", &EnemyAnimalSpawner::enemyCharacterPrefab)
        .Field("ableToRespawn", &EnemyAnimalSpawner::ableToRespawn)
        .Field("respawnTime", &EnemyAnimalSpawner::respawnTime)
        .Field("timeIdleToHeal", &EnemyAnimalSpawner::timeIdleToHeal)
        .Field("healTime", &EnemyAnimalSpawner::healTime)
        .Field("attackRadius", &EnemyAnimalSpawner::attackRadius)
        .Field("levelToSpawn", &EnemyAnimalSpawner::levelToSpawn)
        .Field("spawnScale", &EnemyAnimalSpawner::spawnScale)
        .Field("showLvlAmount", &EnemyAnimalSpawner::showLvlAmount)
        .Field("usePrompt", &EnemyAnimalSpawner::usePrompt)
        .Field("promptText", &EnemyAnimalSpawner::promptText)
        .Field("singleUse", &EnemyAnimalSpawner::singleUse)
        .Field("id", &EnemyAnimalSpawner::id)
        .Field("spawnOnStart", &EnemyAnimalSpawner::spawnOnStart)
        .Field("moveAroundRandomly", &EnemyAnimalSpawner::moveAroundRandomly)
        .Field("movementRadius", &EnemyAnimalSpawner::movementRadius)
        .Field("rareCurrencyDropChance", &EnemyAnimalSpawner::rareCurrencyDropChance)
        .Field("treasureChestDropChance", &EnemyAnimalSpawner::treasureChestDropChance)
        .Field("mission", &EnemyAnimalSpawner::mission);
}
