/*
 * Drives the delayed invoker frame by frame and checks when scheduled actions run, by the real
 * clock and not the scaled game clock. A new entry waits outside the active set until the next
 * frame, so lookups and cancels by id cannot see it in the frame that made it. Due actions then
 * run during a frame step in the order they were scheduled. The main fixture starts its tests at a
 * reading of 0.25 seconds with steps of 0.25, while the host tests start before any frame has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {

using engine::LogType;
using engine::Time;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

class DelayedInvokerTest : public SteppedEngineFixture {
protected:
    static double Now() { return Time::realtimeSinceStartupAsDouble(); }
    // Appends the real-time reading of each run.
    DelayedInvoker::Action Recorder(std::vector<double>& runs) {
        // The action holds a reference to runs, so the vector must outlive the entry.
        return [&runs] { runs.push_back(Now()); };
    }
};

TEST_F(DelayedInvokerTest, IdIsSeenOnlyFromTheNextFrameUntilTheStepThatDropsIt) {
    std::vector<double> runs;
    // Scheduled at 0.25 with a delay of 0.5, so it is due at 0.75, on the second step.
    DelayedInvoker::Schedule(Recorder(runs), 0.5f);
    EXPECT_FALSE(DelayedInvoker::IsScheduled(""));
    Step(1, kFrame);
    EXPECT_TRUE(DelayedInvoker::IsScheduled(""));
    EXPECT_TRUE(runs.empty());
    Step(1, kFrame);
    EXPECT_THAT(runs, ElementsAre(0.75));
    EXPECT_FALSE(DelayedInvoker::IsScheduled(""));
}

TEST_F(DelayedInvokerTest, RepeatsAreMeasuredFromThePreviousRunAndCanBeExtendedOrCancelled) {
    std::vector<double> runs;
    DelayedInvoker::ScheduleRepeating(Recorder(runs), 1.0f, 3, "pulse");
    Step(8, kFrame);  // to 2.25
    ASSERT_THAT(runs, ElementsAre(1.25, 2.25));
    // Two of the three runs are used; adding 2 leaves three to go, at 3.25, 4.25 and 5.25.
    DelayedInvoker::AddRepeats("pulse", 2);
    Step(20, kFrame);
    EXPECT_THAT(runs, ElementsAre(1.25, 2.25, 3.25, 4.25, 5.25));

    runs.clear();
    DelayedInvoker::ScheduleRepeating(Recorder(runs), 1.0f, 10, "other");
    EXPECT_FALSE(DelayedInvoker::Cancel("other")) << "not yet joined";
    // The clock stands at 7.25, so the first run falls at 8.25, on the fourth of these five steps.
    Step(5, kFrame);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(DelayedInvoker::Cancel("other"));
    Step(20, kFrame);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(DelayedInvoker::Cancel("nothing"));
}

TEST_F(DelayedInvokerTest, CancelOfTheEmptyIdReachesOnlyEntriesWithoutAnId) {
    int plain = 0, named = 0;
    DelayedInvoker::Schedule([&] { ++plain; }, 1.0f);
    DelayedInvoker::Schedule([&] { ++plain; }, 1.0f);
    DelayedInvoker::Schedule([&] { ++named; }, 1.0f, "named");
    Step(1, kFrame);
    // Entries scheduled without an id share the empty one, so one call drops both.
    EXPECT_TRUE(DelayedInvoker::Cancel(""));
    Step(8, kFrame);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(named, 1);
}

TEST_F(DelayedInvokerTest, DueWorkRunsInCallOrderAndWorkItSchedulesWaitsAFrame) {
    std::string trace;
    DelayedInvoker::Schedule([&] { trace += "a"; }, 0);
    // The negative delay makes this entry due earliest, yet it still runs second: call order
    // decides, not due time.
    DelayedInvoker::Schedule(
        [&] {
            trace += "b";
            // Even with no delay this joins only on the next frame, which keeps an action that
            // reschedules itself from looping within one step.
            DelayedInvoker::Schedule([&] { trace += "+"; }, 0);
        },
        -1.0f);
    DelayedInvoker::Schedule([&] { trace += "c"; }, 0);
    EXPECT_EQ(trace, "") << "never inside the scheduling call";
    Step(1, kFrame);
    EXPECT_EQ(trace, "abc");
    Step(1, kFrame);
    EXPECT_EQ(trace, "abc+");
}

TEST_F(DelayedInvokerTest, CancelInsideAnActionStopsItsOwnRepeats) {
    int runs = 0;
    DelayedInvoker::ScheduleRepeating(
        [&] {
            ++runs;
            // The entry is being run at this moment; the cancel must still drop the four repeats
            // left.
            DelayedInvoker::Cancel("self");
        },
        0.25f, 5, "self");
    Step(10, kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(DelayedInvoker::IsScheduled("self"));
}

TEST_F(DelayedInvokerTest, RepeatCountOfZeroOrLessNeverRuns) {
    int runs = 0;
    DelayedInvoker::ScheduleRepeating([&] { ++runs; }, 0, 0, "zero");
    DelayedInvoker::ScheduleRepeating([&] { ++runs; }, 0, -3, "negative");
    // A null action is dropped as well and never becomes visible under its id.
    DelayedInvoker::Schedule(nullptr, 0, "absent action");
    Step(3, kFrame);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(DelayedInvoker::IsScheduled("zero"));
    EXPECT_FALSE(DelayedInvoker::IsScheduled("negative"));
    EXPECT_FALSE(DelayedInvoker::IsScheduled("absent action"));
}

TEST_F(DelayedInvokerTest, HandlesGoThroughAFreshUuid) {
    int runs = 0;
    DelayedInvoker::Handle handle = DelayedInvoker::ScheduleWithHandle([&] { ++runs; }, 0.5f, 4);
    // Version 4 form: the third group starts with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        handle.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << handle.id;
    EXPECT_NE(DelayedInvoker::ScheduleWithHandle(nullptr, 1, 1).id, handle.id);
    Step(1, kFrame);
    EXPECT_TRUE(handle.IsScheduled());
    // These steps end at 1.0: past the run at 0.75 and before the next at 1.25.
    Step(2, kFrame);
    EXPECT_EQ(runs, 1);
    handle.Cancel();
    Step(10, kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(handle.IsScheduled());
}

TEST_F(DelayedInvokerTest, RealTimeRunsOnAtTimeScaleZero) {
    Time::set_timeScale(0);
    int runs = 0;
    DelayedInvoker::Schedule([&] { ++runs; }, 1.0f);
    // Due at 1.25; three steps reach 1.0 and the fourth gets there.
    Step(3, kFrame);
    EXPECT_EQ(runs, 0);
    Step(1, kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(DelayedInvoker::GetInstance()->RealDeltaTime(), kFrame);
}

TEST_F(DelayedInvokerTest, ThrowingActionIsLoggedAndStopsNothingElse) {
    LogCapture log;
    std::vector<std::string> trace;
    DelayedInvoker::Schedule([&] { trace.push_back("before"); }, 0);
    DelayedInvoker::ScheduleRepeating(
        [&] {
            trace.push_back("throw");
            throw std::runtime_error("boom");
        },
        1.0f, 3);
    DelayedInvoker::Schedule([&] { trace.push_back("after"); }, 0);
    Step(1, kFrame);
    EXPECT_THAT(trace, ElementsAre("before", "after"));
    // The clock ends at 4.5, past the runs at 1.25, 2.25 and 3.25. A throw neither ends the
    // repeats nor hands the run back.
    Step(16, kFrame);
    EXPECT_THAT(trace, ElementsAre("before", "after", "throw", "throw", "throw"));
    EXPECT_EQ(log.Count(LogType::Exception, "boom"), 3u);
}

// ---- Host and start-up ------------------------------------------------------------------

class DelayedInvokerHostTest : public EngineFixture {};

TEST_F(DelayedInvokerHostTest, BeforeTheFirstFrameTheDelayIsAnAbsoluteReading) {
    Time::set_timeScale(0);  // the game clock stays at 0 while real time runs
    Step(1, 3.0f);
    // The zero game clock is the condition under test: 2.0 is taken as a point in time already
    // passed at 3.0, and 5.0 means the reading 5.0, not 3.0 plus 5.0.
    ASSERT_EQ(Time::time(), 0.0f);
    std::vector<double> runs;
    DelayedInvoker::Schedule([&] { runs.push_back(Time::realtimeSinceStartupAsDouble()); }, 2.0f);
    DelayedInvoker::Schedule([&] { runs.push_back(Time::realtimeSinceStartupAsDouble()); }, 5.0f);
    Step(1, kFrame);
    EXPECT_THAT(runs, ElementsAre(3.25));
    Step(6, kFrame);
    EXPECT_THAT(runs, ElementsAre(3.25));
    Step(1, kFrame);
    EXPECT_THAT(runs, ElementsAre(3.25, 5.0));
}

TEST_F(DelayedInvokerHostTest, OneHiddenHostThatSurvivesSceneChanges) {
    engine::SceneManager::RegisterScene(0, "First", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(1, "Second", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneImmediate(0);
    DelayedInvoker* host = DelayedInvoker::GetInstance();
    EXPECT_EQ(host, DelayedInvoker::GetInstance());
    EXPECT_EQ(host->gameObject()->name(), "_TessavalInvoker");
    int runs = 0;
    DelayedInvoker::Schedule([&] { ++runs; }, 1.0f);
    Step(1, kFrame);  // the host starts and marks itself persistent
    engine::SceneManager::LoadScene(1);
    // The action outlives the change of scene because its host does.
    Step(8, kFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(DelayedInvoker::GetInstance(), host);

    engine::Object::Destroy(host->gameObject());
    Step(1, kFrame);
    EXPECT_NE(DelayedInvoker::GetInstance(), nullptr) << "a destroyed host is replaced";
}

}  // namespace
