/*
 * Walks a three-point path shaped like an L, 10 units along +x and then 10 along +z, first by
 * asking for positions at given distances and then by moving a transform along it over simulated
 * frames. The fixture builds the path and the mover; a test samples the path, or starts a move,
 * steps the clock and compares. One kFrame is a quarter of a second, so the step counts follow
 * from speed and distance.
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
using engine::Object;
using engine::Transform;
using engine::Vector3;
using engine::testing::LogCapture;

constexpr float kPointPathTolerance = 1e-4f;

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
    // Distances outside 0 to 20 are clamped: -3 reads the first point and 25 the last, both with
    // the direction of the segment they end on. 15 is 5 units into the second leg. At 10, the
    // corner, the direction is that of the leg that ends there.
    for (const Case& c : {Case{15, {10, 0, 5}, Vector3::forward}, Case{-3, {0, 0, 0}, Vector3::right},
                          Case{5, {5, 0, 0}, Vector3::right}, Case{10, {10, 0, 0}, Vector3::right},
                          Case{25, {10, 0, 10}, Vector3::forward}, Case{20, {10, 0, 10}, Vector3::forward}}) {
        const PointPath::PathSample sample = path->Sample(c.distance);
        EXPECT_VEC3_NEAR(sample.position, c.position, kPointPathTolerance);
        EXPECT_VEC3_NEAR(sample.direction, c.direction, kPointPathTolerance);
        EXPECT_VEC3_NEAR(path->PositionAt(c.distance), c.position, kPointPathTolerance);
    }
}

TEST_F(PointPathTest, LengthIsMeasuredOnce) {
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    path->points.back()->set_position({10, 0, 30});
    // Measuring again would give 10 + 30 = 40; the first result is kept in cachedLength, so moving
    // a point does not change it.
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    EXPECT_FLOAT_EQ(path->cachedLength, 20.0f);
    // Sampling still walks the points where they are now, up to the first length.
    EXPECT_VEC3_NEAR(path->PositionAt(20), Vector3(10, 0, 10), kPointPathTolerance);
}

TEST_F(PointPathTest, ShortOrBrokenPathsDoNotFail) {
    PointPath* single = GameObject::Create("Single")->AddComponent<PointPath>();
    single->points.push_back(PointAt({3, 0, 0}));
    EXPECT_EQ(single->Length(), 0.0f);
    // One point makes no segment, so distance 1 gives the point itself and a zero direction.
    EXPECT_VEC3_NEAR(single->Sample(1).position, Vector3(3, 0, 0), kPointPathTolerance);
    EXPECT_VEC3_NEAR(single->Sample(1).direction, Vector3::zero, kPointPathTolerance);

    PointPath* empty = GameObject::Create("Empty")->AddComponent<PointPath>();
    EXPECT_EQ(empty->Length(), 0.0f);
    EXPECT_VEC3_NEAR(empty->Sample(1).position, Vector3::zero, kPointPathTolerance);

    // A repeated point is a segment without direction; a destroyed point is left out.
    PointPath* repeated = GameObject::Create("Repeated")->AddComponent<PointPath>();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 4)})
        repeated->points.push_back(PointAt(p));
    // Distance 0 falls in the empty first segment; distance 2 passes over it to the middle of the
    // 4-unit one.
    EXPECT_VEC3_NEAR(repeated->Sample(0).direction, Vector3::zero, kPointPathTolerance);
    EXPECT_VEC3_NEAR(repeated->Sample(2).position, Vector3(0, 0, 2), kPointPathTolerance);
    // Length is read before the point goes, so 20 is the value kept; the two points left are only
    // about 14.14 apart.
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);
    Object::DestroyImmediate(path->points[1]->gameObject());
    EXPECT_FLOAT_EQ(path->Length(), 20.0f);  // measured before
    // With the corner gone the walk runs straight from (0, 0, 0) to (10, 0, 10), so 5 units cover
    // 5 × 0.707 = 3.54 in x and in z.
    EXPECT_VEC3_NEAR(path->PositionAt(5), Vector3(0.5f * std::sqrt(2.0f) * 5, 0, 0.5f * std::sqrt(2.0f) * 5), kPointPathTolerance);
}

TEST_F(PointPathTest, FollowPathTravelsAtTheSpeedFacingAhead) {
    int completions = 0;
    path->FollowPath(mover, 5, [&] { ++completions; });
    Step(12, kFrame);  // 3 s: 15 units along
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 5), kPointPathTolerance);
    EXPECT_VEC3_NEAR(mover->forward(), Vector3::forward, kPointPathTolerance);
    // 15 steps of 1.25 units make 18.75 of the 20, one step short of the end.
    Step(3, kFrame);
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);  // 4 s
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10), kPointPathTolerance);
    Step(4, kFrame);
    EXPECT_EQ(completions, 1);
}

TEST_F(PointPathTest, FollowPathWaitsForItsDelayOnTheGameClock) {
    // Away from the path, so that the jump to the first point shows while the delay is still
    // running.
    mover->set_position({5, 5, 5});
    int completions = 0;
    path->FollowPath(
        mover, 10, [&] { ++completions; }, 1.0f);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero, kPointPathTolerance);  // the first update runs at once
    engine::Time::set_timeScale(0);
    // At time scale 0 these 5 s of frames use up none of the 1 s delay.
    Step(20, kFrame);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero, kPointPathTolerance);
    engine::Time::set_timeScale(1);
    Step(4 + 8, kFrame);  // the delay, then 2 s of travel
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10), kPointPathTolerance);
}

TEST_F(PointPathTest, MoveToStartThenFollowEndsAtTheLastPointOnce) {
    mover->set_position({0, 0, -10});
    int completions = 0;
    // The callback belongs to the follow, not to the approach: 10 units at speed 5 take 8 steps,
    // the path's 20 units take 16 more, and the count is still 0 after 15 of those.
    path->MoveToStartThenFollow(mover, 5, [&] { ++completions; });
    EXPECT_VEC3_NEAR(mover->forward(), Vector3::forward, kPointPathTolerance);  // turned to the first point at once
    Step(4, kFrame);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(0, 0, -5), kPointPathTolerance);
    Step(4, kFrame);  // at the start after 2 s; the follow joins at the next step
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero, kPointPathTolerance);
    Step(15, kFrame);
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_VEC3_NEAR(mover->position(), Vector3(10, 0, 10), kPointPathTolerance);
}

TEST_F(PointPathTest, MovesWithoutSpeedOrPointsAreRefused) {
    LogCapture log;
    int completions = 0;
    path->FollowPath(mover, 0, [&] { ++completions; });
    PointPath* empty = GameObject::Create("Empty")->AddComponent<PointPath>();
    empty->MoveToStart(mover, 5, [&] { ++completions; });
    path->MoveToStart(nullptr, 5);
    // 10 s of frames, well past the 4 s that the whole path takes at speed 5, so a move that had
    // started would have finished and counted.
    Step(40, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_VEC3_NEAR(mover->position(), Vector3::zero, kPointPathTolerance);
    EXPECT_TRUE(log.Contains(LogType::Error, "speed must be above 0"));
    EXPECT_TRUE(log.Contains(LogType::Error, "has no points"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no transform to move"));
}

}  // namespace
