// HandAttachPoints and HandIK: put a character model's hands on two attach points through the
// animator's inverse-kinematics pass while the character holds something; the hold component
// fades the four weights in and out. Scene components on the model; they run in the animator's
// IK pass of every animated frame. Main thread.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class HandAttachPoints : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> attachLeft;
    engine::Ref<engine::Transform> attachRight;
};

class HandIK : public engine::MonoBehaviour {
public:
    // Finds the hand bones by name unless they are assigned in the scene.
    void Awake() override;
    void Start() override;
    void OnAnimatorIK(int layerIndex) override;

    // Children in order, each one's descendants before the next child (depth first); none
    // when no descendant has the name.
    static engine::Transform* FindChildRecursive(engine::Transform* parent, const std::string& name);
    void SetHandWeights(float weight);

    bool manuallySpecifyHands = true;
    engine::Ref<engine::Transform> leftHandObj;  // a missing hand bone disables that hand
    engine::Ref<engine::Transform> rightHandObj;
    std::string leftHandObjectName = "Hand_L";
    std::string rightHandObjectName = "Hand_R";
    engine::Ref<HandAttachPoints> handPositions;
    float leftHandPositionWeight = 0;
    float leftHandRotationWeight = 0;
    float rightHandPositionWeight = 0;
    float rightHandRotationWeight = 0;
    bool isActive = false;
    engine::Ref<engine::Animator> animator;
};
