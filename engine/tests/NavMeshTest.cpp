// Navigation: the walkable area from code and data, sampling, corner paths, and agents that
// arrive, brake and stop at their stopping distance or refuse destinations they cannot reach.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Checks the navigation mesh and its agents against areas small enough to work out by hand. The
// walkable area is shared by all NavMesh calls, so the fixture installs an L-shaped one before
// each test, and a test that sets or loads another replaces it whole. Path and sampling tests
// query that area directly. Agent tests place an agent, give it a destination and advance frames,
// then compare its transform with the expected end point. One test compares sampling with a plain
// search over every rectangle.
NavMeshPolygon Rect(float x0, float z0, float x1, float z1, float y = 0, int area = 0) {
    return {{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, area};
}

// The corridor covers x 0 to 4 and z 0 to 2, the upward arm x 2 to 4 and z 2 to 6, so the inner
// corner that paths bend around is (2, 0, 2). The island at 10 to 12 touches neither.
class NavTest : public PhysicsFixture {
protected:
    // An L: a corridor along X, then one up Z, and an island apart from both.
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The call returns how many polygons it took. A fatal failure here also keeps the test
        // body from running on a wrong area.
        ASSERT_EQ(NavMesh::SetWalkableArea(
                      {Rect(0, 0, 2, 2), Rect(2, 0, 4, 2), Rect(2, 2, 4, 6), Rect(10, 10, 12, 12)}),
                  4);
    }
    // The object owns the agent, so a test that is done with one destroys its game object. The
    // position is given before the component is added, so the agent starts out where it is meant
    // to stand.
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = At("agent", at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Frames of 1/60 s, tracking the agent's farthest reach along an axis.
    static float Run(NavMeshAgent* a, int frames, int axis = 0) {
        // Starts below every coordinate used here, so the first frame replaces it. The result is
        // the peak and not the final position, which lets a caller notice an overshoot that was
        // later corrected.
        float reach = -1e9f;
        for (int i = 0; i < frames; ++i) {
            Engine::Step(1.0f / 60.0f);
            reach = std::max(reach, a->transform()->position()[axis]);
        }
        return reach;
    }
};

TEST_F(NavTest, PathsTurnAtCornersAndNeedAConnectedArea) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {3, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // The straight line from (1, 1) to (3, 5) passes x = 1.5 at z = 2, outside the upward arm, so
    // the path has to bend at the inner corner.
    EXPECT_EQ(path.corners(), (std::vector<Vector3>{{1, 0, 1}, {2, 0, 2}, {3, 0, 5}}));
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {3, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners(), (std::vector<Vector3>{{1, 0, 1}, {3, 0, 1}}));  // in sight: straight
    // Both ends lie on walkable ground but no polygons join them. The path object still holds the
    // previous route, so this also checks that a failure empties it.
    EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 1}, {11, 0, 11}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 1}, {30, 0, 30}, NavMesh::AllAreas, path));
}

TEST_F(NavTest, SamplingFindsTheNearestPointOfTheMaskedAreas) {
    // Area 0 lies on the ground and area 3 one unit up. A hit reports its area as a bit: 1 << 0 is
    // 1, and 1 << 3 for the raised rectangle.
    NavMesh::SetWalkableArea({Rect(0, 0, 2, 2, 0, 0), Rect(5, 0, 7, 2, 1, 3)});
    NavMeshHit hit;
    // Height counts as distance: the point is straight above the ground rectangle, so the nearest
    // spot is 3 units down.
    ASSERT_TRUE(NavMesh::SamplePosition({1, 3, 1}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, Vector3(1, 0, 1));
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_EQ(hit.mask, 1);
    // The point falls in the gap between the rectangles. The ground edge at x = 2 is 1 unit away,
    // while the raised one is about 2.24 away and beyond the reach of 1.5.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 0, 1}, hit, 1.5f, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, Vector3(2, 0, 1));
    // Just short of the 3 units needed. The same hit object is reused, so its flag must be reset
    // by the failed call.
    EXPECT_FALSE(NavMesh::SamplePosition({1, 3, 1}, hit, 2.9f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    // The start stands on the ground rectangle, but the mask leaves that out, so the search goes
    // on to (5, 1, 1), about 4.12 units away.
    ASSERT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 10.0f, 1 << 3));  // only the raised area
    EXPECT_EQ(hit.position, Vector3(5, 1, 1));
    EXPECT_EQ(hit.mask, 1 << 3);
}

TEST_F(NavTest, TheAreaLoadsFromDataAndRejectsBadInput) {
    // A plane is given by its centre and its full size: 4 by 4 around the origin covers -2 to 2 in
    // x and z, here at height 1.
    EXPECT_TRUE(
        NavMesh::LoadWalkableArea(Json::parse(R"({"plane": {"center": [0, 1, 0], "size": [4, 4]}})")));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({1.5f, 5, 1.5f}, hit, 10, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, Vector3(1.5f, 1, 1.5f));

    // Faulty polygons are dropped one by one and the load still succeeds with the rest. The second
    // has a dent at (3, 0, 1), the third only two corners. The errors number polygons from 0.
    EXPECT_TRUE(NavMesh::LoadWalkableArea(Json::parse(
        R"({"polygons": [{"vertices": [[0,0,0],[0,0,2],[2,0,2],[2,0,0]]},
                         {"vertices": [[2,0,0],[4,0,0],[3,0,1],[4,0,2],[2,0,2]]},
                         {"vertices": [[9,0,9],[9,0,9]]}]})")));
    EXPECT_TRUE(capture_.Contains(LogType::Error, "polygon 1 left out: not convex"));
    EXPECT_TRUE(capture_.Contains(LogType::Error, "polygon 2 left out: fewer than three corners"));
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.1f, NavMesh::AllAreas));  // clockwise is fine
    // This point is inside the dented polygon, and 1 unit from the edge of the one that was kept,
    // so a hit would mean the rejected polygon had been used.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 1.5f}, hit, 0.1f, NavMesh::AllAreas));

    // Data of the wrong shape fails the whole load, unlike a single faulty polygon. The area
    // loaded before must still answer afterwards.
    EXPECT_FALSE(NavMesh::LoadWalkableArea(Json::parse(R"({"polygons": [{"vertices": 5}]})")));
    EXPECT_TRUE(capture_.Contains(LogType::Error, "the area is unchanged"));
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.1f, NavMesh::AllAreas));
}

// A surface loads its area when enabled; only the surface whose area is still current clears it.
TEST_F(NavTest, ASurfaceLoadsItsAreaAndClearsOnlyItsOwn) {
    NavMeshHit hit;
    GameObject* first = GameObject::Create("FirstSurface");
    // The object is inactive while the component is added, so the surface is enabled only once its
    // data has been assigned.
    first->SetActive(false);
    first->AddComponent<NavMeshSurface>()->walkableArea =
        Json::parse(R"({"plane": {"center": [50, 0, 50], "size": [4, 4]}})");
    first->SetActive(true);
    EXPECT_TRUE(NavMesh::SamplePosition({50, 0, 50}, hit, 0.1f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.1f, NavMesh::AllAreas)) << "replaced, not added";

    GameObject* second = GameObject::Create("SecondSurface");
    second->SetActive(false);
    second->AddComponent<NavMeshSurface>()->walkableArea =
        Json::parse(R"({"plane": {"center": [-50, 0, -50], "size": [4, 4]}})");
    second->SetActive(true);
    // The second surface has already replaced this one's area, so destroying the first must not
    // clear what is there now.
    Object::DestroyImmediate(first);
    EXPECT_TRUE(NavMesh::SamplePosition({-50, 0, -50}, hit, 0.1f, NavMesh::AllAreas))
        << "a surface whose area was replaced leaves the newer one";
    Object::DestroyImmediate(second);
    EXPECT_FALSE(NavMesh::hasWalkableArea());

    GameObject* broken = GameObject::Create("BrokenSurface");
    broken->SetActive(false);
    broken->AddComponent<NavMeshSurface>()->walkableArea = Json::parse(R"({"polygons": 3})");
    broken->SetActive(true);
    EXPECT_TRUE(capture_.Contains(LogType::Error, "the walkable area data is malformed"));
}

// A large area (a field of squares with holes, a raised terrace and one wide polygon across part
// of it): sampling finds the point a look at every square finds, and paths connect across it.
TEST_F(NavTest, ALargeAreaAnswersAsEachOfItsPolygonsWould) {
    struct Square {
        float x0, z0, x1, z1, y;
    };
    std::vector<Square> squares;
    // One unit square per cell. Cell (1, 5) gives 7 + 15 = 22, a multiple of 11, and becomes a
    // hole. Cells from 30 up on both axes form the terrace at height 0.5.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            if ((i * 7 + j * 3) % 11 != 0 || i == 0 || j == 0)  // holes, but the edges stay walkable
                squares.push_back({float(i), float(j), float(i + 1), float(j + 1), i >= 30 && j >= 30 ? 0.5f : 0.0f});
    squares.push_back({-30, 50, 45, 60, 0});  // wide: spans many cells of the index
    std::vector<NavMeshPolygon> polygons;
    for (const Square& q : squares) polygons.push_back(Rect(q.x0, q.z0, q.x1, q.z1, q.y));
    ASSERT_EQ(NavMesh::SetWalkableArea(polygons), static_cast<int>(squares.size()));

    // A fixed seed makes each run query the same points, so a failure can be repeated. Unsigned
    // overflow wraps by definition.
    uint32_t seed = 3;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so dividing by 2^24 gives a fraction from 0 to just
        // under 1, which is then scaled to the range.
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * range;
    };
    for (int k = 0; k < 400; ++k) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order. The
        // ranges run past the field's edges, so points outside it are tried too.
        const Vector3 at{next(80) - 20, next(2), next(70) - 5};
        // Every fourth query reaches far, which makes the search cross empty ground. The short
        // reach lets others find nothing.
        const float reach = k % 4 == 0 ? 40.0f : 1.5f;
        float best = std::numeric_limits<float>::infinity();
        Vector3 expected;
        for (const Square& q : squares) {
            // Clamping to a flat, axis-aligned rectangle gives its nearest point, which makes this
            // loop an independent answer to compare with.
            const Vector3 c{std::clamp(at.x, q.x0, q.x1), q.y, std::clamp(at.z, q.z0, q.z1)};
            if ((c - at).sqrMagnitude() < best) best = (c - at).sqrMagnitude(), expected = c;
        }
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(at, hit, reach, NavMesh::AllAreas);
        ASSERT_EQ(found, best <= reach * reach) << at.ToString();
        if (found) {
            EXPECT_NEAR(hit.position.x, expected.x, 1e-4f) << at.ToString();
            EXPECT_NEAR(hit.position.y, expected.y, 1e-4f) << at.ToString();
            EXPECT_NEAR(hit.position.z, expected.z, 1e-4f) << at.ToString();
        }
    }
    NavMeshPath path;
    // Both end squares are part of the field, and the route between them has to get round the
    // holes.
    ASSERT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {28.5f, 0, 25.5f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners().back(), Vector3(28.5f, 0, 25.5f));
    EXPECT_FALSE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {0, 0, 55}, NavMesh::AllAreas, path));  // apart
    // An agent walking across the terrace keeps to its height.
    NavMeshAgent* a = Agent({30.5f, 0.5f, 30.5f});
    // Both points are on the terrace, about 10.3 units apart, and 900 frames give the agent 15
    // seconds to get there.
    ASSERT_TRUE(a->SetDestination({35.5f, 0.5f, 39.5f}));
    Run(a, 900);
    EXPECT_EQ(a->transform()->position(), Vector3(35.5f, 0.5f, 39.5f));
}

TEST_F(NavTest, AnAgentArrivesAndStopsAtTheStoppingDistance) {
    NavMesh::SetWalkablePlane(Vector3::zero, {40, 40});
    struct Case {
        bool autoBraking;
        float stoppingDistance;
    };
    // Without braking the agent must still not run past its stopping distance. The last case has
    // none and goes all the way to the destination.
    for (const Case c : {Case{true, 1.0f}, Case{false, 1.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.autoBraking ? "braking" : "not braking");
        NavMeshAgent* a = Agent({-10, 0, 0});
        a->set_stoppingDistance(c.stoppingDistance);
        a->set_autoBraking(c.autoBraking);
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->SetDestination({-4, 0, 0}));
        // The path is ready as soon as SetDestination returns. No frame has been stepped yet.
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(a->hasPath());
        EXPECT_FLOAT_EQ(a->remainingDistance(), 6.0f);
        Engine::Step(1.0f / 60.0f);
        EXPECT_GT(a->velocity().x, 0.0f);
        EXPECT_LT(a->velocity().x, a->speed());  // accelerating
        // The desired velocity is at full speed from the first frame, while the actual one is
        // still building up.
        EXPECT_EQ(a->desiredVelocity(), Vector3(a->speed(), 0, 0));
        const float reach = Run(a, 240);
        // A stopping distance of 1 puts the end at -5, and 0 puts it at -4. The farthest reach is
        // checked as well as the end, so overshooting and coming back would fail.
        const float stopAt = -4.0f - c.stoppingDistance;
        EXPECT_LE(reach, stopAt + 1e-4f);
        EXPECT_NEAR(a->transform()->position().x, stopAt, 1e-3f);
        EXPECT_NEAR(a->remainingDistance(), c.stoppingDistance, 1e-3f);
        EXPECT_EQ(a->velocity(), Vector3::zero);
        // Stopping short leaves the path in place with 1 unit remaining. Reaching the destination
        // itself drops it.
        EXPECT_EQ(a->hasPath(), c.stoppingDistance > 0);
        EXPECT_EQ(a->transform()->forward(), Vector3::right);  // turned toward where it walked
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(NavTest, AnAgentFollowsTheCornersAndObeysStopAndReset) {
    NavMeshAgent* a = Agent({1, 0, 1});
    ASSERT_TRUE(a->SetDestination({3, 0, 5}));
    EXPECT_EQ(a->steeringTarget(), Vector3(2, 0, 2));
    // The distance runs along the corners: √2 to (2, 0, 2) and √10 from there, about 4.58 in all,
    // and not the straight line.
    EXPECT_NEAR(a->remainingDistance(), std::sqrt(2.0f) + std::sqrt(10.0f), 1e-4f);
    Run(a, 30);
    // Stopping this way holds the agent but keeps its route, so it goes on below without being
    // given a new destination. ResetPath, further down, discards the route.
    a->set_isStopped(true);
    const Vector3 held = a->transform()->position();
    Run(a, 30);
    EXPECT_EQ(a->transform()->position(), held);
    a->set_isStopped(false);
    Run(a, 300);
    EXPECT_EQ(a->transform()->position(), Vector3(3, 0, 5));
    EXPECT_FALSE(a->hasPath());

    ASSERT_TRUE(a->SetDestination({3, 0, 0.5f}));
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    Run(a, 30);
    EXPECT_EQ(a->transform()->position(), Vector3(3, 0, 5));
}

TEST_F(NavTest, UnreachableDestinationsAreRefused) {
    NavMeshAgent* a = Agent({1, 0, 1});
    EXPECT_FALSE(a->SetDestination({11, 0, 11}));  // the island: no route
    EXPECT_FALSE(a->SetDestination({1, 0, 40}));   // nowhere near the area
    // Refused destinations leave no path behind, and the remaining distance then reads 0.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);

    // An agent too far from the area is not on it, and refuses with an error.
    NavMeshAgent* lost = Agent({1, 8, 1});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({1, 0, 1}));
    EXPECT_TRUE(capture_.Contains(LogType::Error, "placed on a NavMesh"));
    // Brought close (as a job does when it finds its agent off the area), it is on it again.
    lost->transform()->set_position({1, 0, 1});
    // No frame is stepped between the move and this check, so the answer has to follow the
    // transform at once.
    EXPECT_TRUE(lost->isOnNavMesh());
    // Warp settles the agent on the nearest walkable point: the height of 0.5 drops to 0. A target
    // with no area near it is refused.
    EXPECT_TRUE(lost->Warp({3, 0.5f, 4}));
    EXPECT_EQ(lost->transform()->position(), Vector3(3, 0, 4));
    EXPECT_FALSE(lost->Warp({30, 0, 30}));

    lost->set_enabled(false);
    EXPECT_FALSE(lost->isOnNavMesh());
}

}  // namespace
}  // namespace physics_test
