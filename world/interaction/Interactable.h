// Interactable: the thing that reacts to an interaction point of the world. It names its point
// (`interactionPoint`), and when it starts it registers its begin and finish handlers (with the
// character) there. Subclasses (the collect, convert and payment points, ...) override the
// handlers they need or read the point's interacting objects themselves. Without a point it logs
// one error and stays inert. Scene components; main thread.
#pragma once

#include "characters/entity/SaveableEntity.h"
#include "world/interaction/EnterInteraction.h"

class CharacterBase;

class Interactable : public SaveableEntity {
public:
    // The entity's start, then the registration with the point.
    void Start() override;

    virtual void OnBeginCharacterInteraction(CharacterBase* /*character*/) {}
    virtual void OnFinishCharacterInteraction(CharacterBase* /*character*/) {}

    engine::Ref<InteractionController> interactionPoint;

private:
    bool registered_ = false;
};
