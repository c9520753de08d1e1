/*
 * Sends the animator a position and a rotation goal per hand whenever its IK pass runs. Awake
 * settles which hand bones are known, Start fetches the animator, and OnAnimatorIK combines both
 * with the stored weights. The bones only switch a hand on or off; the goals themselves come from
 * handPositions.
 */
#include "foundation/placement/HandIK.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(HandAttachPoints, "HandAttachPoints", engine::MonoBehaviour) {
    type.Field("attachLeft", &HandAttachPoints::attachLeft).Field("attachRight", &HandAttachPoints::attachRight);
}
ENGINE_REGISTER(HandIK, "HandIK", engine::MonoBehaviour) {
    type.Field("manuallySpecifyHands", &HandIK::manuallySpecifyHands)
        .Field("leftHandObj", &HandIK::leftHandObj)
        .Field("rightHandObj", &HandIK::rightHandObj)
        .Field("leftHandObjectName", &HandIK::leftHandObjectName)
        .Field("rightHandObjectName", &HandIK::rightHandObjectName)
        .Field("handPositions", &HandIK::handPositions);
}

using engine::AvatarIKGoal;

void HandIK::Awake() {
    // The lookup below would replace bones assigned in the scene, with null where a name is not
    // found.
    if (manuallySpecifyHands) return;
    leftHandObj = FindChildRecursive(transform(), leftHandObjectName);
    rightHandObj = FindChildRecursive(transform(), rightHandObjectName);
}

void HandIK::Start() {
    animator = gameObject()->GetComponent<engine::Animator>();
}

engine::Transform* HandIK::FindChildRecursive(engine::Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (child->name() == name) return child;
        // A hit deep in one branch ends the whole search, so of two equal names the one reached
        // first wins.
        if (engine::Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

void HandIK::SetHandWeights(float weight) {
    // Stored as given, without clamping; the animator sees the values at the next OnAnimatorIK
    // that runs while isActive is set.
    leftHandPositionWeight = leftHandRotationWeight = rightHandPositionWeight = rightHandRotationWeight = weight;
}

void HandIK::OnAnimatorIK(int) {
    // isActive starts false, so no weight or goal is sent until other code sets it.
    if (!isActive || !animator) return;
    if (leftHandObj) {
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, leftHandPositionWeight);
        animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, leftHandRotationWeight);
        // The weights above go out even when the attach point is missing; only the goals are left
        // unsent.
        if (handPositions && handPositions->attachLeft) {
            animator->SetIKPosition(AvatarIKGoal::LeftHand, handPositions->attachLeft->position());
            animator->SetIKRotation(AvatarIKGoal::LeftHand, handPositions->attachLeft->rotation());
        }
    }
    if (rightHandObj) {
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, rightHandPositionWeight);
        animator->SetIKRotationWeight(AvatarIKGoal::RightHand, rightHandRotationWeight);
        if (handPositions && handPositions->attachRight) {
            animator->SetIKPosition(AvatarIKGoal::RightHand, handPositions->attachRight->position());
            animator->SetIKRotation(AvatarIKGoal::RightHand, handPositions->attachRight->rotation());
        }
    }
}
