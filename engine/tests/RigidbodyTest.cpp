// Rigid bodies: falling under gravity onto a floor, force modes, axis constraints, kinematic moves,
// sleeping, and fixed joints keeping a relative pose.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsOntoAFloorAndRestsThere) {
    GameObject* floor = At("floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject* ball = At("ball", {0, 5, 0});
    Sphere(ball, 0.5f);
    Rigidbody* body = Body(ball, false);
    Fixed(1);
    // One step gives velocity -0.1962, and the position moves by that new velocity: 5 - 0.1962 *
    // 0.02 = 4.996076. Moving by the old velocity would leave the ball at exactly 5.
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-5f);  // semi-implicit: velocity first
    EXPECT_NEAR(ball->transform()->position().y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-5f);
    float lowest = 5;
    // Falling 4.5 units takes about 0.96 s, or 48 steps, so 150 steps leave two seconds to settle.
    for (int i = 0; i < 150; ++i) {
        Fixed();
        // The lowest point is kept because a ball that sank into the floor and was pushed out
        // again would still pass the check on its final height.
        lowest = std::min(lowest, ball->transform()->position().y);
    }
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 1e-4f);
    EXPECT_GE(lowest, 0.5f - 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);

    // Walking off the edge, it falls again.
    ball->transform()->set_position({20, 0.5f, 0});
    // The floor ends at x 5. Ten steps of free fall drop the ball by about 0.216, to y 0.284,
    // provided a resting body takes up falling again after its transform is set.
    Fixed(10);
    EXPECT_LT(ball->transform()->position().y, 0.4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    Physics::set_gravity(Vector3::zero);
    struct Case {
        ForceMode mode;
        // Force and Acceleration wait for the step and then give 0.1 and 0.2, as the second
        // ignores the mass. Impulse and VelocityChange act inside AddForce and give 5 and 10.
        float expectedAtOnce, expectedAfterStep;
    };
    // Force 10 on mass 2 over a 0.02 s step.
    const Case cases[] = {
        {ForceMode::Force, 0, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 0, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = At("b", Vector3::zero);
        Rigidbody* b = Body(go, false);
        b->set_mass(2);
        b->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(b->velocity().x, c.expectedAtOnce, 1e-5f);
        Fixed();
        EXPECT_NEAR(b->velocity().x, c.expectedAfterStep, 1e-5f);
        Fixed();  // continuous forces last one step only
        EXPECT_NEAR(b->velocity().x, c.expectedAfterStep, 1e-5f);
        // The body goes before the next case, so each mode is measured without the earlier bodies
        // at the same spot.
        Object::DestroyImmediate(go);
    }
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes) {
    GameObject* go = At("b", {0, 10, 0});
    Rigidbody* b = Body(go, false);
    b->set_constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX);
    b->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    b->AddTorque({2, 2, 0}, ForceMode::VelocityChange);
    // Ten steps make 0.2 s, so 1 unit per second along the free x axis gives x = 0.2. Gravity is
    // not zeroed here, so the frozen y axis has to resist both it and the upward push.
    Fixed(10);
    EXPECT_NEAR(go->transform()->position().y, 10.0f, 1e-6f);
    EXPECT_NEAR(go->transform()->position().x, 0.2f, 1e-4f);
    EXPECT_EQ(b->angularVelocity().x, 0.0f);
    EXPECT_GT(b->angularVelocity().y, 1.9f);

    // The body is still moving and turning at this point, so freezing has to stop the motion it
    // already has as well as the new impulses. Hence the exact comparisons below.
    b->set_constraints(RigidbodyConstraints::FreezeAll);
    const Vector3 at = go->transform()->position();
    const Quaternion turned = go->transform()->rotation();
    b->AddForce({0, 50, 50}, ForceMode::Impulse);
    b->AddTorque({5, 5, 5}, ForceMode::Impulse);
    Fixed(10);
    EXPECT_EQ(go->transform()->position(), at);
    EXPECT_EQ(go->transform()->rotation(), turned);
}

TEST_F(RigidbodyTest, KinematicBodiesMoveWhenToldAndSleepingOnesWait) {
    GameObject* go = At("k", Vector3::zero);
    Rigidbody* k = Body(go, true);
    Fixed(5);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);  // no gravity
    k->MovePosition({1, 0, 0});
    EXPECT_EQ(go->transform()->position(), Vector3::zero);  // at the next step
    Fixed();
    EXPECT_EQ(go->transform()->position(), Vector3(1, 0, 0));
    // Velocity is derived from the move: 1 unit in a 0.02 s step is 50 units per second.
    EXPECT_NEAR(k->velocity().x, 50.0f, 1e-3f);

    GameObject* s = At("s", {0, 10, 0});
    Rigidbody* sleeper = Body(s, false);
    sleeper->Sleep();
    Fixed(5);
    EXPECT_TRUE(sleeper->IsSleeping());
    // Exact equality holds because a sleeping body takes no gravity at all; after WakeUp a single
    // step is enough to lower it.
    EXPECT_EQ(s->transform()->position().y, 10.0f);
    sleeper->WakeUp();
    Fixed();
    EXPECT_LT(s->transform()->position().y, 10.0f);
}

TEST_F(RigidbodyTest, FixedJointKeepsTheRelativePose) {
    Physics::set_gravity(Vector3::zero);
    GameObject* carrier = At("carrier", Vector3::zero);
    Rigidbody* c = Body(carrier, true);
    GameObject* load = At("load", {0, 2, 0});
    Body(load, false);
    auto* joint = load->AddComponent<FixedJoint>();
    joint->set_connectedBody(c);
    Fixed();
    c->MovePosition({5, 0, 0});
    c->MoveRotation(Quaternion::Euler(0, 0, 90));
    Fixed();
    // The offset (0, 2) becomes (-2, 0) after the turn, and the carrier stands at (5, 0), which
    // gives (3, 0). Both moves of the carrier and the load's answer fall into the same step.
    EXPECT_EQ(load->transform()->position(), Vector3(3, 0, 0));  // (0, 2) turned a quarter about Z
    EXPECT_EQ(load->transform()->rotation(), Quaternion::Euler(0, 0, 90));

    // Pinned anchor: the load's origin goes to the carrier's origin.
    joint->set_autoConfigureConnectedAnchor(false);
    joint->set_connectedAnchor(Vector3::zero);
    Fixed();
    EXPECT_EQ(load->transform()->position(), Vector3(5, 0, 0));

    joint->set_autoConfigureConnectedAnchor(true);
    joint->set_connectedBody(nullptr);  // held where it is, in the world
    // Without the joint, three steps at this speed would carry the load 0.06 along x.
    load->GetComponent<Rigidbody>()->set_velocity({1, 0, 0});
    Fixed(3);
    EXPECT_EQ(load->transform()->position(), Vector3(5, 0, 0));
}

}  // namespace
}  // namespace physics_test
