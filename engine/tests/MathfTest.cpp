/*
 * Pins down the numeric edge cases of the scalar maths helpers: ties, saturation, wrapping, empty
 * ranges and zero time steps. Most tests compare direct calls with worked values, while the
 * smoothing and noise tests check properties over many samples. Exact comparison is used where the
 * result must be exact, and a tolerance where rounding can creep in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

using engine::Mathf;

TEST(MathfTest, RoundsHalvesToEven) {
    struct Case {
        float in;
        float rounded;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 round down but 1.5 and 3.5 round up. The
    // inputs 0.49999997 and 8388609 would come out one too high if rounding were done by adding
    // 0.5 in float and flooring, because that sum itself rounds up.
    for (Case c : std::vector<Case>{{0.5f, 0},
                                    {1.5f, 2},
                                    {2.5f, 2},
                                    {3.5f, 4},
                                    {-0.5f, 0},
                                    {-1.5f, -2},
                                    {-2.5f, -2},
                                    {2.6f, 3},
                                    {-2.6f, -3},
                                    {0.49999997f, 0},
                                    {7.0f, 7},
                                    {-0.2f, 0},
                                    {1e9f, 1e9f},
                                    {8388609.0f, 8388609.0f}}) {
        EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.rounded)) << c.in;
    }
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    // Values outside the int range clamp to its ends, where a plain cast would be undefined
    // behaviour. NaN has no nearest end and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(MathfTest, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Differences fall in the range above -180 up to and including 180, so a half turn is +180
    // even for a target of -180. From 10 to 350 the raw 340 becomes -20.
    for (Case c : std::vector<Case>{
             {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180}, {-720, 45, 45}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // Halfway along the short +20 arc is 350 + 10 = 360, which fmod folds to 0; the function
    // itself does not wrap its result, as the 370 below shows.
    EXPECT_NEAR(std::fmod(Mathf::LerpAngle(350, 10, 0.5f), 360.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t is clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 30 covers the whole 20-degree gap, so the target comes back as given, 10 rather
    // than 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
}

TEST(MathfTest, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    // Repeat wraps upwards for negatives, -1 + 3 = 2, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(6, 3), 0);
    // The wave has period 6 here, so -1 matches 5, which is 1 on the way back down.
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 3), 1);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);  // no NaN from a zero length
    EXPECT_EQ(Mathf::PingPong(5, 0), 0.0f);
}

TEST(MathfTest, InterpolationAndStepping) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 25), 1);
    // A reversed range works too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
    // Equal ends give 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    // With t = 0.25, 3t² - 2t³ = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp01(-3.0f), 0.0f);
    EXPECT_EQ(Mathf::Max({3, 9, -2}), 9);
    EXPECT_EQ(Mathf::Min({3.5f, -9.25f, 2.0f}), -9.25f);
    EXPECT_EQ(Mathf::Max(std::vector<float>{}), 0.0f);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A gap of 0.5 passes at a million, while 0.00001 fails at 1. Near zero a relative tolerance
    // vanishes, so a tiny absolute one takes over, which 1e-30 exceeds.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next, closest;
    };
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4. Zero and
    // negatives give 0, and 1 << 30 is the largest power of two an int can hold.
    for (Case c : std::vector<Case>{{0, false, 0, 0},
                                    {1, true, 1, 1},
                                    {3, false, 4, 4},
                                    {5, false, 8, 4},
                                    {6, false, 8, 8},
                                    {64, true, 64, 64},
                                    {65, false, 128, 64},
                                    {100, false, 128, 128},
                                    {-8, false, 0, 0},
                                    {1 << 30, true, 1 << 30, 1 << 30}}) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndHonoursMaxSpeed) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 600; ++frame) {
        // Velocity is passed by reference and carries the motion from one frame to the next, so it
        // must outlive the loop body.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    float capped = 0, cappedVelocity = 0;
    for (int frame = 0; frame < 60; ++frame) {
        capped = Mathf::SmoothDamp(capped, 100, cappedVelocity, 0.1f, 2.0f, 1.0f / 60.0f);
    }
    // The lower bound catches a speed cap that stalls the movement altogether.
    EXPECT_GT(capped, 1.0f);
    EXPECT_LE(capped, 2.05f);  // one second at 2 units per second

    float still = 4, stillVelocity = 1.5f;
    // A zero time step must leave the velocity as it was.
    EXPECT_EQ(Mathf::SmoothDamp(still, 4, stillVelocity, 0.3f, 10, 0), 4.0f);
    EXPECT_EQ(stillVelocity, 1.5f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicBoundedAndSmooth) {
    // The extremes start at opposite ends so that samples pull them apart; a constant 0.5 would
    // pass every check inside the loop but fail the spread checks after it.
    float lowest = 1, highest = 0;
    for (int i = -40; i < 40; ++i) {
        for (int j = -40; j < 40; ++j) {
            float x = i * 0.37f, y = j * 0.29f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    EXPECT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // lattice points sit at the middle
    // NaN never equals itself, so this also fails if huge coordinates produce one.
    EXPECT_EQ(Mathf::PerlinNoise(1e12f, -1e12f), Mathf::PerlinNoise(1e12f, -1e12f));
}
