/*
 * Drives a follow camera through simulated frames and checks its position, aim, field of view and
 * shake. The fixture builds a target and a rig that has already snapped onto it, so a test changes
 * fields or the target and then steps the engine to let the rig react. Following, shaking and
 * field of view run on different clocks, which the tests separate by setting the time scale to 0.
 * Some tests also write the rig's shake fields directly to end a shake without stepping. A frame
 * of kFrame lasts a quarter of a second, and the expected shake values rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SteppedEngineFixture.h"
#include "VectorExpect.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/camera/FollowCamera.h"

namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using AxisSpace = FollowCamera::AxisSpace;

constexpr float kFollowCameraTolerance = 1e-4f;

class FollowCameraTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        target = GameObject::Create("Hero")->transform();
        target->set_position({0, 0, 0});
        GameObject* go = GameObject::Create("Rig");
        // The rig stays inactive until its target and offsets are set, so that its start-up code
        // finds them. Activating it earlier could start it without a target.
        go->SetActive(false);
        camera = go->AddComponent<Camera>();
        rig = go->AddComponent<FollowCamera>();
        rig->target = target;
        rig->offset = {0, 5, -10};
        rig->lookOffset = {0, 1, 0};
        go->SetActive(true);
        Step(1, kFrame);  // Start snaps onto the target
    }
    // The smoothed position leaves the shake out, so the difference is the shake alone, even while
    // the rig is still travelling.
    Vector3 ShakeOffset() const { return rig->transform()->position() - rig->smoothedPosition; }

    Transform* target = nullptr;
    Camera* camera = nullptr;
    FollowCamera* rig = nullptr;
};

TEST_F(FollowCameraTest, StartsOnItsDesiredPoseLookingAtTheTarget) {
    EXPECT_EQ(FollowCamera::instance(), rig);
    EXPECT_EQ(rig->GetCamera(), camera);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(0, 5, -10), kFollowCameraTolerance);
    // The aim point is the target plus lookOffset, so the rig looks from (0, 5, -10) to (0, 1, 0),
    // not at the target's origin.
    EXPECT_VEC3_NEAR(rig->transform()->forward(), (Vector3(0, 1, 0) - Vector3(0, 5, -10)).normalized(), kFollowCameraTolerance);
    EXPECT_EQ(camera->fieldOfView(), 60.0f);
    // The rig takes its goal from the camera at start; otherwise the view would begin to ease away
    // from 60 unasked.
    EXPECT_EQ(rig->targetFieldOfView, 60.0f);
}

TEST_F(FollowCameraTest, ShakePrioritiesDecideWhichShakeRuns) {
    rig->ShakeBySize(ShakeSize::LARGE);
    rig->ShakeBySize(ShakeSize::SMALL);  // weaker: ignored
    EXPECT_EQ(rig->shakePriority, 3.0f);
    EXPECT_EQ(rig->shakeDuration, 0.8f);
    EXPECT_EQ(rig->shakeAmplitude, 0.3f);

    // Clearing the remaining time ends the LARGE shake, after which even SMALL is accepted.
    // Priority counts only against a shake that is still running.
    rig->shakeRemaining = 0;
    rig->ShakeBySize(ShakeSize::SMALL);
    rig->ShakeBySize(ShakeSize::LARGE);  // stronger: replaces
    EXPECT_EQ(rig->shakePriority, 3.0f);
    EXPECT_EQ(rig->shakeRemaining, 0.8f);

    rig->ShakeBySize(ShakeSize::MEDIUM);  // weaker than the running LARGE
    EXPECT_EQ(rig->shakePriority, 3.0f);
    rig->shakeRemaining = 0;
    rig->ShakeBySize(ShakeSize::MEDIUM);
    Step(1, kFrame);
    // One frame takes 0.25 from 0.65 and leaves 0.4, which lets the restart below show as a jump
    // back to 0.65.
    EXPECT_EQ(rig->shakeRemaining, 0.65f - kFrame);
    rig->ShakeBySize(ShakeSize::MEDIUM);  // equal priority restarts
    EXPECT_EQ(rig->shakeRemaining, 0.65f);
    EXPECT_EQ(rig->shakeFrequency, 40.0f);

    // Given parameters follow the same rule.
    rig->Shake(3, 10, 1, 2.5f);
    // The first argument is the duration and the last the priority: 2.5 beats the running MEDIUM,
    // then 2 loses to 2.5 and the duration stays 3.
    EXPECT_EQ(rig->shakeDuration, 3.0f);
    rig->Shake(1, 10, 1, 2);
    EXPECT_EQ(rig->shakeDuration, 3.0f);
}

TEST_F(FollowCameraTest, ShakeMovesTheRigAlongAFadingWaveWithoutTurningIt) {
    const Quaternion still = rig->transform()->rotation();
    rig->ShakeBySize(ShakeSize::NUKE);
    Step(1, kFrame);
    // remaining 0.75 of 1 s: s = sin(t × 35) × 0.45 × 0.75 on every axis.
    const float s = std::sin(Time::time() * 35) * 0.45f * 0.75f;
    EXPECT_VEC3_NEAR(ShakeOffset(), Vector3(s, s, s), kFollowCameraTolerance);
    // The shake is added to the position after the aim is settled, so the rotation must match
    // exactly, without a tolerance.
    EXPECT_EQ(rig->transform()->rotation(), still);
    Step(3, kFrame);  // the full second
    EXPECT_EQ(rig->shakeRemaining, 0.0f);
    // At zero remaining time the offset must be exactly zero, or the rig would keep a small
    // displacement after the shake.
    EXPECT_EQ(ShakeOffset(), Vector3::zero);
    EXPECT_EQ(rig->transform()->position().x, rig->smoothedPosition.x);
    rig->ShakeBySize(ShakeSize::SMALL);  // any size again
    EXPECT_EQ(rig->shakePriority, 1.0f);
}

TEST_F(FollowCameraTest, ALongShakeStartsItsEnvelopeBelowOne) {
    rig->Shake(2, 1, 1, 1);
    // The step leaves 2 - 0.25 = 1.75 s, which is cut to 1, while the envelope still divides by
    // the full duration of 2.
    Step(1, kFrame);
    // Remaining clamps to 1 s after the first step: the envelope reads 1 / 2 there.
    EXPECT_EQ(rig->shakeRemaining, 1.0f);
    const float s = std::sin(Time::time()) * 1.0f * 0.5f;
    EXPECT_VEC3_NEAR(ShakeOffset(), Vector3(s, s, s), kFollowCameraTolerance);
}

TEST_F(FollowCameraTest, WhilePausedItFollowsAndShakesOnUnscaledTime) {
    rig->speed = 0.05f;
    rig->lookSpeed = 100;
    rig->SetFieldOfView(40);
    rig->ShakeBySize(ShakeSize::MEDIUM);
    // Scaled time stops here but frames still pass, so whatever moves from now on must be using
    // unscaled time.
    Time::set_timeScale(0);
    const float frozenTime = Time::time();
    target->set_position({10, 0, 0});
    Step(1, kFrame);
    const Vector3 firstOffset = ShakeOffset();
    Step(1, kFrame);
    EXPECT_EQ(Time::time(), frozenTime);
    // Same phase, smaller envelope: 0.15 of 0.65 left against 0.4.
    EXPECT_NEAR(ShakeOffset().x, firstOffset.x * 0.15f / 0.4f, kFollowCameraTolerance);
    // The change to 40 was requested before the pause, but it eases on scaled time and so makes no
    // progress.
    EXPECT_EQ(camera->fieldOfView(), 60.0f);
    // The shake has 0.15 s left and ends in the first of these frames; the others let the rig
    // settle on the moved target.
    Step(8, kFrame);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(10, 5, -10), kFollowCameraTolerance);
    EXPECT_VEC3_NEAR(rig->transform()->forward(), (Vector3(10, 1, 0) - Vector3(10, 5, -10)).normalized(), kFollowCameraTolerance);
    EXPECT_EQ(camera->fieldOfView(), 60.0f);
    // The time scale is global state, so it is put back. The checks above are EXPECTs, which do
    // not leave the test on failure, so this line is still reached.
    Time::set_timeScale(1);
}

TEST_F(FollowCameraTest, FieldOfViewEasesOnScaledTimeUntilSnapped) {
    rig->SetFieldOfView(40);
    Step(1, 0.1f);  // rate 5 per second: half way in 0.1 s
    EXPECT_NEAR(camera->fieldOfView(), 50, kFollowCameraTolerance);
    rig->SetFieldOfView(40, 10);  // a new speed: the whole way in 0.1 s
    EXPECT_EQ(rig->fieldOfViewChangeSpeed, 10.0f);
    // Without a speed argument the last one, 10, is kept: 10 × 0.05 s = 0.5, half way from 50 to
    // 20, which is 35.
    rig->SetFieldOfView(20);
    Step(1, 0.05f);
    EXPECT_NEAR(camera->fieldOfView(), 35, kFollowCameraTolerance);
    rig->SnapTo(target);  // the current value becomes the target
    Step(4, kFrame);
    EXPECT_NEAR(camera->fieldOfView(), 35, kFollowCameraTolerance);
}

TEST_F(FollowCameraTest, LocalAxesTurnWithTheTarget) {
    target->set_rotation(Quaternion::Euler(0, 0, 90));  // tilted a quarter turn about its forward axis
    FollowCamera::VectorSpace space{AxisSpace::Global, AxisSpace::Local};
    // The second space governs the y part: the offset's 2 units of height follow the tilted up
    // axis, which now points along -x.
    EXPECT_VEC3_NEAR(space.Apply(target, {0, 2, 0}), target->up() * 2, kFollowCameraTolerance);
    EXPECT_VEC3_NEAR(target->up(), Vector3(-1, 0, 0), kFollowCameraTolerance);
    EXPECT_VEC3_NEAR(target->position(), Vector3::zero, kFollowCameraTolerance);

    target->set_rotation(Quaternion::Euler(0, 90, 0));
    target->set_position({1, 1, 1});
    // The first space governs x and z together, while y stays on the world axis. The result
    // includes the target's position, here (1, 1, 1).
    FollowCamera::VectorSpace local{AxisSpace::Local, AxisSpace::Global};
    // Right is -z and forward +x after a quarter turn to the right.
    EXPECT_VEC3_NEAR(local.Apply(target, {1, 3, 2}), Vector3(1 + 2, 1 + 3, 1 - 1), kFollowCameraTolerance);
    FollowCamera::VectorSpace world;
    EXPECT_VEC3_NEAR(world.Apply(target, {1, 3, 2}), Vector3(2, 4, 3), kFollowCameraTolerance);
}

TEST_F(FollowCameraTest, TheGroundSphereLiftsTheDesiredPosition) {
    GameObject* ground = GameObject::Create("Ground");
    ground->set_layer(9);
    ground->AddComponent<BoxCollider>()->set_size({100, 1, 100});
    ground->transform()->set_position({0, -0.5f, 0});  // its top at y = 0
    rig->offset = {0, -0.2f, -10};
    rig->raycastLayer = 9;
    rig->raycastRadius = 0.5f;
    EXPECT_VEC3_NEAR(rig->GetDesiredPosition(), Vector3(0, -0.2f, -10), kFollowCameraTolerance);  // not asked to test
    rig->useRaycast = true;
    // The sphere has to rest on the ground, so the height becomes the ground's top plus the
    // radius: 0 + 0.5. x and z are untouched.
    EXPECT_VEC3_NEAR(rig->GetDesiredPosition(), Vector3(0, 0.5f, -10), kFollowCameraTolerance);
    rig->offset = {0, 3, -10};  // clear of the ground
    EXPECT_VEC3_NEAR(rig->GetDesiredPosition(), Vector3(0, 3, -10), kFollowCameraTolerance);
    // The value is a layer number like the one given to set_layer, not a bit mask.
    rig->raycastLayer = 4;  // another layer: no ground there
    rig->offset = {0, -0.2f, -10};
    EXPECT_VEC3_NEAR(rig->GetDesiredPosition(), Vector3(0, -0.2f, -10), kFollowCameraTolerance);
}

TEST_F(FollowCameraTest, WithoutATargetNothingMoves) {
    rig->target = nullptr;
    rig->transform()->set_position({7, 7, 7});
    Step(3, kFrame);
    // Snapping to null must leave the rig where it is, just as stepping without a target does.
    rig->SnapTo(nullptr);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(7, 7, 7), kFollowCameraTolerance);
}

TEST_F(FollowCameraTest, FixedStepRefreshesOnlyInThePhysicsStep) {
    rig->useFixedStep = true;
    rig->speed = 0.01f;
    target->set_position({0, 0, 20});
    Time::set_timeScale(0);  // no physics steps run
    Step(2, kFrame);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(0, 5, -10), kFollowCameraTolerance);
    Time::set_timeScale(1);
    // Scaled time runs again, so this frame contains physics steps and the rig reaches z = 20 - 10
    // = 10.
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(0, 5, 10), kFollowCameraTolerance);

    rig->useFixedStep = false;
    // Following is back in the frame update, so the freeze alone holds the rig; otherwise it would
    // head for z = 30.
    rig->freezePosition = true;
    target->set_position({0, 0, 40});
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(rig->transform()->position(), Vector3(0, 5, 10), kFollowCameraTolerance);
}

}  // namespace
