/*
 * Keeps a table from creature to health fraction, filled at Start with 1 for tamed creatures and
 * then changed by events: helper damage writes a fraction, taming adds an entry, reviving resets.
 * SquadManager reads the table while spawning a helper. Both revive methods update the table first
 * and raise pnReviveEvent last, because SquadManager answers that event by rebuilding its helpers
 * from these fractions.
 */
#include "creatures/squad/AnimalHealthDatabase.h"

#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/UIAllSquadKO.h"
#include "creatures/squad/SquadManager.h"
#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "platform_client/settings/KorrinSettings.h"

void AnimalHealthDatabase::Awake() {
    SafeInstancedBehaviour::Awake();
    AICharacter::onHelperTakeDamage.Subscribe(
        this, [this](Animal* animal, HealthComponent* health) { StoreHealthFraction(animal, health); });
    UIAllSquadKO::onReviveAll.Subscribe(this, [this] { ReviveAll(); });
    Animal::onEnemyTamed.Subscribe(this, [this](Animal* animal) { AddIfMissing(animal); });
}

void AnimalHealthDatabase::Start() { ResetAll(); }

// The handlers capture this, so they must be gone before the object is.
void AnimalHealthDatabase::OnDestroy() {
    AICharacter::onHelperTakeDamage.UnsubscribeAll(this);
    UIAllSquadKO::onReviveAll.UnsubscribeAll(this);
    Animal::onEnemyTamed.UnsubscribeAll(this);
}

// Only updates an entry that is already there; a creature without one is ignored, with an error in
// debug mode alone.
void AnimalHealthDatabase::StoreHealthFraction(Animal* animal, const HealthComponent* health) {
    auto entry = healthFractions.find(animal);
    if (entry == healthFractions.end() || !health) {
        if (KorrinSDK::KorrinSettings::IsDebugMode())
            engine::Debug::LogError("AnimalHealthDatabase: Animal key not found, was a cache call made?");
        return;
    }
    entry->second = health->GetHealthFraction();
}

double AnimalHealthDatabase::GetCachedHealth(const Animal* animal) const {
    auto entry = healthFractions.find(animal);
    return entry == healthFractions.end() ? -1.0 : entry->second;
}

// A missing entry does not count as knocked out, and only an exact 0 does: 0.01 is still standing.
bool AnimalHealthDatabase::IsKnockedOut(const Animal* animal) const {
    auto entry = healthFractions.find(animal);
    return entry != healthFractions.end() && entry->second == 0;
}

bool AnimalHealthDatabase::AnyInjured() const {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) return false;
    for (Animal* animal : squad->GetSquadAnimals()) {
        if (!animal) continue;
        auto entry = healthFractions.find(animal);
        if (entry != healthFractions.end() && entry->second != 1) return true;
    }
    return false;
}

// try_emplace leaves an existing entry as it is, so a creature at 0.4 stays at 0.4.
void AnimalHealthDatabase::AddIfMissing(Animal* animal) {
    if (animal) healthFractions.try_emplace(animal, 1.0);
}

void AnimalHealthDatabase::ResetAll() {
    // Clearing first drops creatures that are no longer tamed; without a registry the table stays
    // empty.
    healthFractions.clear();
    if (auto* registry = Vanto::Core::DefinitionRegistryBase<Animal>::instance())
        for (const engine::Ref<Animal>& entry : registry->list)
            if (Animal* animal = entry.get(); animal && animal->IsTamed()) healthFractions[animal] = 1.0;
}

void AnimalHealthDatabase::Revive(Animal* animal) {
    if (!animal) return;
    healthFractions[animal] = 1.0;
    animal->SetHealth(animal->GetMaxHealth());
    pnReviveEvent.Raise();
}

void AnimalHealthDatabase::ReviveAll() {
    ResetAll();
    pnReviveEvent.Raise();
}

ENGINE_REGISTER(AnimalHealthDatabase, "Glimmora.AnimalHealthDatabase", engine::MonoBehaviour) {}
