/*
 * Checks how RagdollComponent hands a character over from animation to physics and back, and how
 * it pins a bone to another body. The fixture builds a character with movement components and five
 * named bones, of which a test chooses the ones that carry rigid bodies. The module collects those
 * bodies into its ragdoll list when the character starts, so tests call Step before looking at it,
 * and later operations work from that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "CharacterModulesFixture.h"
#include "characters/activity/RagdollComponent.h"
#include "characters/settings/GameSettings.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Rigidbody;
using engine::Vector3;

class RagdollTest : public CharacterFixture {
protected:
    // A character whose animator finds the named bones under it; `bodies` of them carry rigid
    // bodies. It walks by an agent and a controller and has a capsule.
    CharacterBase* Make(const std::vector<std::string>& bodies, bool startRagdolled = false) {
        return Spawn<CharacterBase>("Ragdoll", {}, [&](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->useRagdollModule = true;
            GameObject* object = c->gameObject();
            object->AddComponent<engine::CharacterController>();
            object->AddComponent<engine::NavMeshAgent>();
            object->AddComponent<engine::CapsuleCollider>();
            // Bones are created in this fixed order, and bodies merely selects among them, so the
            // order of a test's list has no effect on the rig.
            for (const char* bone : {"Hips", "Spine", "Head", "LeftHand", "RightFoot"}) {
                GameObject* b = Child(c->transform(), bone);
                for (const std::string& withBody : bodies)
                    if (withBody == bone) b->AddComponent<Rigidbody>();
            }
            // Added by hand and wired to the character, because startRagdolled must be set before
            // the character starts and reads it.
            auto* module = object->AddComponent<RagdollComponent>();
            module->startRagdolled = startRagdolled;
            c->ragdoll = module;
        });
    }
    // True when the four components match the given states exactly; the arguments run controller,
    // agent, capsule, animator. A component that is on when it should be off fails it just as the
    // reverse does.
    static bool Enabled(CharacterBase* c, bool controller, bool agent, bool capsule, bool animator) {
        GameObject* o = c->gameObject();
        return o->GetComponent<engine::CharacterController>()->enabled() == controller &&
               o->GetComponent<engine::NavMeshAgent>()->enabled() == agent &&
               o->GetComponent<engine::CapsuleCollider>()->enabled() == capsule &&
               o->GetComponent<engine::Animator>()->enabled() == animator;
    }
};

TEST_F(RagdollTest, BoneBodiesAreCollectedInBoneOrderAndSwitchWithTheAnimator) {
    CharacterBase* c = Make({"Head", "Hips", "RightFoot"});
    Step();
    RagdollComponent* module = c->ragdoll.get();
    ASSERT_NE(module, nullptr);
    // Five bones exist but three have bodies, and bones without one leave no empty entry in the
    // list.
    ASSERT_EQ(module->ragdoll.size(), 3u);
    engine::Animator* animator = c->gameObject()->GetComponent<engine::Animator>();
    EXPECT_EQ(module->ragdoll[0]->transform(), animator->GetBoneTransform(HumanBodyBones::Hips));
    EXPECT_EQ(module->ragdoll[1]->transform(), animator->GetBoneTransform(HumanBodyBones::Head));
    EXPECT_EQ(module->ragdoll[2]->transform(), animator->GetBoneTransform(HumanBodyBones::RightFoot));
    EXPECT_TRUE(module->ragdoll[0]->isKinematic()) << "starts animated";
    EXPECT_TRUE(Enabled(c, true, true, true, true));

    // Controller, agent, capsule and animator go off together, as each would otherwise keep moving
    // or blocking the character while physics drives the bones.
    module->SetRagdolled(true);
    EXPECT_TRUE(Enabled(c, false, false, false, false));
    for (const auto& body : module->ragdoll) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->gameObject()->layer(), GameSettings::instance()->layerRagdoll);
    }
    module->AddRagdollForce({0, 0, 10}, 2);  // an impulse of 2 along the normalised direction
    // Set after the impulse along z, so an x velocity close to 1 on each body comes from this call
    // and not from the force.
    module->SetRagdollVelocity({1, 0, 0});
    for (const auto& body : module->ragdoll) EXPECT_NEAR(body->velocity().x, 1, kTolerance);
    module->SetRagdollLayer(3);
    EXPECT_EQ(module->ragdoll[2]->gameObject()->layer(), 3);
    module->SetRagdolled(false);
    EXPECT_TRUE(Enabled(c, true, true, true, true));
}

TEST_F(RagdollTest, ARigWithoutBodiesOnlySwitchesTheAnimatorAndMovement) {
    // With no bodies to release, the start state still has to reach the four components, so they
    // are checked after the first Step.
    CharacterBase* c = Make({}, true);
    Step();
    EXPECT_TRUE(c->ragdoll->ragdoll.empty());
    EXPECT_TRUE(Enabled(c, false, false, false, false)) << "started ragdolled";
}

TEST_F(RagdollTest, OnlyBodiesOfTheRagdollArePinned) {
    CharacterBase* c = Make({"Head", "LeftHand"});
    Step();
    RagdollComponent* module = c->ragdoll.get();
    auto* anchorBody = GameObject::Create("Rope")->AddComponent<Rigidbody>();
    // The offset on the hand's side of the joint. The rope's side is fixed at its own origin,
    // which holds only because the automatic connected anchor is turned off.
    module->anchor = {0, 0.25f, 0};
    module->AttachToBone(HumanBodyBones::LeftHand, anchorBody);
    Rigidbody* hand = module->GetBoneBody(HumanBodyBones::LeftHand);
    ASSERT_NE(hand, nullptr);
    auto* joint = hand->gameObject()->GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), anchorBody);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->anchor(), Vector3(0, 0.25f, 0));
    EXPECT_EQ(joint->connectedAnchor(), Vector3::zero);

    // A body on a bone that is not in the list: no joint.
    module->ragdoll.erase(module->ragdoll.begin());  // the head
    engine::Animator* animator = c->gameObject()->GetComponent<engine::Animator>();
    // The head object still carries its Rigidbody; the lookup returns null because it goes by the
    // ragdoll list, not by what is on the bone.
    EXPECT_EQ(module->GetBoneBody(HumanBodyBones::Head), nullptr);
    module->AttachToBone(HumanBodyBones::Head, anchorBody);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head)->gameObject()->GetComponent<engine::FixedJoint>(),
              nullptr);
    EXPECT_EQ(module->GetBoneBody(HumanBodyBones::Spine), nullptr) << "a bone without a body";
}

}  // namespace
