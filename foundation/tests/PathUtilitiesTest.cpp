/*
 * Drives movement along a point path, restoring of saved transforms and sampling of a body's
 * motion through an engine advanced in fixed frames. Twelve steps of kFrame make 3 s, so one frame
 * is 0.25 s and the step counts below are travel times divided by that. The fixtures build small
 * scenes once the base SetUp has run, and the tests then call a utility, step, and read the
 * transforms back. Two orders matter: a snapshot needs a step before its object is moved, and an
 * OrientationFrame is sampled by hand after each step.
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
using engine::LogType;
using engine::Mathf;
using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::testing::LogCapture;

constexpr float kTolerance = 1e-4f;

// A path stores transforms rather than coordinates, so each point gets its own game object that a
// test can later move or destroy.
Transform* PointAt(Vector3 position) {
    Transform* t = GameObject::Create("Point")->transform();
    t->set_position(position);
    return t;
}

class PointPathTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        path = GameObject::Create("Path")->AddComponent<PointPath>();
        // An L of two legs, 10 units along +x and then 10 along +z. Distances below 10 fall on the
        // first leg and the total is 20.
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10)})
            path->points.push_back(PointAt(p));
        mover = GameObject::Create("Mover")->transform();
    }
    PointPath* path = nullptr;
    Transform* mover = nullptr;
};

TEST_F(PointPathTest, SamplesByDistanceClampedToThePath) {
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    struct Case {
        float distance;
        Vector3 position;
        Vector3 direction;
    };
    // Distance 15 uses up the first leg and lands 5 into the second, at (10, 0, 5). -3 clamps to
    // the start and 25 to the end, and both still report the direction of the leg they land on.
    // Exactly 10 is the shared corner and counts as the end of the first leg, so its direction is
    // still +x.
    for (const Case& c : {Case{15, {10, 0, 5}, Vector3::forward}, Case{-3, {0, 0, 0}, Vector3::right},
                          Case{5, {5, 0, 0}, Vector3::right}, Case{10, {10, 0, 0}, Vector3::right},
                          Case{25, {10, 0, 10}, Vector3::forward}, Case{20, {10, 0, 10}, Vector3::forward}}) {
        const PointPath::PathSample sample = path->Sample(c.distance);
        EXPECT_VEC3_NEAR(sample.position, c.position);
        EXPECT_VEC3_NEAR(sample.direction, c.direction);
        EXPECT_VEC3_NEAR(path->PositionAt(c.distance), c.position);
    }
}

TEST_F(PointPathTest, LengthIsMeasuredOnce) {
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    // The second leg is now 30 long and the points span 40 units, yet Length keeps returning the
    // 20 stored in cachedLength by the first call. Code that moves points afterwards can't rely on
    // Length to notice.
    path->points.back()->set_position({10, 0, 30});
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    EXPECT_FLOAT_EQ(path->cachedLength, 20.0f);
    // Sampling still walks the points where they are now, up to the first length.
    EXPECT_VEC3_NEAR(path->PositionAt(20), Vector3(10, 0, 10));
}

TEST_F(PointPathTest, ShortOrBrokenPathsDoNotFail) {
    PointPath* single = GameObject::Create("Single")->AddComponent<PointPath>();
    single->points.push_back(PointAt({3, 0, 0}));
    // One point gives no segment: the length is 0, and a sample at any distance beyond it clamps
    // to that point with a zero direction.
    EXPECT_EQ(single->Length(), 0.0f);
    EXPECT_VEC3_NEAR(single->Sample(1).position, Vector3(3, 0, 0));
    EXPECT_VEC3_NEAR(single->Sample(1).direction, Vector3::zero);

    PointPath* empty = GameObject::Create("Empty")->AddComponent<PointPath>();
    EXPECT_EQ(empty->Length(), 0.0f);
    // With no points at all, sampling falls back to the origin instead of reading a missing
    // element.
    EXPECT_VEC3_NEAR(empty->Sample(1).position, Vector3::zero);

    // A repeated point is a segment without direction; a destroyed point is left out.
    PointPath* repeated = GameObject::Create("Repeated")->AddComponent<PointPath>();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 4)})
        repeated->points.push_back(PointAt(p));
    // Distance 0 falls on the zero-length first segment, which gives a zero direction rather than
    // a division by zero. Distance 2 passes over it and lies halfway along the 4-unit segment.
    EXPECT_VEC3_NEAR(repeated->Sample(0).direction, Vector3::zero);
    EXPECT_VEC3_NEAR(repeated->Sample(2).position, Vector3(0, 0, 2));
    // This call fills the length cache before the corner is destroyed. Without it, the later
    // reading of 20 would have nothing to come from.
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    Object::DestroyImmediate(path->points[1]->gameObject());
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);  // measured before
    // With the corner gone the walk goes straight from (0, 0, 0) to (10, 0, 10), so 5 units along
    // the diagonal give about 3.54 on x and on z.
    EXPECT_VEC3_NEAR(path->PositionAt(5), Vector3(0.5f * std::sqrt(2.0f) * 5, 0, 0.5f * std::sqrt(2.0f) * 5));
}

TEST_F(PointPathTest, FollowPathTravelsAtTheSpeedFacingAhead) {
    int completions = 0;
    path->FollowPath(mover, 5, [&] { ++completions; });
    Step(12, kFrame);  // 3 s: 15 units along
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 5));
    EXPECT_VEC3_NEAR(mover->forward(), Vector3::forward);
    // 20 units at speed 5 take 4 s, or 16 frames. Frame 15 must not complete the move, frame 16
    // must, and the extra frames after it must not call back again.
    Step(3, kFrame);
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);  // 4 s
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10));
    Step(4, kFrame);
    EXPECT_EQ(completions, 1);
}

TEST_F(PointPathTest, FollowPathWaitsForItsDelayOnTheGameClock) {
    // Placed off the path, so that the jump to the first point made inside the FollowPath call can
    // be seen.
    mover->set_position({5, 5, 5});
    int completions = 0;
    path->FollowPath(
        mover, 10, [&] { ++completions; }, 1.0f);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero);  // the first update runs at once
    // At a time scale of 0 these 20 frames use up none of the 1 s delay, which is why four more
    // frames of waiting are still counted afterwards.
    engine::Time::set_timeScale(0);
    Step(20, kFrame);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero);
    engine::Time::set_timeScale(1);
    Step(4 + 8, kFrame);  // the delay, then 2 s of travel
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10));
}

TEST_F(PointPathTest, MoveToStartThenFollowEndsAtTheLastPointOnce) {
    // 10 units from the first point, which is 2 s or 8 frames at speed 5. The follow then needs
    // another 16 frames for its 20 units.
    mover->set_position({0, 0, -10});
    int completions = 0;
    path->MoveToStartThenFollow(mover, 5, [&] { ++completions; });
    EXPECT_VEC3_NEAR(mover->forward(), Vector3::forward);  // turned to the first point at once
    Step(4, kFrame);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(0, 0, -5));
    Step(4, kFrame);  // at the start after 2 s; the follow joins at the next step
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero);
    Step(15, kFrame);
    // Arriving at the start must not call back: the callback belongs to the end of the whole trip.
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10));
}

TEST_F(PointPathTest, MovesWithoutSpeedOrPointsAreRefused) {
    LogCapture log;
    int completions = 0;
    path->FollowPath(mover, 0, [&] { ++completions; });
    PointPath* empty = GameObject::Create("Empty")->AddComponent<PointPath>();
    empty->MoveToStart(mover, 5, [&] { ++completions; });
    path->MoveToStart(nullptr, 5);
    // 10 s, well beyond the 4 s a valid follow at speed 5 would need, so a move that had been
    // accepted would have shown itself by now.
    Step(40, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero);
    EXPECT_TRUE(log.Contains(LogType::Error, "speed must be above 0"));
    EXPECT_TRUE(log.Contains(LogType::Error, "has no points"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no transform to move"));
}

class TransformSnapshotTest : public SteppedEngineFixture {
protected:
    // Leaves the item away from home with a different parent, position and rotation, so each test
    // starts from a displaced object. The changes must come after the step, or the snapshot would
    // record the displaced pose instead.
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        home = GameObject::Create("Home")->transform();
        home->set_position({5, 0, 0});
        home->set_rotation(Quaternion::Euler(0, 90, 0));
        away = GameObject::Create("Away")->transform();
        away->set_position({-20, 3, 7});
        item = GameObject::Create("Item")->transform();
        // Passing false keeps the local values rather than the world pose. They are set explicitly
        // right after, and are what a restore must bring back.
        item->SetParent(home, false);
        item->set_localPosition({1, 2, 3});
        item->set_localRotation(Quaternion::Euler(0, 0, 30));
        snapshot = item->gameObject()->AddComponent<TransformSnapshotRegistry>();
        Step(1, kFrame);  // Start takes the snapshot
        item->SetParent(away, true);
        item->set_localPosition({4, 4, 4});
        item->set_localRotation(Quaternion::Euler(45, 0, 0));
    }
    Transform* home = nullptr;
    Transform* away = nullptr;
    Transform* item = nullptr;
    TransformSnapshotRegistry* snapshot = nullptr;
};

TEST_F(TransformSnapshotTest, RestorePutsTheObjectBackUnderItsParent) {
    snapshot->Restore();
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(item->localRotation(), Quaternion::Euler(0, 0, 30));
}

TEST_F(TransformSnapshotTest, RestoreAllReachesEveryLiveInstance) {
    Transform* other = GameObject::Create("Other")->transform();
    other->set_position({9, 9, 9});
    other->gameObject()->AddComponent<TransformSnapshotRegistry>();
    Transform* gone = GameObject::Create("Gone")->transform();
    gone->gameObject()->AddComponent<TransformSnapshotRegistry>();
    // The two new components are counted before any step has run, so an instance joins the list
    // when it is added, earlier than the point where it takes its snapshot.
    EXPECT_EQ(TransformSnapshotRegistry::objects.size(), 3u);
    Step(1, kFrame);
    other->set_position({0, 0, 0});
    Object::Destroy(gone->gameObject());
    // Destroy is deferred, so the entry for the destroyed object is gone from the list after this
    // step.
    Step(1, kFrame);
    EXPECT_EQ(TransformSnapshotRegistry::objects.size(), 2u);

    TransformSnapshotRegistry::RestoreAll();
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3));
    // Having had no parent is part of the snapshot too: the object comes back as a root.
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_VEC3_NEAR(other->position(), Vector3(9, 9, 9));
}

TEST_F(TransformSnapshotTest, ReturnAnimatedArcsHomeInOneSecond) {
    const Vector3 worldBefore = item->position();
    // The animation runs in the local space of home, so its starting point is the item's world
    // position converted there. World (-16, 7, 11) becomes local (-11, 7, -21).
    const Vector3 startLocal = home->InverseTransformPoint(worldBefore);
    int done = 0;
    snapshot->ReturnAnimated([&] { ++done; });
    // Re-parented at once, without a jump in the world.
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->position(), worldBefore);
    Step(2, kFrame);  // half way: the smooth curve reads 0.5 and the arc is at its peak
    // The midpoint of (-11, 7, -21) and (1, 2, 3) is (-5, 4.5, -9), and the arc lifts it by 12 to
    // (-5, 16.5, -9).
    EXPECT_VEC3_NEAR(item->localPosition(), (startLocal + Vector3(1, 2, 3)) * 0.5f + Vector3(0, 12, 0));
    Step(1, kFrame);
    EXPECT_EQ(done, 0);
    Step(1, kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(item->localRotation(), Quaternion::Euler(0, 0, 30));
}

class OrientationFrameTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        body = GameObject::Create("Body")->transform();
        body->set_position({1, 2, 3});
        body->set_rotation(Quaternion::Euler(0, 90, 0));
    }
    Transform* body = nullptr;
};

TEST_F(OrientationFrameTest, AStandingObjectFirstReadsOneUnitForward) {
    OrientationFrame frame(body, 2);
    Step(1, kFrame);
    frame.Sample();
    // The body has not moved, yet the first sample reads one unit over one frame: 1 / 0.25 = 4
    // units per second along its forward.
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::right / kFrame);  // forward is +x at a yaw of 90
    // k = frame time × smoothing = 0.5.
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::right / kFrame * 0.5f);
    Step(1, kFrame);
    frame.Sample();
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::zero);
    // The raw velocity is now zero, so the smoothed one is halved again: 4 × 0.5 = 2 after the
    // first sample, 2 × 0.5 = 1 after this one.
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::right / kFrame * 0.25f);
    frame.Reset();
    EXPECT_VEC3_NEAR(frame.Velocity, Vector3::zero);
    EXPECT_VEC3_NEAR(frame.rawVelocity, Vector3::zero);
}

TEST_F(OrientationFrameTest, TurningRightAndPitchingDownReadNegative) {
    OrientationFrame frame(body, 100);  // k clamps to 1: the smoothed rates equal the raw ones
    Step(1, kFrame);
    // Takes a baseline before the turn, so that the next sample measures the 10 degrees alone.
    frame.Sample();
    body->Rotate(Vector3::up, 10, engine::Space::World);
    Step(1, kFrame);
    frame.Sample();
    // 10 degrees in 0.25 s is 40 degrees per second, about -0.698 in radians with the sign used
    // here.
    EXPECT_NEAR(frame.rawAngularRate.y, -10 * Mathf::Deg2Rad / kFrame, kTolerance);
    EXPECT_NEAR(frame.rawAngularRate.x, 0, kTolerance);
    EXPECT_NEAR(frame.AngularRate.y, frame.rawAngularRate.y, kTolerance);

    // Turned about its own right axis, so the change shows up on x while y returns to 0, even
    // though the body is already yawed.
    body->Rotate(Vector3::right, 20, engine::Space::Self);  // nose down
    Step(1, kFrame);
    frame.Sample();
    EXPECT_NEAR(frame.rawAngularRate.x, -20 * Mathf::Deg2Rad / kFrame, kTolerance);
    EXPECT_NEAR(frame.rawAngularRate.y, 0, kTolerance);
}

TEST(OrientationFrame, SignedAngleAboutAnAxis) {
    const float quarter = Mathf::PI / 2;
    // Right turns towards up × right = back, away from forward.
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::forward, Vector3::right, Vector3::up), -quarter,
                kTolerance);
    // The flag flips the sign for the same pair of directions.
    EXPECT_NEAR(OrientationFrame::SignedAngle(true, Vector3::forward, Vector3::right, Vector3::up), quarter,
                kTolerance);
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::back, Vector3::right, Vector3::up), quarter,
                kTolerance);
    EXPECT_NEAR(OrientationFrame::SignedAngle(false, Vector3::forward, Vector3::forward, Vector3::up), 0,
                kTolerance);
}

}  // namespace
