#include "characters/character/CharacterBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "production/inventory/ResourceInventory.h"
#include "production/inventory/ResourceStorage.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(CharacterBase, "CharacterBase", DamageableEntity) {
    type.Field("useCurrencyInventoryModule", &CharacterBase::useCurrencyInventoryModule)
        .Field("useResourceInventoryModule", &CharacterBase::useResourceInventoryModule);
}
ENGINE_REGISTER(PlayerCharacterBase, "PlayerCharacterBase", CharacterBase) {}

void CharacterBase::Awake() {
    if (useCurrencyInventoryModule) currencies = GetModule<Wallet>(currencies.get());
    if (useResourceInventoryModule) resourceInventory = GetModule<ResourceStorage>(resourceInventory.get());
    DamageableEntity::Awake();
}

float CharacterBase::GetHarvestFactor(const ResourceReference&) const { return 1; }

engine::Vector3 CharacterBase::GetRightHandPosition() const { return transform()->position(); }

void CharacterBase::LookAt(engine::Vector3 point) {
    engine::Transform* own = transform();
    engine::Vector3 flat = point - own->position();
    flat.y = 0;
    if (flat.sqrMagnitude() > 0) own->set_rotation(engine::Quaternion::LookRotation(flat));
}

float PlayerCharacterBase::GetHarvestFactor(const ResourceReference& resource) const {
    const Resource* definition = resource.GetResource();
    if (!definition || !definition->upgrade) return 1;
    return definition->upgrade->GetAffect2(-1) / 100.0f;
}

void PlayerCharacterBase::Awake() {
    CharacterBase::Awake();
    if (!inventory) inventory = std::make_shared<ResourceInventory>(type);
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
