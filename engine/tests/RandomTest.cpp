/*
 * Pins down the engine's random numbers: exact outputs and replay from a saved state, then the
 * bounds and spread of the values built on the raw draws. A RandomSource carries its own state and
 * drawing moves it on, so equal results need equal seeds and the same calls in the same order.
 * Random offers such calls over one global stream, which is compared with an instance given the
 * same seed. The seeds are fixed, so the statistical checks repeat exactly from run to run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using engine::Quaternion;
using engine::Random;
using engine::RandomSource;
using engine::Vector2;
using engine::Vector3;

TEST(RandomTest, FollowsTheDocumentedXorshift128) {
    RandomSource r(42);
    EXPECT_EQ(r.state(), (RandomSource::State{42u, 3107752595u, 1225807616u, 4076950273u}));
    // By hand: t = 42 ^ (42 << 11) = 0x1502A, and with w = 0xF3015301 the draw is w ^ (w >> 19) ^
    // t ^ (t >> 8) = 0xF3001C1B, which is 4076870683.
    EXPECT_EQ(r.NextUInt(), 4076870683u);
    EXPECT_EQ(r.NextUInt(), 2922739962u);
    EXPECT_EQ(r.NextUInt(), 1700172395u);
}

TEST(RandomTest, SameSeedSameSequenceAndStateReplays) {
    RandomSource a(7), b(7), c(8);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.Range(0, 1000));
        fromB.push_back(b.Range(0, 1000));
        fromC.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    RandomSource::State saved = a.state();
    float first = a.value();
    Vector3 second = a.onUnitSphere();
    a.set_state(saved);
    EXPECT_EQ(a.value(), first);
    EXPECT_EQ(a.onUnitSphere(), second);

    RandomSource stuck;
    // Xorshift maps an all-zero state to itself and would return 0 forever; two unequal draws show
    // that the source leaves it.
    stuck.set_state({});
    EXPECT_NE(stuck.NextUInt(), stuck.NextUInt());
}

TEST(RandomTest, GlobalStreamIsSeededAndIndependentOfInstances) {
    Random::InitState(99);
    RandomSource mirror(99);
    RandomSource other(99);
    other.NextUInt();  // drawing from an instance does not move the global stream
    EXPECT_EQ(Random::Range(0, 1 << 30), mirror.Range(0, 1 << 30));
    EXPECT_EQ(Random::value(), mirror.value());
    RandomSource::State s = Random::state();
    int next = Random::Range(-50, 50);
    Random::set_state(s);
    EXPECT_EQ(Random::Range(-50, 50), next);
}

TEST(RandomTest, IntRangeExcludesMaxAndHandlesReversedAndEmptyRanges) {
    RandomSource r(1);
    struct Case {
        int min, max, lowest, highest;
    };
    // The first bound stays included and the second excluded even when reversed: Range(10, 0)
    // gives 1 to 10, not 0 to 9.
    for (Case c : std::vector<Case>{{0, 10, 0, 9}, {-3, 3, -3, 2}, {10, 0, 1, 10}, {5, 6, 5, 5}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // With both ends seen and nothing outside them, the count shows there are no gaps.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    // The width of this range, 2^32 - 1, does not fit in an int.
    for (int i = 0; i < 100; ++i) {
        int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeAndValueIncludeBothEnds) {
    RandomSource r(3);
    for (int i = 0; i < 2000; ++i) {
        float v = r.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        float reversed = r.Range(5.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 5.0f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    // States whose next draw carries the lowest and the highest 23 bits.
    r.set_state({0, 1, 0, 0});
    // The 1 sits in the second word, which this draw does not use: the draw is 0 although the
    // state is not all zero.
    EXPECT_EQ(r.value(), 0.0f);
    r.set_state({0, 0, 0, 0xFFFFE000u});
    // The first word is 0, so the draw is w ^ (w >> 19) = 0xFFFFE000 ^ 0x1FFF = 0xFFFFFFFF, with
    // its low 23 bits all set.
    EXPECT_EQ(r.value(), 1.0f);
    r.set_state({0, 0, 0, 0xFFFFE000u});
    EXPECT_EQ(r.Range(-3.0f, 7.0f), 7.0f);
}

TEST(RandomTest, ShapesAndRotationsStayInsideAndSpread) {
    RandomSource r(11);
    Vector3 sumOnSphere, sumInSphere;
    Vector2 sumInCircle;
    for (int i = 0; i < 4000; ++i) {
        Vector3 on = r.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sumOnSphere += on;
        Vector3 in = r.insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
        sumInSphere += in;
        Vector2 disc = r.insideUnitCircle();
        ASSERT_LE(disc.magnitude(), 1.0f + 1e-6f);
        sumInCircle += disc;
        Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The mean of 4000 even directions is about 1 / sqrt(4000) = 0.016 long, so 0.05 leaves room
    // for chance but catches a lean to one side.
    EXPECT_LT((sumOnSphere / 4000).magnitude(), 0.05f);
    EXPECT_LT((sumInSphere / 4000).magnitude(), 0.05f);
    EXPECT_LT((sumInCircle / 4000).magnitude(), 0.05f);
}

TEST(RandomTest, ColorHsvStaysInItsRanges) {
    RandomSource r(5);
    EXPECT_EQ(r.ColorHSV(0, 0, 1, 1, 1, 1), engine::Color::red);
    for (int i = 0; i < 500; ++i) {
        engine::Color c = r.ColorHSV(0, 1, 0, 1, 0.2f, 0.6f, 0.25f, 0.75f);
        // In HSV the value equals the largest RGB channel, so the brightest channel must stay
        // within the value range whatever the hue and saturation.
        float brightest = std::max({c.r, c.g, c.b});
        ASSERT_GE(brightest, 0.2f - 1e-5f);
        ASSERT_LE(brightest, 0.6f + 1e-5f);
        ASSERT_GE(c.a, 0.25f);
        ASSERT_LE(c.a, 0.75f);
    }
}
