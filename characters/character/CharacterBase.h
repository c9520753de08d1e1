// CharacterBase: a world character (a damageable saveable entity) with its wallet module, and
// PlayerCharacterBase, the local player's character, reachable through the static localPlayer.
// A character registers its modules when it wakes, before its saved record is loaded; the local
// player also opens its backpack then. Owned by the scene; main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "characters/entity/SaveableEntity.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class Wallet;
class ResourceInventory;
class ResourceReference;
class ResourceStorage;

class CharacterBase : public DamageableEntity {
public:
    // Registers the wallet (when its module is on), then the health component, then loads.
    void Awake() override;

    // How much faster this character harvests the resource: 1 for a character.
    virtual float GetHarvestFactor(const ResourceReference& resource) const;
    float GetHarvestMultiplier(const ResourceReference& resource) const { return GetHarvestFactor(resource); }
    virtual engine::Vector3 GetRightHandPosition() const;
    // Turns to look at the point held at the character's own height.
    virtual void LookAt(engine::Vector3 point);
    void FaceTowards(engine::Vector3 point) { LookAt(point); }

    float speedModifier = 1;  // multiplies the walking speed
    bool useCurrencyInventoryModule = true;
    engine::Ref<Wallet> currencies;
    bool useResourceInventoryModule = true;
    engine::Ref<ResourceStorage> resourceInventory;
    // The carried resources (the player's backpack); set by the player character.
    std::shared_ptr<ResourceInventory> inventory;
};

class PlayerCharacterBase : public CharacterBase {
public:
    // Wakes as a character, then becomes the local player and runs the actions that waited.
    void Awake() override;
    // The resource's sale upgrade's harvest speed / 100; 1 before the upgrade is built.
    float GetHarvestFactor(const ResourceReference& resource) const override;

    // Runs the action at once when the local player exists, else when it registers.
    static void WhenLocalPlayerReady(std::function<void()> action);

    static inline engine::Ref<PlayerCharacterBase> localPlayer;

private:
    static inline std::vector<std::function<void()>> waiting_;
};
