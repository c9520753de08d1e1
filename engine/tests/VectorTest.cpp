/*
 * Checks the float and integer vector types: comparison, normalising, products, angles,
 * interpolation, conversions and hashing. Float vectors compare with a small tolerance, and many
 * later EXPECT_EQ checks rely on it to absorb rounding; integer vectors compare exactly. Several
 * cases pin down degenerate input, such as zero vectors and indices out of range.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;

TEST(VectorTest, EqualityToleratesDifferencesBelowTenMicro) {
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1 + 5e-6f, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1 + 2e-5f, 2, 3));
    // Two components off by 6e-6 make a distance of about 8.5e-6, still below the tolerance of
    // 1e-5.
    EXPECT_EQ(Vector2(0, 0), Vector2(6e-6f, -6e-6f));
    EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 2e-5f));
}

TEST(VectorTest, NormalizedIsUnitOrZero) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).normalized().magnitude(), 1.0f);
    EXPECT_EQ(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
    // A vector this short gives zero instead of being scaled up to a unit vector, so callers must
    // expect a zero result.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_EQ(Vector2(0, -5).normalized(), Vector2::down);
    Vector3 v(0, 0, 9);
    v.Normalize();
    EXPECT_EQ(v, Vector3::forward);
}

TEST(VectorTest, CrossFollowsTheAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12);
}

TEST(VectorTest, AnglesAgreeWithRotations) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::up), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::left), 180);
    // A zero vector has no direction; the angle is defined as 0 and not left to a division by
    // zero.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90);

    std::vector<Vector3> dirs{{1, 0, 0}, {0, 0, 1}, {1, 2, 3}, {-4, 1, 0.5f}};
    for (Vector3 from : dirs) {
        for (Vector3 to : dirs) {
            Vector3 axis = Vector3::Cross(from, to);
            // Parallel pairs, among them each vector with itself, have no usable cross product to
            // turn about.
            if (axis.sqrMagnitude() < 1e-6f) continue;
            // Flipping the reference axis flips the sign of the angle as well, so both turns must
            // end at the same direction.
            for (Vector3 ref : {axis, -axis}) {
                float signedAngle = Vector3::SignedAngle(from, to, ref);
                Vector3 turned = Quaternion::AngleAxis(signedAngle, ref) * from.normalized();
                EXPECT_EQ(turned, to.normalized()) << from << " -> " << to << " about " << ref;
            }
        }
    }
}

TEST(VectorTest, MovingClampingProjectingReflecting) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The target is 5 away and the step is 50: the move stops at the target and does not run past
    // it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 50), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 2.5f), Vector3(0.3f, 0.4f, 0));
    // Dot product 15 over squared length 9, times (0, 3, 0), gives (0, 5, 0); the length of the
    // second vector does not matter.
    EXPECT_EQ(Vector3::Project({2, 5, 1}, {0, 3, 0}), Vector3(0, 5, 0));
    EXPECT_EQ(Vector3::Project({2, 5, 1}, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 5, 1}, Vector3::up), Vector3(2, 0, 1));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect({1, -2}, Vector2::up), Vector2(1, 2));
    // Lerp clamps the factor 2 to 1 and stops at the end point, whereas LerpUnclamped
    // extrapolates.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -0.5f), Vector3(-5, -10, -15));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5);
}

TEST(VectorTest, SmoothDampSettlesOnTheTarget) {
    Vector3 position, velocity;
    const Vector3 target(5, -3, 8);
    float previousDistance = Vector3::Distance(position, target);
    for (int frame = 0; frame < 600; ++frame) {
        // The velocity is read and written by each call, so the same variable has to be carried
        // from frame to frame. 600 frames of 1/60 are 10 seconds, 40 times the smoothing time.
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        float distance = Vector3::Distance(position, target);
        // The distance may never grow beyond rounding, which rules out overshooting the target.
        ASSERT_LE(distance, previousDistance + 1e-6f);
        previousDistance = distance;
    }
    EXPECT_NEAR(Vector3::Distance(position, target), 0.0f, 1e-3f);
}

TEST(VectorTest, ConversionsAndIndexing) {
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo, Vector3(1, 2, 0));
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree, Vector2(1, 2));
    Vector3 v(7, 8, 9);
    v[2] = 4;
    EXPECT_EQ(v.z, 4.0f);
    EXPECT_EQ(v[1], 8.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2Int(1, 2)[-1], std::out_of_range);
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
}

// Tells whether the product compiles at all. Writing a forbidden product directly would break the
// build, while this turns it into a value that static_assert can check.
template <typename V, typename S>
concept Scalable = requires(V v, S s) {
    v* s;
};

TEST(VectorTest, IntVectorsAreExactAndRefuseFloatFactors) {
    static_assert(Scalable<Vector2Int, int>);
    static_assert(!Scalable<Vector2Int, float>);
    static_assert(!Scalable<Vector3Int, double>);
    EXPECT_EQ(Vector3Int(1, 2, 3) * 2 + Vector3Int::one, Vector3Int(3, 5, 7));
    // Integer division cuts towards zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
    // Halves round to the even neighbour: 0.5 to 0, 1.5 to 2.
    EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), Vector2Int(0, 2));
    // Flooring goes down for negatives too: -0.5 becomes -1, where a plain cast to int would give
    // 0.
    EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 1.9f, -2.0f}), Vector3Int(-1, 1, -2));
    EXPECT_EQ(Vector3Int::CeilToInt({-0.5f, 1.1f, 2.0f}), Vector3Int(0, 2, 2));
    EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5);
    Vector2Int clamped(10, -10);
    clamped.Clamp({0, 0}, {5, 5});
    EXPECT_EQ(clamped, Vector2Int(5, 0));
    Vector3 asFloat = Vector3Int(1, 2, 3);
    EXPECT_EQ(asFloat, Vector3(1, 2, 3));

    // The repeated (0, 1) is stored once, leaving three cells. This needs a hash that agrees with
    // equality.
    std::unordered_set<Vector2Int> cells{{0, 1}, {1, 0}, {0, 1}, {-1, 0}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells.count({-1, 0}));
}
