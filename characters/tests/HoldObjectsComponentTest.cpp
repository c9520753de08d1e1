/*
 * Checks how a character carries one object between its hands and blends hand IK weights in and
 * out. SetUp spawns a carrier with two attach points and a HandIK on a child, then steps a frame
 * so the hold component can find that HandIK. The tests call HoldObject and ReleaseObject, which
 * move the object at once, while the weights change only over the frames stepped afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "CharacterModulesFixture.h"
#include "characters/activity/HoldObjectsComponent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/placement/HandIK.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class HoldObjectsTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // The callback sets the module flags and builds the child hierarchy as part of spawning;
        // the component is read from the character only after the frame below.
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
        hold = character->holdObjects.get();
    }
    // The left hand's position weight stands in for the whole blend; the right hand's rotation
    // weight is compared once, at full strength.
    float Weight() const { return ik->leftHandPositionWeight; }

    CharacterBase* character = nullptr;
    HoldObjectsComponent* hold = nullptr;
    HandIK* ik = nullptr;
};

TEST_F(HoldObjectsTest, AHeldObjectSitsBetweenTheHandsAsTheHandsFadeIn) {
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->handIK.get(), ik) << "found once the animator was ready";
    GameObject* box = GameObject::Create("Box");
    // Placed far from the character so that the later position check can pass only if holding
    // really moved the box.
    box->transform()->set_position({9, 9, 9});
    GameObject* other = GameObject::Create("Other");

    hold->HoldObject(box);
    hold->HoldObject(other);
    EXPECT_TRUE(hold->IsHolding());
    EXPECT_EQ(hold->heldObject.get(), box) << "the second object is ignored";
    EXPECT_EQ(box->transform()->parent(), character->transform());
    EXPECT_EQ(other->transform()->parent(), nullptr);
    // The hands are at (-0.5, 1.5, 0.5) and (0.5, 1.5, 0.5), so their midpoint is (0, 1.5, 0.5);
    // lowering it by 0.5 gives (0, 1, 0.5).
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), {0, 1, 0.5f}), 0, kTolerance)
        << "midway between the hands, half a unit down";
    EXPECT_TRUE(ik->isActive);
    // After 0.2 s the fade is under way, and after 0.6 s in total it must have stopped at exactly
    // 1, so the weight is clamped.
    Step(1, 0.2f);
    EXPECT_GT(Weight(), 0);
    EXPECT_LT(Weight(), 1);
    Step(2, 0.2f);
    EXPECT_FLOAT_EQ(Weight(), 1);
    EXPECT_FLOAT_EQ(ik->rightHandRotationWeight, 1);

    // The box is a child, so it moves 3 along x with the carrier, and detaching must keep that
    // world position.
    character->transform()->set_position({3, 0, 0});
    EXPECT_EQ(hold->ReleaseObject(), box);
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), {3, 1, 0.5f}), 0, kTolerance)
        << "released where it was carried";
    Step(3, 0.2f);
    EXPECT_FLOAT_EQ(Weight(), 0);
    EXPECT_FALSE(ik->isActive);
}

TEST_F(HoldObjectsTest, ReleasingNothingStillFadesTheHandsOut) {
    // Puts the hands at full weight without any held object, so the fade has to start from
    // ReleaseObject itself although it returns null. The IK stays active during the fade and turns
    // off only once the weight is 0.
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

}  // namespace
