/*
 * Checks a helper that samples a transform once per frame and derives its linear velocity and
 * turning rates, both raw and smoothed. A test moves the body, steps one frame of fixed length and
 * then samples, in that order, since a reading is the change since the previous sample divided by
 * the frame time. The signed angle function is tested on its own with fixed vectors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "VectorExpect.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "foundation/util/OrientationFrame.h"
#include "foundation/util/PointPath.h"
#include "foundation/util/TransformSnapshotRegistry.h"

namespace {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kOrientationFrameTolerance = 1e-4f;

class OrientationFrameTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        body = GameObject::Create("Body")->transform();
        // The position is away from the origin, so a first reading based on the distance from zero
        // would show up as a wrong velocity.
        body->set_position({1, 2, 3});
        body->set_rotation(Quaternion::Euler(0, 90, 0));
    }
    Transform* body = nullptr;
};

TEST_F(OrientationFrameTest, AStandingObjectFirstReadsOneUnitForward) {
    OrientationFrame frame(body, 2);
    Step(1, kFrame);
    // Nothing has moved, yet the first sample reads one unit along forward. With the frame of 0.25
    // s that follows from k = 0.5, the raw velocity is 4 and the smoothed one goes half way from
    // 0, to 2.
    frame.Sample();
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::right / kFrame, kOrientationFrameTolerance);  // forward is +x at a yaw of 90
    // k = frame time × smoothing = 0.5.
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::right / kFrame * 0.5f, kOrientationFrameTolerance);
    Step(1, kFrame);
    frame.Sample();
    // The second sample sees no movement. The raw value drops to 0 at once, while the smoothed one
    // halves from 2 to 1, a quarter of the first reading.
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::zero, kOrientationFrameTolerance);
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::right / kFrame * 0.25f, kOrientationFrameTolerance);
    frame.Reset();
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::zero, kOrientationFrameTolerance);
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::zero, kOrientationFrameTolerance);
}

TEST_F(OrientationFrameTest, TurningRightAndPitchingDownReadNegative) {
    OrientationFrame frame(body, 100);  // k clamps to 1: the smoothed rates equal the raw ones
    Step(1, kFrame);
    // This first sample records the starting orientation, so that the next one measures just the
    // turn made in between.
    frame.Sample();
    body->Rotate(Vector3::up, 10, engine::Space::World);
    Step(1, kFrame);
    frame.Sample();
    // Rates are in radians per second: 10 degrees in 0.25 s read as about -0.698.
    EXPECT_NEAR(frame.rawAngularRate.y, -10 * Mathf::Deg2Rad / kFrame, kOrientationFrameTolerance);
    EXPECT_NEAR(frame.rawAngularRate.x, 0, kOrientationFrameTolerance);
    EXPECT_NEAR(frame.AngularRate.y, frame.rawAngularRate.y, kOrientationFrameTolerance);

    // The turn is about the body's own right axis, so it is pure pitch even though the body is
    // already yawed by 100 degrees.
    body->Rotate(Vector3::right, 20, engine::Space::Self);  // nose down
    Step(1, kFrame);
    frame.Sample();
    EXPECT_NEAR(frame.rawAngularRate.x, -20 * Mathf::Deg2Rad / kFrame, kOrientationFrameTolerance);
    // The earlier yaw no longer shows, because the rate covers the last frame and not the whole
    // turn since the start.
    EXPECT_NEAR(frame.rawAngularRate.y, 0, kOrientationFrameTolerance);
}

TEST(OrientationFrame, SignedAngleAboutAnAxis) {
    const float quarter = Mathf::PI / 2;
    // Right turns towards up × right = back, away from forward.
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::forward, Vector3::right, Vector3::up), -quarter,
                kOrientationFrameTolerance);
    // The first argument flips the sign: the same vectors give a positive quarter turn.
    EXPECT_NEAR(OrientationFrame::SignedAngle(true, Vector3::forward, Vector3::right, Vector3::up), quarter,
                kOrientationFrameTolerance);
    // Starting from back, right lies on the other side, so the sign changes without the flag.
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::back, Vector3::right, Vector3::up), quarter,
                kOrientationFrameTolerance);
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::forward, Vector3::forward, Vector3::up), 0,
                kOrientationFrameTolerance);
}

}  // namespace
