// Character controller: standing on the ground (a collider, or the walkable area where there is
// none), sliding along walls instead of passing through them, and climbing low steps only.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class ControllerTest : public PhysicsFixture {
protected:
    // A controller of radius 0.5 and height 2 whose feet are at `feet`.
    CharacterController* Walker(Vector3 feet) {
        GameObject* go = At("walker", feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->set_center({0, 1, 0});
        return cc;
    }
    static float Feet(const CharacterController* cc) { return cc->transform()->position().y; }
    // Frames of 1/50 s (one fixed step each) moving at `speed`.
    static void Walk(CharacterController* cc, Vector3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Fixed();
            cc->SimpleMove(speed);
        }
    }
};

TEST_F(ControllerTest, FallsOntoABoxAndStaysGrounded) {
    GameObject* floor = At("floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    CharacterController* cc = Walker({0, 3, 0});
    Walk(cc, Vector3::zero, 1);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->velocity().y, 0.0f);
    Walk(cc, Vector3::zero, 60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc), 0.0f, 3e-3f);
    Walk(cc, {2, 0, 0}, 50);  // one second across the floor
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc), 0.0f, 3e-3f);
    EXPECT_NEAR(cc->transform()->position().x, 2.0f, 0.01f);
    EXPECT_NEAR(cc->velocity().x, 2.0f, 0.01f);
}

TEST_F(ControllerTest, SlidesAlongAWallAndNeverPassesThroughIt) {
    GameObject* floor = At("floor", {0, -0.5f, 0});
    Box(floor, {40, 1, 40});
    GameObject* wall = At("wall", {2, 1, 0});
    Box(wall, {1, 2, 40});  // its near face is at x = 1.5
    CharacterController* cc = Walker({0, 0, 0});
    Walk(cc, Vector3::zero, 5);
    Walk(cc, {3, 0, 3}, 50);
    const Vector3 p = cc->transform()->position();
    EXPECT_LE(p.x, 1.0f + 1e-3f);
    EXPECT_GT(p.x, 0.95f);
    EXPECT_NEAR(p.z, 3.0f, 0.05f);  // the sideways part of the motion is kept
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    // One big step straight at it stops at its face too.
    cc->Move({10, 0, 0});
    EXPECT_LE(cc->transform()->position().x, 1.0f + 1e-3f);
    // A sphere in the way blocks as well.
    GameObject* ball = At("ball", {-3, 1, 3});
    Sphere(ball, 1.0f);
    cc->Move({-6, 0, 0});
    EXPECT_GT(cc->transform()->position().x, -3.0f + 1.5f - 0.05f);
}

TEST_F(ControllerTest, ClimbsStepsBelowTheStepOffsetOnly) {
    GameObject* floor = At("floor", {0, -0.5f, 0});
    Box(floor, {40, 1, 40});
    GameObject* low = At("low", {3, 0.1f, 0});
    Box(low, {2, 0.2f, 10});
    GameObject* high = At("high", {3, 0.25f, 20});
    Box(high, {2, 0.5f, 10});
    CharacterController* lowWalker = Walker({0, 0, 0});
    Walk(lowWalker, {2, 0, 0}, 75);
    EXPECT_NEAR(Feet(lowWalker), 0.2f, 3e-3f);
    EXPECT_GT(lowWalker->transform()->position().x, 2.5f);

    CharacterController* highWalker = Walker({0, 0, 20});
    Walk(highWalker, {2, 0, 0}, 75);
    EXPECT_NEAR(Feet(highWalker), 0.0f, 3e-3f);
    EXPECT_LE(highWalker->transform()->position().x, 1.5f + 1e-3f);
}

TEST_F(ControllerTest, TheWalkableAreaIsTheFloorWhereNoColliderIs) {
    NavMesh::SetWalkablePlane({0, 2, 0}, {10, 10});
    CharacterController* cc = Walker({0, 4, 0});
    Walk(cc, Vector3::zero, 60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc), 2.0f, 3e-3f);
    Walk(cc, {5, 0, 0}, 100);  // off the area's edge at x = 5 after a second, then a second falling
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(Feet(cc), 1.0f);
}

TEST_F(ControllerTest, ADisabledControllerDoesNotMove) {
    CharacterController* cc = Walker({0, 0, 0});
    cc->set_enabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform()->position(), Vector3::zero);
    EXPECT_TRUE(capture_.Contains(LogType::Warning, "inactive controller"));
}

}  // namespace
}  // namespace physics_test
