/*
 * Checks the rotation conventions and edge cases of Quaternion by turning vectors and comparing
 * where they end up. Most comparisons go through SameRotation, because q and -q are the same
 * rotation with different components. Tests that need exact directions compare rotated vectors
 * directly. Degenerate inputs, such as zero vectors, opposite directions and a view straight up,
 * are checked alongside ordinary ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Same rotation, whatever the sign of the quaternion.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float toleranceDegrees = 0.05f) {
    // One probe isn't enough: two rotations that differ only by a turn about up agree on up.
    // Comparing all three axes leaves no such gap.
    Vector3 probes[] = {Vector3::forward, Vector3::up, Vector3::right};
    for (Vector3 p : probes) {
        if (Vector3::Angle(a * p, b * p) > toleranceDegrees) {
            return ::testing::AssertionFailure() << a << " and " << b << " differ on " << p;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(QuaternionTest, EulerTurnsAboutZThenXThenY) {
    for (Vector3 e :
         std::vector<Vector3>{{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {-70, 135, 250}}) {
        // A product applies its right-hand factor first, so this turns about Z, then X, then Y.
        // The mixed angles in the list would expose any other order.
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e;
    }
    // Positive angles: yaw turns forward to the right, pitch turns it down, roll turns right up.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Pitches here stay within 90 degrees of level, so the same angles come back, only shifted
    // into range: -85 becomes 275, -170 becomes 190 and 720.5 becomes 0.5.
    for (Case c : std::vector<Case>{{{0, 0, 0}, {0, 0, 0}},
                                    {{10, 20, 30}, {10, 20, 30}},
                                    {{-10, 200, -30}, {350, 200, 330}},
                                    {{80, 45, 10}, {80, 45, 10}},
                                    {{-85, -170, 179}, {275, 190, 179}},
                                    {{0, 720.5f, 0}, {0, 0.5f, 0}}}) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 0.01f) << c.in;
        EXPECT_NEAR(e.y, c.out.y, 0.01f) << c.in;
        EXPECT_NEAR(e.z, c.out.z, 0.01f) << c.in;
    }
    // Straight up or down, the angles are not unique but must give the same rotation back.
    for (Vector3 in : std::vector<Vector3>{{90, 30, 20}, {-90, 10, 70}, {270, 0, 45}}) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // Only the rotation is compared, since yaw and roll turn about the same line here and can
        // be traded for each other.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f)) << in << " gave " << e;
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUp) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // A zero direction has nothing to look at and must give the identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    for (Vector3 dir : std::vector<Vector3>{{1, 2, 3}, {-4, -1, 0.5f}, {0, -1, -1}}) {
        Quaternion q = Quaternion::LookRotation(dir, Vector3::up);
        EXPECT_EQ(q * Vector3::forward, dir.normalized()) << dir;
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f) << dir;  // no roll
        // The level right axis checked above would also allow an upside-down result; this rules it
        // out.
        EXPECT_GT(Vector3::Dot(q * Vector3::up, Vector3::up), 0.0f) << dir;
    }
    // Up parallel to the view direction still looks the right way.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::back, Vector3::back) * Vector3::forward, Vector3::back);
}

TEST(QuaternionTest, FromToRotationMapsFromOntoTo) {
    // Every pair is tried, including equal and opposite ones. For opposite vectors the cross
    // product is zero and gives no axis, so those pairs need an axis found another way.
    std::vector<Vector3> dirs{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},
                              {0, 0, 1}, {2, -3, 5}, {-2, 3, -5}};
    for (Vector3 from : dirs) {
        for (Vector3 to : dirs) {
            EXPECT_EQ(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized())
                << from << " -> " << to;
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(QuaternionTest, SlerpHitsEndpointsMidpointAndTakesTheShortWay) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));  // clamped
    // Without the clamp, 2 goes on past b by the same amount again: twice 90 is 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    // By symmetry a straight blend meets the arc at its midpoint, so Lerp can be held to the same
    // 45 degrees; elsewhere the two can differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));

    // Interpolating to these components without flipping the sign would go the long way, 270
    // degrees backwards, and reach -135 instead of 45 at the middle.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // same rotation, other sign
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    Quaternion c = Quaternion::Euler(10, 20, 30), d = Quaternion::Euler(-40, 170, 5);
    // For a pair with no common axis, 0.3 of the way must still be 0.3 of the angle.
    EXPECT_NEAR(Quaternion::Angle(c, Quaternion::Slerp(c, d, 0.3f)), 0.3f * Quaternion::Angle(c, d), 0.05f);
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    // The step uses 30 of the 90 degrees and leaves 60, so it lies on the direct path and not just
    // at the right distance.
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 0.05f);
    // A limit larger than the remaining angle stops at the target and doesn't overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));
}

TEST(QuaternionTest, InverseCompositionAndAngle) {
    Quaternion a = Quaternion::Euler(20, -35, 80), b = Quaternion::Euler(-60, 10, 15);
    Vector3 v(1, -2, 3);
    // Fixes the order of composition: the product applies b first and then a.
    EXPECT_EQ((a * b) * v, a * (b * v));
    EXPECT_EQ(Quaternion::Inverse(a) * (a * v), v);
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
    EXPECT_FLOAT_EQ((a * v).magnitude(), v.magnitude());

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 0.01f);
    Quaternion negA{-a.x, -a.y, -a.z, -a.w};
    EXPECT_EQ(Quaternion::Angle(a, negA), 0.0f);
    // Equality looks at the components, so a negated quaternion is unequal even though the angle
    // between the two is 0.
    EXPECT_FALSE(a == negA);
    EXPECT_TRUE(a == Quaternion::Euler(20, -35, 80));
    // Neither a zero quaternion nor a zero axis defines a rotation; both must fall back to the
    // identity and not yield NaN.
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity));
}
