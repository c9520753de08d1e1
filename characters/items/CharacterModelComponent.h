// CharacterModelComponent: a character module that lives on the character's model and needs the
// character itself (not only the saving entity): equipment visuals, held objects, the ragdoll.
// It keeps the owning character when the entity registers it. Main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"

class CharacterBase;

class CharacterModelComponent : public CharacterComponent {
public:
    void SetOwner(SaveableEntity* entity) override;

    engine::Ref<CharacterBase> character;
};
