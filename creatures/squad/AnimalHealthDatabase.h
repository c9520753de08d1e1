// AnimalHealthDatabase: the in-memory health fraction (0..1) of each tamed creature, fed by the
// squad helpers when they take damage, read when helpers spawn and reset by revives; nothing of it
// is saved, so every scene starts with all tamed creatures at full health. A scene singleton that
// registers itself when it wakes; main thread.
#pragma once

#include <unordered_map>

#include "engine/core/Event.h"
#include "foundation/util/SafeInstancedBehaviour.h"

class Animal;
class HealthComponent;

class AnimalHealthDatabase : public SafeInstancedBehaviour<AnimalHealthDatabase> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StoreHealthFraction(Animal* animal, const HealthComponent* health);
    // -1 when the creature has no entry.
    double GetCachedHealth(const Animal* animal) const;
    bool IsKnockedOut(const Animal* animal) const;
    bool AnyInjured() const;
    void AddIfMissing(Animal* animal);
    // Every tamed registered creature at 1.
    void ResetAll();
    void Revive(Animal* animal);
    void ReviveAll();

    std::unordered_map<const Animal*, double> healthFractions;
    engine::Event<> pnReviveEvent;
    engine::Event<Animal*> onReviveAnimal;
};
