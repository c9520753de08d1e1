/*
 * Covers the search for bones by name and the component that feeds hand goals to an animator's IK
 * pass. The fixture builds a model whose hand bones and attach points can be left out one by one,
 * then steps a frame so the component can find them. The tests switch the component on, step again
 * and read the weights and goals back from the animator. The goals are read only after a step,
 * since the IK pass runs as part of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PlacementFixture.h"
#include "VectorExpect.h"
#include "characters/character/CharacterBase.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/placement/GridPlacement.h"
#include "foundation/placement/HandIK.h"
#include "foundation/placement/HelperArrow.h"
#include "foundation/rendering/InstancedStack.h"

namespace {

using engine::AvatarIKGoal;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kHandIKTolerance = 1e-4f;

// The name occurs twice: under the first child and as the second child of the root. Getting the
// deeper one shows that a child's whole subtree is searched before its next sibling; a search
// level by level would return the other.
TEST_F(PlacementTest, FindChildRecursiveSearchesDepthFirstInChildOrder) {
    Transform* root = GameObject::Create("Root")->transform();
    auto child = [](Transform* parent, const std::string& name) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        return t;
    };
    Transform* first = child(root, "Arm");
    Transform* grandchild = child(first, "Hand_L");
    child(root, "Hand_L");
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Hand_L"), grandchild);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Arm"), first);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Hand_R"), nullptr);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Root"), nullptr) << "the parent itself is not searched";
}

class HandIKTest : public PlacementTest {
protected:
    // A model with an IK layer, hand bones found by name, and two attach points.
    void Build(bool withRightHand, bool withLeftAttach) {
        // The layer needs its IK pass switched on and a state to play, or the animator would have
        // no pass in which to take the hand goals.
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        auto& layer = controller->AddLayer("Base Layer");
        layer.ikPass = true;
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        GameObject* model = GameObject::Create("Model");
        // The model stays inactive until its bones, attach points and flags are in place, so the
        // component finds all of them when it first wakes.
        model->SetActive(false);
        animator = model->AddComponent<engine::Animator>();
        animator->set_runtimeAnimatorController(controller);
        for (const char* bone : {"Hand_L", "Hand_R"}) {
            // Without this bone the component has nothing to find for the right hand, although the
            // right attach point is still supplied below.
            if (!withRightHand && std::string(bone) == "Hand_R") continue;
            GameObject::Create(bone)->transform()->SetParent(model->transform(), false);
        }
        auto* points = GameObject::Create("Points")->AddComponent<HandAttachPoints>();
        if (withLeftAttach) {
            left = GameObject::Create("Left")->transform();
            left->set_position({-1, 1, 0});
            points->attachLeft = left;
        }
        right = GameObject::Create("Right")->transform();
        right->set_position({1, 1, 0});
        // A rotation other than identity, so that a goal rotation left at its default cannot pass
        // for the attach point's.
        right->set_rotation(Quaternion::Euler(0, 0, 30));
        points->attachRight = right;
        ik = model->AddComponent<HandIK>();
        // With manual assignment off, the component looks up the hand bones itself.
        ik->manuallySpecifyHands = false;
        ik->handPositions = points;
        model->SetActive(true);
        Step();
    }

    engine::Animator* animator = nullptr;
    HandIK* ik = nullptr;
    // Stays null when the fixture is built without the left attach point.
    Transform* left = nullptr;
    Transform* right = nullptr;
};

TEST_F(HandIKTest, ActiveIKPutsTheHandsOnTheAttachPointsWithTheirWeights) {
    Build(true, true);
    ASSERT_NE(ik->leftHandObj.get(), nullptr);
    ASSERT_NE(ik->rightHandObj.get(), nullptr);
    EXPECT_EQ(ik->animator.get(), animator);

    // The weight is set once, while the component is inactive, and must be kept: the later step
    // reports 0.5 after nothing but the active flag has changed.
    ik->SetHandWeights(0.5f);
    Step();
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "inactive: no IK";

    ik->isActive = true;
    Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0.5f);
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(-1, 1, 0), kHandIKTolerance);
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 1, 0), kHandIKTolerance);
    // Comparing a rotated vector avoids the sign ambiguity of quaternions, where q and -q are the
    // same rotation.
    EXPECT_VEC3_NEAR(animator->GetIKRotation(AvatarIKGoal::RightHand) * Vector3::up,
                     Quaternion::Euler(0, 0, 30) * Vector3::up, kHandIKTolerance);
}

// The left hand has a bone but no attach point, the right hand an attach point but no bone, so
// each half of the condition is seen alone.
TEST_F(HandIKTest, AMissingBoneGatesItsHandAndAMissingPointOnlyItsGoal) {
    Build(false, false);
    EXPECT_EQ(ik->rightHandObj.get(), nullptr);
    ik->isActive = true;
    ik->SetHandWeights(1);
    Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1) << "weights without a goal";
    // No goal was written for the left hand, so the animator still reports its zero position
    // despite the full weight.
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3::zero, kHandIKTolerance);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0) << "no right hand bone";
}

}  // namespace
