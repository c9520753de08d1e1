/*
 * Makes hostile characters on request: a random template is copied, placed at the spawner, stored
 * in a free slot and announced through onProduce. The copy's death event leads back to Harvest,
 * which closes the cycle by freeing the slot. Enabled spawners also keep themselves in one shared
 * static list, so FindNearest can search them without scanning the scene.
 */
#include "characters/wild/EnemySpawner.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ads/analytics/GameAnalytics.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/taming/SequenceTamingGame.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/util/CollectionRandomExtensions.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandSceneManager.h"
#include "world/loot/ItemDropper.h"
#include "world/screens/ScreenRegistry.h"

using engine::Vector3;

using engine::Vector3;

ENGINE_REGISTER(EnemySpawner, "EnemySpawner", SaveableEntity) {
    RegisterTimedProducerFields<EnemySpawner>(type);
    type.Field("enemies", &EnemySpawner::enemies);
}

// ---- EnemySpawner ---------------------------------------------------------------------------

void EnemySpawner::OnEnable() {
    objects.push_back(this);
}

void EnemySpawner::OnDisable() {
    // Removes every entry equal to this spawner, so FindNearest cannot meet a disabled one.
    std::erase(objects, this);
}

void EnemySpawner::Start() {
    TimedProducer::Start();
    // Set after the base start, so production ends up enabled whatever that start left behind.
    isProductionEnabled = true;
}

EnemySpawner* EnemySpawner::FindNearest(Vector3 point) {
    EnemySpawner* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (EnemySpawner* spawner : objects) {
        // Squared lengths rank the spawners as real distances would and save the square root: 3
        // and 4 units compare as 9 and 16.
        const float distance = (spawner->transform()->position() - point).sqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = spawner;
        }
    }
    return best;
}

engine::Ref<HostileAICharacter> EnemySpawner::Produce() {
    if (debug) engine::Debug::Log(">> Production", this);
    if (matchAnimationToProduction && deltaProductionAnimation)
        deltaProductionAnimation->SetTime(deltaProductionAnimationType, GetProductionFraction());
    const int slot = GetFirstFreeSlot();
    // Empty references are left out first, so the random pick cannot land on a null template.
    std::vector<HostileAICharacter*> templates;
    for (const engine::Ref<HostileAICharacter>& entry : enemies)
        if (entry) templates.push_back(entry.get());
    // Full slots end the call quietly with an empty reference; a lack of templates also logs an
    // error.
    if (slot < 0 || templates.empty()) {
        if (templates.empty()) engine::Debug::LogError("The enemy spawner has no enemy template", this);
        return {};
    }
    const HostileAICharacter* chosen = CollectionRandomExtensions::PickRandom(templates);
    engine::GameObject* copy = engine::Object::Instantiate(chosen->gameObject());
    engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
    // A copy takes over its template's active flag, so one made from a switched-off template must
    // be switched on.
    if (!copy->activeSelf()) copy->SetActive(true);
    engine::Ref<HostileAICharacter> product = copy->GetComponent<HostileAICharacter>();
    if (!product) return {};
    // The handler keeps a checked reference rather than a raw pointer, because the product may die
    // after its spawner is gone.
    engine::Ref<EnemySpawner> self = this;
    if (HealthComponent* health = product->Health.get())
        health->onDeath.Subscribe(this, [self, product] {
            if (self) self->Harvest(product);
        });
    copy->transform()->set_position(transform()->position());  // a body without agent or controller
    product->Teleport(transform()->position());
    // The slot is filled before onProduce is raised, so listeners find the product already in
    // place.
    SetProduct(slot, product);
    onProduce.Raise(product);
    return product;
}
