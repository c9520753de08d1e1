/*
 * Exercises the optional modules of a character on rigs built in code: carrying an object between
 * the hands, going limp as a ragdoll, and switching activity props and tools. The use...Module
 * flags and the child objects are set in Spawn's callback, while the object is still inactive, so
 * the modules find a finished rig when it wakes. One step then lets them complete their setup
 * before a test reads them. Later steps with a chosen length drive the hand fade.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/activity/ActivityObjectSwitcher.h"
#include "characters/activity/HoldObjectsComponent.h"
#include "characters/activity/RagdollComponent.h"
#include "characters/holder/CharacterItemHolder.h"
#include "characters/settings/GameSettings.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/placement/HandIK.h"

namespace {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

// Absorbs float rounding in positions that have passed through a parent's transform.
constexpr float kTolerance = 1e-4f;

// Passing false to SetParent keeps the child's local values, so a new child sits at its parent's
// origin until a test moves it.
GameObject* Child(Transform* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent, false);
    return child;
}

// ---- Held objects --------------------------------------------------------------------------

class HoldObjectsTest : public CharacterFixture {
protected:
    // Builds the rig the module searches: two hand points half a unit to either side at height
    // 1.5, and a HandIK on a child. The module is not given the HandIK; it finds it by itself,
    // which the first test checks.
    void SetUp() override {
        CharacterFixture::SetUp();
        character = Spawn<CharacterBase>("Carrier", {}, [this](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->useHoldObjectsModule = true;
            Transform* body = c->transform();
            auto* points = Child(body, "Points")->AddComponent<HandAttachPoints>();
            points->attachLeft = Child(body, "Left")->transform();
            points->attachLeft->set_localPosition({-0.5f, 1.5f, 0.5f});
            points->attachRight = Child(body, "Right")->transform();
            points->attachRight->set_localPosition({0.5f, 1.5f, 0.5f});
            ik = Child(body, "Model")->AddComponent<HandIK>();
            ik->handPositions = points;
        });
        Step();
        // Read after the step, as the module is looked up on the character and not created here.
        hold = character->holdObjects.get();
    }
    // The left hand's position weight stands for the whole fade in these tests.
    float Weight() const { return ik->leftHandPositionWeight; }

    CharacterBase* character = nullptr;
    HoldObjectsComponent* hold = nullptr;
    HandIK* ik = nullptr;
};

TEST_F(HoldObjectsTest, AHeldObjectSitsBetweenTheHandsAsTheHandsFadeIn) {
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->handIK.get(), ik) << "found once the animator was ready";
    GameObject* box = GameObject::Create("Box");
    // The far starting position shows that holding overwrites the object's own place.
    box->transform()->set_position({9, 9, 9});
    GameObject* other = GameObject::Create("Other");

    hold->HoldObject(box);
    hold->HoldObject(other);
    EXPECT_TRUE(hold->IsHolding());
    EXPECT_EQ(hold->heldObject.get(), box) << "the second object is ignored";
    EXPECT_EQ(box->transform()->parent(), character->transform());
    EXPECT_EQ(other->transform()->parent(), nullptr);
    // The hands are at (-0.5, 1.5, 0.5) and (0.5, 1.5, 0.5), so their midpoint is (0, 1.5, 0.5),
    // and half a unit down gives (0, 1, 0.5).
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), {0, 1, 0.5f}), 0, kTolerance)
        << "midway between the hands, half a unit down";
    EXPECT_TRUE(ik->isActive);
    // After 0.2 seconds the weight must lie strictly between 0 and 1, and after 0.6 seconds it
    // must be exactly 1. A fade of 0.2 seconds or less, or of more than 0.6, breaks the test.
    Step(1, 0.2f);
    EXPECT_GT(Weight(), 0);
    EXPECT_LT(Weight(), 1);
    Step(2, 0.2f);
    EXPECT_FLOAT_EQ(Weight(), 1);
    EXPECT_FLOAT_EQ(ik->rightHandRotationWeight, 1);

    // The box moves along as a child, from (0, 1, 0.5) to (3, 1, 0.5). Releasing clears the parent
    // and has to keep that world position, not the local one.
    character->transform()->set_position({3, 0, 0});
    EXPECT_EQ(hold->ReleaseObject(), box);
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), {3, 1, 0.5f}), 0, kTolerance)
        << "released where it was carried";
    // The hands fade out over the same three steps, and the IK is switched off once the weight has
    // come down to 0.
    Step(3, 0.2f);
    EXPECT_FLOAT_EQ(Weight(), 0);
    EXPECT_FALSE(ik->isActive);
}

TEST_F(HoldObjectsTest, ReleasingNothingStillFadesTheHandsOut) {
    // The weights are raised by hand, without HoldObject, so the release has a fade to run
    // although nothing is held. It returns null, and the IK stays active until the weight is 0.
    ik->isActive = true;
    ik->SetHandWeights(1);
    EXPECT_EQ(hold->ReleaseObject(), nullptr);
    Step(1, 0.2f);
    EXPECT_GT(Weight(), 0);
    EXPECT_TRUE(ik->isActive);
    Step(2, 0.2f);
    EXPECT_FLOAT_EQ(Weight(), 0);
    EXPECT_FALSE(ik->isActive);
}

// ---- Ragdoll -------------------------------------------------------------------------------

class RagdollTest : public CharacterFixture {
protected:
    // A character whose animator finds the named bones under it; `bodies` of them carry rigid
    // bodies. It walks by an agent and a controller and has a capsule.
    CharacterBase* Make(const std::vector<std::string>& bodies, bool startRagdolled = false) {
        // Capturing the arguments by reference works because Spawn runs the callback before it
        // returns.
        return Spawn<CharacterBase>("Ragdoll", {}, [&](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->useRagdollModule = true;
            GameObject* object = c->gameObject();
            object->AddComponent<engine::CharacterController>();
            object->AddComponent<engine::NavMeshAgent>();
            object->AddComponent<engine::CapsuleCollider>();
            // The five bones exist in every rig, whatever is asked for in `bodies`, so a test can
            // query a bone that is present but has no body, such as Spine.
            for (const char* bone : {"Hips", "Spine", "Head", "LeftHand", "RightFoot"}) {
                GameObject* b = Child(c->transform(), bone);
                for (const std::string& withBody : bodies)
                    if (withBody == bone) b->AddComponent<Rigidbody>();
            }
            auto* module = object->AddComponent<RagdollComponent>();
            // Set while the object is inactive, since the module acts on it when the character
            // starts.
            module->startRagdolled = startRagdolled;
            c->ragdoll = module;
        });
    }
    // Compares the components themselves with the expected flags, in the order controller, agent,
    // capsule, animator. One mismatch makes the result false without telling which one it was.
    static bool Enabled(CharacterBase* c, bool controller, bool agent, bool capsule, bool animator) {
        GameObject* o = c->gameObject();
        return o->GetComponent<engine::CharacterController>()->enabled() == controller &&
               o->GetComponent<engine::NavMeshAgent>()->enabled() == agent &&
               o->GetComponent<engine::CapsuleCollider>()->enabled() == capsule &&
               o->GetComponent<engine::Animator>()->enabled() == animator;
    }
};

TEST_F(RagdollTest, BoneBodiesAreCollectedInBoneOrderAndSwitchWithTheAnimator) {
    // The names are passed as Head, Hips, RightFoot, but the list is expected as Hips, Head,
    // RightFoot: the order of the argument plays no part.
    CharacterBase* c = Make({"Head", "Hips", "RightFoot"});
    Step();
    RagdollComponent* module = c->ragdoll.get();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->ragdoll.size(), 3u);
    engine::Animator* animator = c->gameObject()->GetComponent<engine::Animator>();
    EXPECT_EQ(module->ragdoll[0]->transform(), animator->GetBoneTransform(HumanBodyBones::Hips));
    EXPECT_EQ(module->ragdoll[1]->transform(), animator->GetBoneTransform(HumanBodyBones::Head));
    EXPECT_EQ(module->ragdoll[2]->transform(), animator->GetBoneTransform(HumanBodyBones::RightFoot));
    EXPECT_TRUE(module->ragdoll[0]->isKinematic()) << "starts animated";
    EXPECT_TRUE(Enabled(c, true, true, true, true));

    // Going limp switches off what moves or poses the character and makes the bodies
    // non-kinematic. The force and velocity calls below rely on that, as a kinematic body does not
    // respond to forces.
    module->SetRagdolled(true);
    EXPECT_TRUE(Enabled(c, false, false, false, false));
    for (const auto& body : module->ragdoll) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->gameObject()->layer(), GameSettings::instance()->layerRagdoll);
    }
    module->AddRagdollForce({0, 0, 10}, 2);  // an impulse of 2 along the normalised direction
    // The force above points along z, so an x velocity of 1 on every body can come from this call
    // alone.
    module->SetRagdollVelocity({1, 0, 0});
    for (const auto& body : module->ragdoll) EXPECT_NEAR(body->velocity().x, 1, kTolerance);
    // SetRagdolled has already put the bodies on the ragdoll layer, so 3 has to replace that
    // value.
    module->SetRagdollLayer(3);
    EXPECT_EQ(module->ragdoll[2]->gameObject()->layer(), 3);
    module->SetRagdolled(false);
    EXPECT_TRUE(Enabled(c, true, true, true, true));
}

TEST_F(RagdollTest, ARigWithoutBodiesOnlySwitchesTheAnimatorAndMovement) {
    // With no bodies to collect, the list stays empty, yet starting ragdolled still has to switch
    // off the four components.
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
    // Must be set before AttachToBone, which copies it into the joint. The joint then holds (0,
    // 0.25, 0) on the hand and zero, the rope body's own origin, on the other side.
    module->anchor = {0, 0.25f, 0};
    module->AttachToBone(HumanBodyBones::LeftHand, anchorBody);
    Rigidbody* hand = module->GetBoneBody(HumanBodyBones::LeftHand);
    ASSERT_NE(hand, nullptr);
    auto* joint = hand->gameObject()->GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), anchorBody);
    // With automatic configuration on, the engine would work out the connected anchor itself and
    // the zero below would not hold.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->anchor(), Vector3(0, 0.25f, 0));
    EXPECT_EQ(joint->connectedAnchor(), Vector3::zero);

    // A body on a bone that is not in the list: no joint.
    module->ragdoll.erase(module->ragdoll.begin());  // the head
    engine::Animator* animator = c->gameObject()->GetComponent<engine::Animator>();
    // The head bone still carries its Rigidbody; just the list entry is gone. GetBoneBody
    // therefore answers from the list and not from the bone, and AttachToBone adds no joint when
    // it gets null.
    EXPECT_EQ(module->GetBoneBody(HumanBodyBones::Head), nullptr);
    module->AttachToBone(HumanBodyBones::Head, anchorBody);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head)->gameObject()->GetComponent<engine::FixedJoint>(),
              nullptr);
    EXPECT_EQ(module->GetBoneBody(HumanBodyBones::Spine), nullptr) << "a bone without a body";
}

// ---- Activity objects and the item holder ---------------------------------------------------

TEST_F(CharacterFixture, ActivitiesShowAndHideOnlyTheirOwnProps) {
    std::vector<GameObject*> props;
    CharacterBase* c = Spawn<CharacterBase>("Worker", {}, [&props](CharacterBase* w) {
        w->useCurrencyInventoryModule = false;
        w->useActivitiesModule = true;
        for (const char* id : {"fishing", "digging", "fishing"}) {
            GameObject* holder = Child(w->transform(), std::string("Prop-") + id);
            auto* prop = holder->AddComponent<ActivityObject>();
            prop->id = id;
            prop->activityObject = Child(holder->transform(), "Model");
            props.push_back(prop->activityObject.get());
        }
    });
    Step();
    ASSERT_EQ(c->activities->activityObjects.size(), 3u);
    for (GameObject* prop : props) EXPECT_FALSE(prop->activeSelf()) << "props start hidden";
    // Props 0 and 2 are shown, then prop 1, and the last call hides 0 and 2 again, which leaves
    // prop 1 as the one visible.
    c->activities->ActivateActivity("fishing");
    c->activities->ActivateActivity("digging");
    c->activities->DeactivateActivity("fishing");
    EXPECT_FALSE(props[0]->activeSelf());
    EXPECT_TRUE(props[1]->activeSelf());
    EXPECT_FALSE(props[2]->activeSelf());
    c->activities->ActivateActivity("Fishing");  // ids compare exactly
    EXPECT_FALSE(props[0]->activeSelf());
}

TEST_F(CharacterFixture, TheItemHolderShowsAtMostTheNamedTool) {
    GameObject* host = GameObject::Create("Holder");
    host->SetActive(false);
    auto* holder = host->AddComponent<CharacterItemHolder>();
    std::vector<GameObject*> tools;
    for (const char* name : {"Axe", "Net", "Shovel"}) {
        tools.push_back(Child(host->transform(), name));
        holder->holdItem.emplace_back(tools.back());
    }
    // Waking comes after the list is filled, so the holder has these three tools to hide.
    host->SetActive(true);
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf()) << "hidden when it wakes";
    holder->ShowItem("Net");
    EXPECT_EQ(std::vector<bool>({tools[0]->activeSelf(), tools[1]->activeSelf(), tools[2]->activeSelf()}),
              (std::vector<bool>{false, true, false}));
    holder->ShowItem("Pickaxe");
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf());
    holder->ShowItem("Axe");
    holder->HideAllItems();
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf());
}

}  // namespace
