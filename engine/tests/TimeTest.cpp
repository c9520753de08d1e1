/*
 * Drives the static Time clock frame by frame and checks what game time, unscaled time and fixed
 * steps read afterwards. A frame goes through Frame(): BeginFrame takes the real delta, then the
 * loop drains the fixed steps that are due and counts them. Settings such as the scale, the step
 * length and the maximum delta live in Time itself, so the fixture resets it on both sides of a
 * test; without that, one test's scale would leak into the next.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    // One frame as the loop runs it; returns the fixed steps taken.
    int Frame(float delta) {
        Time::BeginFrame(delta);
        int steps = 0;
        // FixedStepDue must be asked again after each EndFixedStep, as one frame can owe none or
        // several steps. Within a step, deltaTime() and time() answer with the fixed values.
        while (Time::FixedStepDue()) {
            Time::BeginFixedStep();
            EXPECT_TRUE(Time::inFixedTimeStep());
            EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
            EXPECT_FLOAT_EQ(Time::time(), Time::fixedTime());
            Time::EndFixedStep();
            ++steps;
        }
        return steps;
    }
};

TEST_F(TimeTest, Defaults) {
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(Time::targetFrameRate(), -1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(TimeTest, ScaleZeroStopsGameTimeOnly) {
    Frame(0.25f);
    Time::set_timeScale(0.0f);
    EXPECT_EQ(Frame(0.25f), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 0.5);
    EXPECT_EQ(Time::frameCount(), 2);

    // At scale 2 a frame of 0.125 s counts as 0.25 s of game time, taking time() from 0.25 to 0.5.
    Time::set_timeScale(2.0f);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
}

TEST_F(TimeTest, InvalidSettingsAreRefusedWithAnError) {
    LogCapture log;
    Time::set_timeScale(0.5f);
    Time::set_timeScale(-1.0f);
    Time::set_fixedDeltaTime(0.0f);
    Time::set_maximumDeltaTime(-0.1f);
    // A refused value leaves the last accepted one in place: 0.5 stays after -1, not the default
    // of 1.
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(LogType::Error, "timeScale"));
}

TEST_F(TimeTest, FixedStepsCatchUpWithFrameTime) {
    EXPECT_EQ(Frame(0.1f), 5);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);  // outside the step: the frame's delta again
    EXPECT_FALSE(Time::inFixedTimeStep());
    // Time left over is carried between frames: 0.01 s is short of a 0.02 s step, and the second
    // 0.01 s completes it.
    EXPECT_EQ(Frame(0.01f), 0);
    EXPECT_EQ(Frame(0.01f), 1);
    EXPECT_EQ(Frame(0.06f), 3);

    // A long hitch feeds at most maximumDeltaTime of game time into the fixed steps.
    Time::Reset();
    Time::set_fixedDeltaTime(0.125f);
    Time::set_maximumDeltaTime(0.25f);
    EXPECT_EQ(Frame(5.0f), 2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}

TEST_F(TimeTest, SmoothDeltaFollowsSlowly) {
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.1f);
    // One frame of 0.3 s after ten of 0.1 s must move the average less than halfway.
    Frame(0.3f);
    EXPECT_GT(Time::smoothDeltaTime(), 0.1f);
    EXPECT_LT(Time::smoothDeltaTime(), 0.2f);
    for (int i = 0; i < 60; ++i) Frame(0.3f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.3f, 1e-3f);
}

}  // namespace
