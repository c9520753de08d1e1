/*
 * Checks the tween engine on stepped frames of a quarter second. Starting a tween reports its
 * first value inside the call; later steps advance it, report again and finally run the completion
 * once. The tests then cover what holds a tween back, such as a delay, lost focus, a pause or time
 * scale 0, and what ends it early, such as a cancel or an exception. The last ones drive
 * transforms through the same stepping.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/TweenEngine.h"

namespace {

using engine::LogType;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

class TweenEngineTest : public SteppedEngineFixture {};

TEST_F(TweenEngineTest, LinearTweenReportsZeroAtOnceThenEachFrameThenCompletesOnce) {
    std::vector<float> values;
    int completions = 0;
    TweenEngine::TweenLinear(
        1.0f, [&](float v) { values.push_back(v); }, [&] { ++completions; });
    EXPECT_THAT(values, ElementsAre(0.0f));
    // Two frames more than the tween needs, so a repeated last value or completion would be seen.
    Step(6, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

TEST_F(TweenEngineTest, SmoothEasingIsSmoothstep) {
    // Smoothstep is t × t × (3 - 2t): 0.0625 × 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(TweenEngine::Ease(TweenEasing::SMOOTH, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(TweenEngine::Ease(TweenEasing::SMOOTH, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(TweenEngine::Ease(TweenEasing::SMOOTH, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(TweenEngine::Ease(TweenEasing::LINEAR, 0.25f), 0.25f);
}

TEST_F(TweenEngineTest, DelayHoldsTheValueAndTheFrameItRunsOutDoesNotAdvance) {
    std::vector<float> values;
    TweenEngine::TweenLinearDelayed(1.0f, 0.5f, [&](float v) { values.push_back(v); });
    // Two frames use up the delay of 0.5. The second of them reports nothing, so the tween itself
    // starts with the third frame.
    Step(2, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f));
    Step(1, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f));
}

TEST_F(TweenEngineTest, CancelByIdReachesOnlyJoinedTweensWithThatId) {
    int completions = 0;
    std::vector<float> values;
    TweenEngine::TweenLinear(
        1.0f, [&](float v) { values.push_back(v); }, [&] { ++completions; }, "fade");
    // A tween can be found by id only after the step that follows its start; until then only its
    // handle reaches it.
    TweenEngine::CancelById("fade");
    Step(1, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f)) << "cancelling in the frame of the start misses it";
    TweenEngine::CancelById("fade");
    Step(6, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f));
    // A cancelled tween ends without running its completion.
    EXPECT_EQ(completions, 0);

    TweenEngine::TweenLinear(1.0f, nullptr, [&] { ++completions; });
    Step(1, kFrame);
    TweenEngine::CancelById("");
    Step(6, kFrame);
    EXPECT_EQ(completions, 1) << "the empty id cancels nothing";
}

TEST_F(TweenEngineTest, NoTweenMovesWhileUnfocusedOrAtTimeScaleZero) {
    std::vector<float> values;
    TweenEngine::TweenLinear(1.0f, [&](float v) { values.push_back(v); });
    Step(1, kFrame);
    engine::Engine::SetFocused(false);
    Step(4, kFrame);
    // Without focus the callback is not called at all, not even with an unchanged value.
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f));
    engine::Engine::SetFocused(true);
    Step(1, kFrame);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f));
    Time::set_timeScale(0);
    Step(4, kFrame);
    // Time scale 0 is different from lost focus: the tween is still stepped and reports the same
    // 0.5 in each of the 4 frames.
    EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f));
    engine::Engine::SetPaused(true);
    Time::set_timeScale(1);
    Step(2, kFrame);
    // Pausing stops the callbacks even at time scale 1, so the count stays at 3 + 4 = 7.
    EXPECT_EQ(values.size(), 7u);
}

TEST_F(TweenEngineTest, ZeroDurationCompletesAtTheFirstStepThatMoves) {
    int completions = 0;
    Time::set_timeScale(0);
    TweenEngine::TweenLinear(0.0f, nullptr, [&] { ++completions; });
    // A duration of zero does not complete inside the start call, nor in frames where no game time
    // passes.
    Step(2, kFrame);
    EXPECT_EQ(completions, 0);
    Time::set_timeScale(1);
    Step(1, kFrame);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, RecordsReturnToThePoolAndThePoolGrowsPastItsFirstSize) {
    std::vector<TweenEngine::TweenHandle> handles;
    for (int i = 0; i < 300; ++i) handles.push_back(TweenEngine::TweenLinear(0.5f, nullptr));
    Step(1, kFrame);
    EXPECT_EQ(TweenEngine::ActiveCount(), 300);
    // 0.5 seconds are two frames, so all 300 end together at the first of these steps, and the
    // second finds none left.
    Step(2, kFrame);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
    // The handle can still be read after the tween has ended, but it no longer stands for a
    // running one.
    EXPECT_FALSE(handles.front()->active);
    // A released record is handed out again.
    TweenEngine::TweenHandle again = TweenEngine::TweenLinear(1.0f, nullptr);
    // The new handle equals one of the old ones, so code that keeps a handle past the end of its
    // tween may be holding another tween's record.
    EXPECT_TRUE(std::find(handles.begin(), handles.end(), again) != handles.end());
}

TEST_F(TweenEngineTest, ThrowingCallbackEndsOnlyItsOwnTween) {
    LogCapture log;
    int completions = 0;
    std::vector<float> survivor;
    TweenEngine::TweenLinear(
        1.0f,
        [](float v) {
            // The first call, with 0, runs inside TweenLinear. Throwing only above 0 puts the
            // exception into a step, where the engine has to catch and log it.
            if (v > 0) throw std::runtime_error("bad update");
        },
        [&] { ++completions; });
    TweenEngine::TweenLinear(
        1.0f, [&](float v) { survivor.push_back(v); }, [&] { ++completions; });
    Step(6, kFrame);
    EXPECT_EQ(log.Count(LogType::Exception, "bad update"), 1u);
    EXPECT_THAT(survivor, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    // Only the surviving tween completes; the one that threw is dropped without its completion.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

// ---- Transform operations ---------------------------------------------------------------

TEST_F(TweenEngineTest, MovesTurnsAndArcsReachTheirTargets) {
    engine::Transform* t = engine::GameObject::Create("Mover")->transform();
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->set_position(Vector3(4, 0, 0));
    int done = 0;
    // The height of 3 is added on top of the straight path and is gone again at both ends, so the
    // object lands at y = 0.
    TweenEngine::MoveArc(1.0f, t, Vector3(2, 0, 0), 3.0f, [&] { ++done; });
    Step(2, kFrame);  // half way
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 3.0f, 1e-5f) << "the top of the arc";
    Step(2, kFrame);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-5f);

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    TweenEngine::MoveRotateToTarget(1.0f, t, target, turn, [&] { ++done; });
    // Four frames finish the tween; the other two would reveal a second completion in the shared
    // counter.
    Step(6, kFrame);
    EXPECT_NEAR(t->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), turn), 0.0f, 1e-2f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenEngineTest, ScaleTweenOnADestroyedTransformStillCompletes) {
    engine::GameObject* object = engine::GameObject::Create("Popup");
    int done = 0;
    TweenEngine::ScaleIn(1.0f, object->transform(), [&] { ++done; });
    Step(2, kFrame);
    // Scaling in runs from 0 to 1, so half the time gives a scale of 0.5.
    EXPECT_NEAR(object->transform()->localScale().x, 0.5f, 1e-6f);
    engine::Object::Destroy(object);
    // Created after the destroy call, so it counts only errors from the steps in which the tween
    // runs on without its transform.
    LogCapture log;
    Step(4, kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
