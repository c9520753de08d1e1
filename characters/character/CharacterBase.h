// CharacterBase: a world character (a damageable saveable entity) with its wallet module, and
// PlayerCharacterBase, the local player's character, reachable through the static localPlayer.
// A character registers its modules when it wakes, before its saved record is loaded. Owned by
// the scene; main thread.
#pragma once

#include <functional>
#include <vector>

#include "characters/entity/SaveableEntity.h"
#include "engine/core/Object.h"

class Wallet;

class CharacterBase : public DamageableEntity {
public:
    // Registers the wallet (when its module is on), then the health component, then loads.
    void Awake() override;

    bool useCurrencyInventoryModule = true;
    engine::Ref<Wallet> currencies;
};

class PlayerCharacterBase : public CharacterBase {
public:
    // Wakes as a character, then becomes the local player and runs the actions that waited.
    void Awake() override;

    // Runs the action at once when the local player exists, else when it registers.
    static void WhenLocalPlayerReady(std::function<void()> action);

    static inline engine::Ref<PlayerCharacterBase> localPlayer;

private:
    static inline std::vector<std::function<void()>> waiting_;
};
