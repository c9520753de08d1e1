// PurchasableSaveComponent: a purchasable placed on a character, saved with the character's
// record under "purchasable" as {"level": n}. A component of the character's object.
#pragma once

#include "characters/entity/CharacterComponent.h"
#include "characters/entity/SaveableEntity.h"
#include "progression/purchasables/Purchasable.h"

namespace Vanto::Core {

class PurchasableSaveComponent : public PurchasableItemComponent,
                                 public ICharacterComponent,
                                 public IJsonSaveable {
public:
    SaveableEntity* GetOwner() const override { return owner.get(); }
    std::string GetSaveName() const override { return "purchasable"; }
    void SetOwner(SaveableEntity* entity) override { owner = entity; }
    engine::Json SaveToJson() override { return PurchasableItemComponent::SaveToJson(); }
    void LoadFromJson(const engine::Json& node) override { PurchasableItemComponent::LoadFromJson(node); }

    engine::Ref<SaveableEntity> owner;
};

}  // namespace Vanto::Core
