#include "characters/character/CharacterBase.h"

#include "engine/core/Engine.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(CharacterBase, "CharacterBase", DamageableEntity) {
    type.Field("useCurrencyInventoryModule", &CharacterBase::useCurrencyInventoryModule);
}
ENGINE_REGISTER(PlayerCharacterBase, "PlayerCharacterBase", CharacterBase) {}

void CharacterBase::Awake() {
    if (useCurrencyInventoryModule) currencies = GetModule<Wallet>(currencies.get());
    DamageableEntity::Awake();
}

void PlayerCharacterBase::Awake() {
    CharacterBase::Awake();
    localPlayer = this;
    // Actions may queue further actions; those run at once now that the player exists.
    std::vector<std::function<void()>> ready;
    ready.swap(waiting_);
    for (auto& action : ready)
        if (action) action();
}

void PlayerCharacterBase::WhenLocalPlayerReady(std::function<void()> action) {
    if (!action) return;
    if (localPlayer)
        action();
    else
        waiting_.push_back(std::move(action));
}

namespace {
// A new run has no local player until one wakes.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] { PlayerCharacterBase::localPlayer = {}; });
}  // namespace
