/*
 * Verifies that callbacks scheduled on game time are pushed back by the time the application
 * spends unfocused or paused. Scheduling goes through static calls to a shared instance, and
 * entries then run from engine steps of 0.25 s. The clock already reads 0.25 when a test begins,
 * hence due times such as 10.25 for a delay of 10.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/PausableScheduler.h"

namespace {

using engine::Engine;
using engine::LogType;
using engine::Time;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

class PausableSchedulerTest : public SteppedEngineFixture {};

TEST_F(PausableSchedulerTest, TimeAwayIsMadeUpOnReturn) {
    std::vector<double> runs;
    PausableScheduler::Schedule(10.0f, [&] { runs.push_back(Time::time()); });  // due 10.25
    Step(4, kFrame);
    Engine::SetFocused(false);
    Step(16, kFrame);  // 4 s of game time away
    Engine::SetFocused(true);
    Step(60, kFrame);
    // The 16 frames away add 4 s to the due time: 10.25 + 4 = 14.25.
    EXPECT_THAT(runs, ElementsAre(14.25));
}

TEST_F(PausableSchedulerTest, ReturningWithResumeAndFocusShiftsOnce) {
    std::vector<double> runs;
    PausableScheduler::Schedule(2.0f, [&] { runs.push_back(Time::time()); });  // due 2.25
    Step(1, kFrame);
    Engine::SetFocused(false);
    Engine::SetPaused(true);
    Step(8, kFrame);  // 2 s away
    Engine::SetPaused(false);
    Engine::SetFocused(true);
    Step(40, kFrame);
    // Focus and pause overlap for the same 2 s. Shifting for both would give 6.25 instead of 4.25.
    EXPECT_THAT(runs, ElementsAre(4.25));
}

TEST_F(PausableSchedulerTest, EntriesScheduledWhileAwayAreNotShifted) {
    std::vector<double> runs;
    // Creates the scheduler first, so that it exists when focus is lost.
    PausableScheduler::instance();
    Engine::SetFocused(false);
    PausableScheduler::Schedule(1.0f, [&] { runs.push_back(Time::time()); });  // due 1.25, still pending
    Step(8, kFrame);
    Engine::SetFocused(true);
    Step(1, kFrame);
    // The entry is overdue on return and runs in the next frame, at 2.5. A shift by the 2 s away
    // would have made it 3.25.
    EXPECT_THAT(runs, ElementsAre(2.5));
}

TEST_F(PausableSchedulerTest, CancelByIdReachesOnlyJoinedEntries) {
    int runs = 0;
    PausableScheduler::Schedule(
        0.5f, [&] { ++runs; }, "a");
    // No step has run yet, so "a" has not joined and survives the cancel. "b" has joined by the
    // time it is cancelled, which leaves one run.
    PausableScheduler::CancelById("a");
    PausableScheduler::Schedule(
        0.5f, [&] { ++runs; }, "b");
    Step(1, kFrame);
    PausableScheduler::CancelById("b");
    PausableScheduler::CancelById("");
    Step(4, kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PausableScheduler::instance()->ActiveCount(), 0);
}

TEST_F(PausableSchedulerTest, DueEntriesRunInScheduleOrderAndThrowingOnesStopNothing) {
    LogCapture log;
    std::string trace;
    PausableScheduler::Schedule(0.5f, [&] { trace += "1"; });
    PausableScheduler::Schedule(0.25f, [&] {
        trace += "2";
        throw std::runtime_error("entry failed");
    });
    PausableScheduler::Schedule(0.5f, [&] { trace += "3"; });
    PausableScheduler::Schedule(0.5f, nullptr);
    Step(8, kFrame);
    // "2" is due a frame earlier. "1" and "3" share a frame and keep the order in which they were
    // scheduled, after the exception and despite the null callback.
    EXPECT_EQ(trace, "213");
    EXPECT_EQ(log.Count(LogType::Exception, "entry failed"), 1u);
}

TEST_F(PausableSchedulerTest, TimeLeftTextsAndFollowOnEntries) {
    auto entry = PausableScheduler::Schedule(65.4f, nullptr);
    // The clock text has no hours, so 3725 s reads 62:05. The seconds text rounds up: 65.4 gives
    // 66 and 0.1 gives 1.
    EXPECT_EQ(entry->TimeLeftText(), "1:05");
    EXPECT_EQ(entry->TimeLeftSecondsText(), "66");
    auto ten = PausableScheduler::Schedule(600.0f, nullptr);
    EXPECT_EQ(ten->TimeLeftText(), "10:00");
    auto hour = PausableScheduler::Schedule(3725.0f, nullptr);
    EXPECT_EQ(hour->TimeLeftText(), "62:05");
    auto soon = PausableScheduler::Schedule(0.1f, nullptr);
    EXPECT_EQ(soon->TimeLeftSecondsText(), "1");

    std::vector<double> runs;
    auto first = PausableScheduler::Schedule(1.0f, [&] { runs.push_back(Time::time()); });
    first->ScheduleAfter(0.5f, [&] { runs.push_back(Time::time()); });
    Step(12, kFrame);
    // The follow-on delay counts from the first entry's run: 1.25 + 0.5.
    EXPECT_THAT(runs, ElementsAre(1.25, 1.75));
}

}  // namespace
