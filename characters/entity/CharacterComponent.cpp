/*
 * Stores the owner a component is given and forwards save requests to it, doing nothing without
 * one.
 */
#include "characters/entity/CharacterComponent.h"

#include "characters/entity/SaveableEntity.h"

ENGINE_REGISTER(CharacterComponent, "CharacterComponent", engine::MonoBehaviour) {}

void CharacterComponent::Initialise(SaveableEntity* entity) {
    owner = entity;
}

void CharacterComponent::SaveOwner() {
    if (SaveableEntity* entity = GetOwner()) entity->Save();
}
