// HoldObjectsComponent: lets a character carry one object between its hands: the object is
// parented to the character between the model's two hand attach points and the hand IK fades in
// over 0.4 s of scaled time (and out again on release). A character module on the model; main
// thread.
#pragma once

#include "characters/items/CharacterModelComponent.h"
#include "engine/core/GameObject.h"

class HandIK;

class HoldObjectsComponent : public CharacterModelComponent {
public:
    // Finds the model's hand IK once the character's animator is ready.
    void SetOwner(SaveableEntity* entity) override;
    bool IsHolding() const { return static_cast<bool>(heldObject); }
    // Ignored while something is held.
    void HoldObject(engine::GameObject* obj);
    // Always fades the hands out; returns what was held (none when nothing was).
    engine::GameObject* ReleaseObject();

    engine::Ref<HandIK> handIK;
    engine::Ref<engine::GameObject> heldObject;

private:
    void FindHandIK();
};

