// AnimationCurve: Hermite segments, the helper shapes, wrapping before and after the keys, key
// insertion, and the JSON form.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, HelperShapesEvaluateAsTheirNamesSay) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 3);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    // The line climbs 2 per unit of time, so 0.5 gives 1. The ease at 0.25 gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, which a straight line would miss; the midpoint alone could not tell them
    // apart.
    const Case cases[] = {
        {&line, 0.5f, 1.0f}, {&line, 1.5f, 3.0f},      {&line, -1, 0}, {&line, 5, 4},  // clamped outside
        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},                                 // 3t^2 - 2t^3
        {&flat, 0.7f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "at " << c.t;
    EXPECT_EQ(line.length(), 2);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0) << "no keys";
    EXPECT_EQ(AnimationCurve({Keyframe(3, 7)}).Evaluate(-10), 7) << "one key";
}

TEST(AnimationCurve, HermiteUsesTheOutAndInTangentsOfTheSegment) {
    // From (0, 0) leaving at slope 1 to (2, 0) arriving at slope -1: p(1) = h10*2*1 + h11*2*(-1).
    AnimationCurve c({Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)});
    // Halfway along the segment h10 is 0.125 and h11 is -0.125, so the two terms are 0.25 each.
    EXPECT_NEAR(c.Evaluate(1), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0), 0, 1e-6f);
    EXPECT_NEAR(c.Evaluate(2), 0, 1e-6f);
    // An infinite tangent steps: the value holds until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.set_postWrapMode(WrapMode::Loop);
    c.set_preWrapMode(WrapMode::PingPong);
    // Looping keeps the fraction of the period. Ping-pong runs every second period backwards, so
    // -1.25 mirrors to 1.25 and reads 0.75, and the same 1.25 changes from 0.25 to 0.75 once the
    // mode is switched.
    EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(3.75f), 0.75f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);  // reflected
    EXPECT_NEAR(c.Evaluate(-1.25f), 0.75f, 1e-5f);
    c.set_postWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    // AddKey returns the index where the key landed. This one goes in front and moves the key at
    // time 1 to index 1.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 0), 2);
    // A taken time gives -1, and the old key keeps its value of 10.
    EXPECT_EQ(c.AddKey(1, 99), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 10);
    EXPECT_EQ(c.AddKey(Keyframe(0.5f, 5, 2, 2)), 1);
    EXPECT_EQ(c[1].inTangent, 2) << "a whole keyframe keeps its own tangents";
    // A key added by time and value gets the slope between its neighbours.
    EXPECT_EQ(c.AddKey(1.5f, 3), 3);
    // The times are now 0, 0.5, 1, 1.5 and 2, so the neighbours are (1, 10) and (2, 0) and the
    // slope is -10.
    EXPECT_NEAR(c[3].outTangent, (0.0f - 10.0f) / (2.0f - 1.0f), 1e-6f);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 4);
    EXPECT_THROW(c.RemoveKey(9), std::out_of_range);
}

TEST(AnimationCurve, JsonFormRoundTripsIncludingSteps) {
    AnimationCurve c({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 2)});
    c.set_postWrapMode(WrapMode::Loop);
    const nlohmann::ordered_json j = c;
    // JSON has no number for infinity, so a stepped tangent is written as a string and must be
    // read back from it.
    EXPECT_EQ(j["keys"][0]["outTangent"], "Infinity");
    EXPECT_EQ(j["postWrapMode"], "Loop");
    EXPECT_EQ(j.get<AnimationCurve>(), c);
    EXPECT_THROW(nlohmann::ordered_json::parse(R"({"postWrapMode": "Sideways"})").get<AnimationCurve>(),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine
