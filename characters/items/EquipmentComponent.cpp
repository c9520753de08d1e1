#include "characters/items/EquipmentComponent.h"

#include "characters/character/CharacterBase.h"

ENGINE_REGISTER(CharacterModelComponent, "CharacterModelComponent", CharacterComponent) {}
ENGINE_REGISTER(EquipmentComponent, "EquipmentComponent", CharacterModelComponent) {
    type.Field("weapon", &EquipmentComponent::weapon);
}
ENGINE_REGISTER(ItemInventoryComponent, "ItemInventoryComponent", CharacterComponent) {}

void CharacterModelComponent::SetOwner(SaveableEntity* entity) {
    CharacterComponent::SetOwner(entity);
    character = dynamic_cast<CharacterBase*>(entity);
}
