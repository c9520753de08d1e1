// RagdollComponent: the rigid bodies of a character's humanoid bones, switched between animation
// (kinematic bodies, animator and movement components on) and ragdoll physics (the reverse), with
// pushes and bone pins. Initialised once the character's animator is ready. A character module
// on the model; main thread.
#pragma once

#include <vector>

#include "characters/items/CharacterModelComponent.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

class RagdollComponent : public CharacterModelComponent {
public:
    void SetOwner(SaveableEntity* entity) override;

    void InitialiseRagdoll();
    void SetRagdolled(bool on);
    void SetRagdollLayer(int layer);
    // The body of that bone, only when it is one of the ragdoll's.
    engine::Rigidbody* GetBoneBody(engine::HumanBodyBones bone) const;
    void SetRagdollVelocity(engine::Vector3 velocity);
    void AddRagdollForce(engine::Vector3 direction, float magnitude);
    // Pins the bone's body to another body with a fixed joint at `anchor`.
    void AttachToBone(engine::HumanBodyBones bone, engine::Rigidbody* body);

    std::vector<engine::Ref<engine::Rigidbody>> ragdoll;
    bool startRagdolled = false;
    engine::Vector3 anchor;
    engine::Ref<engine::Animator> cachedAnimator;

private:
    void AddBoneBody(engine::HumanBodyBones bone);
};
