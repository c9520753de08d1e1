/*
 * Switches a character between animated movement and bones driven by physics. Once the owner's
 * animation is ready, InitialiseRagdoll caches the animator, gathers the bone bodies if none were
 * set, and applies the starting state through SetRagdolled. The layer, velocity and force calls
 * act on that same list of bodies. Bone lookups go through cachedAnimator, so GetBoneBody and
 * AttachToBone find nothing until it is set.
 */
#include "characters/activity/RagdollComponent.h"

#include "characters/character/AICharacterBase.h"
#include "characters/settings/GameSettings.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(RagdollComponent, "RagdollComponent", CharacterModelComponent) {
    type.Field("ragdoll", &RagdollComponent::ragdoll)
        .Field("startRagdolled", &RagdollComponent::startRagdolled)
        .Field("anchor", &RagdollComponent::anchor);
}

using engine::HumanBodyBones;

void RagdollComponent::SetOwner(SaveableEntity* entity) {
    CharacterModelComponent::SetOwner(entity);
    if (CharacterBase* wearer = character.get()) {
        engine::Ref<RagdollComponent> self = this;
        wearer->WhenAnimationReady([self] {
            if (self) self->InitialiseRagdoll();
        });
    }
}

void RagdollComponent::InitialiseRagdoll() {
    cachedAnimator = character ? character->GetAnimator() : nullptr;
    // A list that is already filled is kept as it is; the bones are searched only when it is
    // empty, so running this again does not add the same bodies twice.
    if (ragdoll.empty())
        for (HumanBodyBones bone :
             {HumanBodyBones::Hips, HumanBodyBones::Spine, HumanBodyBones::Head, HumanBodyBones::LeftUpperArm,
              HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, HumanBodyBones::LeftUpperLeg,
              HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, HumanBodyBones::RightUpperArm,
              HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, HumanBodyBones::RightUpperLeg,
              HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot})
            AddBoneBody(bone);
    // Needed even when startRagdolled is false, because this call is what makes the bodies
    // kinematic.
    SetRagdolled(startRagdolled);
}

void RagdollComponent::AddBoneBody(HumanBodyBones bone) {
    if (!cachedAnimator) return;
    engine::Transform* boneTransform = cachedAnimator->GetBoneTransform(bone);
    if (!boneTransform) return;
    // A bone that the rig lacks or that has no Rigidbody is skipped, so the search may yield fewer
    // than fifteen bodies.
    if (auto* body = boneTransform->gameObject()->GetComponent<engine::Rigidbody>()) ragdoll.emplace_back(body);
}

void RagdollComponent::SetRagdolled(bool on) {
    // An enabled animator would keep writing bone poses over the simulated ones.
    if (cachedAnimator) cachedAnimator->set_enabled(!on);
    const GameSettings* settings = GameSettings::instance();
    for (const auto& body : ragdoll) {
        if (!body) continue;
        body->set_isKinematic(!on);
        // Applied in both states, so a layer chosen through SetRagdollLayer lasts only until the
        // next SetRagdolled call when settings exist.
        if (settings) body->gameObject()->set_layer(settings->layerRagdoll);
        body->set_interpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    CharacterBase* wearer = character.get();
    if (!wearer) return;
    engine::GameObject* object = wearer->gameObject();
    if (auto* controller = object->GetComponent<engine::CharacterController>()) controller->set_enabled(!on);
    if (auto* agent = object->GetComponent<engine::NavMeshAgent>()) agent->set_enabled(!on);
    if (auto* capsule = object->GetComponent<engine::CapsuleCollider>()) capsule->set_enabled(!on);
}

void RagdollComponent::SetRagdollLayer(int layer) {
    for (const auto& body : ragdoll)
        if (body) body->gameObject()->set_layer(layer);
}

engine::Rigidbody* RagdollComponent::GetBoneBody(HumanBodyBones bone) const {
    if (!cachedAnimator) return nullptr;
    engine::Transform* boneTransform = cachedAnimator->GetBoneTransform(bone);
    if (!boneTransform) return nullptr;
    auto* body = boneTransform->gameObject()->GetComponent<engine::Rigidbody>();
    // A bone may carry a Rigidbody that is not in the list, and then the result is null. The test
    // of body keeps a missing Rigidbody from matching an empty entry.
    for (const auto& candidate : ragdoll)
        if (candidate.get() == body && body) return body;
    return nullptr;
}

void RagdollComponent::SetRagdollVelocity(engine::Vector3 velocity) {
    for (const auto& body : ragdoll)
        if (body) body->set_velocity(velocity);
}

void RagdollComponent::AddRagdollForce(engine::Vector3 direction, float magnitude) {
    // Only the heading of direction counts: (0, 0, 5) with magnitude 3 gives each body the full
    // impulse (0, 0, 3). A direction of almost no length gives no push.
    const engine::Vector3 unit = direction.magnitude() <= 0.00001f ? engine::Vector3::zero : direction.normalized();
    for (const auto& body : ragdoll)
        if (body) body->AddForce(unit * magnitude, engine::ForceMode::Impulse);
}

void RagdollComponent::AttachToBone(HumanBodyBones bone, engine::Rigidbody* body) {
    engine::Rigidbody* boneBody = GetBoneBody(bone);
    if (!boneBody) return;
    auto* joint = boneBody->gameObject()->GetComponent<engine::FixedJoint>();
    // An existing joint is reused, so pinning the same bone again redirects it instead of adding a
    // second one.
    if (!joint) joint = boneBody->gameObject()->AddComponent<engine::FixedJoint>();
    joint->set_connectedBody(body);
    joint->set_enablePreprocessing(true);
    // Automatic configuration has to be off, or the joint would work out its own connected anchor
    // in place of the zero set next.
    joint->set_autoConfigureConnectedAnchor(false);
    joint->set_connectedAnchor(engine::Vector3::zero);
    joint->set_anchor(anchor);
}
