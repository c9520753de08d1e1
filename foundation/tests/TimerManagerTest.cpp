/*
 * Checks countdown timers on stepped game time, and offline time on a wall clock that the tests
 * set. A timer ticks once inside StartTimer and then once per second of game time, so the lists
 * already hold a value before the first step. Four frames make a second. The offline tests work
 * through a leave time stored in the preferences: saving writes it, advancing the wall clock makes
 * the absence, and checking reports the hours and stores a new time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/OfflineTime.h"
#include "foundation/scheduling/TimerManager.h"

namespace {

using engine::LogType;
using engine::Time;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using Timer = TimerManager::Timer;

class TimerManagerTest : public SteppedEngineFixture {};

TEST_F(TimerManagerTest, CountsWholeSecondsAndFinishesRightAfterTheTickWithZero) {
    std::vector<int> ticks;
    std::vector<double> at;
    int done = 0;
    TimerManager::StartTimer(
        3,
        [&](Timer& t) {
            ticks.push_back(t.secondsLeft);
            at.push_back(Time::time());
        },
        [&] { ticks.push_back(-100 - done++); });
    EXPECT_THAT(ticks, ElementsAre(3));
    // 16 frames are 4 seconds, one more than the countdown, so a tick after zero would be caught.
    Step(16, kFrame);
    EXPECT_THAT(ticks, ElementsAre(3, 2, 1, 0, -100));
    EXPECT_THAT(at, ElementsAre(0.25, 1.25, 2.25, 3.25));
    EXPECT_EQ(TimerManager::ActiveCount(), 0);
}

// A timer of zero seconds does not complete inside StartTimer. It ticks 0 at once, waits a full
// second like the others, and then ticks -1 and completes.
TEST_F(TimerManagerTest, ZeroSecondsTicksMinusOneAfterASecond) {
    std::vector<int> ticks;
    int done = 0;
    TimerManager::StartTimer(
        0, [&](Timer& t) { ticks.push_back(t.secondsLeft); }, [&] { ++done; });
    Step(3, kFrame);
    EXPECT_THAT(ticks, ElementsAre(0));
    Step(1, kFrame);
    EXPECT_THAT(ticks, ElementsAre(0, -1));
    EXPECT_EQ(done, 1);
}

TEST_F(TimerManagerTest, StandsStillWhileTheGameClockDoes) {
    std::vector<int> ticks;
    TimerManager::StartTimer(
        2, [&](Timer& t) { ticks.push_back(t.secondsLeft); }, nullptr);
    Time::set_timeScale(0);
    // 20 frames would be 5 seconds, but at time scale 0 they add nothing. The 4 frames after it
    // make exactly the one second that leads to the tick with 1.
    Step(20, kFrame);
    EXPECT_THAT(ticks, ElementsAre(2));
    Time::set_timeScale(1);
    Step(4, kFrame);
    EXPECT_THAT(ticks, ElementsAre(2, 1));
}

// Cancelling through the handle works at once, while cancelling by id does not find a timer
// started in the same frame. The second timer adds 10 to its ticks to tell them apart: 11 and 10
// are its 1 and 0, and the single completion is its own.
TEST_F(TimerManagerTest, TimerCancelledInItsFirstFrameEndsSilentlyButCancelByIdMissesIt) {
    std::vector<int> ticks;
    int done = 0;
    auto first = TimerManager::StartTimer(
        1, [&](Timer& t) { ticks.push_back(t.secondsLeft); }, [&] { ++done; });
    first->Cancel();
    TimerManager::StartTimer(
        1, [&](Timer& t) { ticks.push_back(10 + t.secondsLeft); }, [&] { ++done; }, "offer");
    TimerManager::CancelById("offer");
    Step(1, kFrame);
    EXPECT_EQ(TimerManager::ActiveCount(), 1);
    Step(4, kFrame);
    EXPECT_THAT(ticks, ElementsAre(1, 11, 10));
    EXPECT_EQ(done, 1);
}

// The timers start a frame apart, at 0.25, 0.5 and 0.75, so each has its own moment within the
// second. If removing the middle one disturbed the last one's count, its times would leave the
// 0.75 grid.
TEST_F(TimerManagerTest, CancellingARunningTimerLeavesTheOthersOnTheirOwnSeconds) {
    std::vector<int> middle;
    std::vector<double> lastAt;
    // Declared before the first timer because that timer's tick captures it by reference. It is
    // still empty at the tick with 5 and is only used at the tick with 4, after it has been
    // assigned.
    TimerManager::TimerHandle second;
    TimerManager::StartTimer(
        5,
        [&](Timer& t) {
            if (t.secondsLeft == 4) second->Cancel();  // from a tick, for a timer later in the list
        },
        nullptr, "first");
    Step(1, kFrame);
    second = TimerManager::StartTimer(
        5, [&](Timer& t) { middle.push_back(t.secondsLeft); }, nullptr);
    Step(1, kFrame);
    TimerManager::StartTimer(
        5, [&](Timer&) { lastAt.push_back(Time::time()); }, nullptr);
    Step(12, kFrame);
    // The first timer reaches 4 at 1.25, before the second one's next tick at 1.5, so the second
    // shows only its opening 5.
    EXPECT_THAT(middle, ElementsAre(5));
    EXPECT_THAT(lastAt, ElementsAre(0.75, 1.75, 2.75, 3.75));
    EXPECT_EQ(TimerManager::ActiveCount(), 2);
    TimerManager::CancelById("first");
    Step(1, kFrame);
    EXPECT_EQ(TimerManager::ActiveCount(), 1);
    Step(4, kFrame);
    EXPECT_THAT(lastAt, ElementsAre(0.75, 1.75, 2.75, 3.75, 4.75));
}

TEST_F(TimerManagerTest, TextsAndFractions) {
    Timer timer;
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case c : {Case{59, "0:59"}, Case{245, "4:05"}, Case{600, "10:00"}, Case{3725, "62:05"}}) {
        timer.secondsLeft = c.seconds;
        EXPECT_EQ(timer.TimeLeftText(), c.text) << c.seconds;
    }
    timer.secondsLeft = 30;
    timer.totalSeconds = 120;
    EXPECT_EQ(timer.SecondsLeftText(), "30");
    EXPECT_FLOAT_EQ(timer.RemainingFraction(), 0.25f);
    EXPECT_FLOAT_EQ(timer.ElapsedFraction(), 0.75f);
    // A timer can end on -1, as one of zero seconds does; the elapsed fraction is then held to 1
    // rather than going slightly above it.
    timer.secondsLeft = -1;
    EXPECT_FLOAT_EQ(timer.ElapsedFraction(), 1.0f);
    // A total of zero gives the fraction 0 instead of a division by zero.
    timer.totalSeconds = 0;
    EXPECT_FLOAT_EQ(timer.RemainingFraction(), 0.0f);
}

TEST_F(TimerManagerTest, ThrowingTickEndsOnlyItsOwnTimer) {
    LogCapture log;
    int doneBad = 0, doneGood = 0;
    TimerManager::StartTimer(
        3,
        [](Timer& t) {
            // The tick with 3 runs inside StartTimer, so the throw waits for the tick with 2,
            // which comes from a step.
            if (t.secondsLeft < 3) throw std::runtime_error("tick failed");
        },
        [&] { ++doneBad; });
    // Has no tick callback, which is allowed; its completion shows that the other timer's
    // exception did not stop the stepping.
    TimerManager::StartTimer(2, nullptr, [&] { ++doneGood; });
    Step(20, kFrame);
    EXPECT_EQ(log.Count(LogType::Exception, "tick failed"), 1u);
    EXPECT_EQ(doneBad, 0);
    EXPECT_EQ(doneGood, 1);
    EXPECT_EQ(TimerManager::ActiveCount(), 0);
}

// ---- Offline time -----------------------------------------------------------------------

class OfflineTimeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed start makes the stored text predictable: month first, 24-hour time, whole
        // seconds.
        engine::WallClock::SetUtcNowMillis(engine::DateTime::ToUnixTimeMilliseconds(
            engine::DateTime(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc)));
    }
    static void AdvanceWallClock(double seconds) {
        engine::WallClock::SetUtcNowMillis(engine::WallClock::UtcNowMillis() +
                                           static_cast<int64_t>(seconds * 1000));
    }
};

// With nothing stored, a check reports nothing but stores the current time. After that, 1800
// seconds give 0.5 hours, two days are cut to 12, and 20 seconds or a clock set back an hour give
// no report.
TEST_F(OfflineTimeTest, ReportsHoursAwayClampedAndNothingForShortAbsences) {
    OfflineTimeTracker tracker("Island");
    std::vector<double> reports;
    tracker.onOfflineTime = [&](double h) { reports.push_back(h); };
    tracker.CheckOfflineTime();
    EXPECT_TRUE(reports.empty()) << "nothing stored: no time away";
    EXPECT_EQ(engine::PlayerPrefs::GetString("offlineTime-Island", ""), "03/01/2026 12:00:00");

    struct Case {
        double secondsAway;
        std::optional<double> hours;
    };
    for (const Case c :
         {Case{1800, 0.5}, Case{2 * 24 * 3600, 12.0}, Case{20, std::nullopt}, Case{-3600, std::nullopt}}) {
        reports.clear();
        // Saved anew for each case, so the advances of earlier cases do not add to the absence.
        tracker.SaveLeaveTime();
        AdvanceWallClock(c.secondsAway);
        tracker.CheckOfflineTime();
        if (c.hours) {
            ASSERT_EQ(reports.size(), 1u) << c.secondsAway;
            EXPECT_DOUBLE_EQ(reports[0], *c.hours);
        } else {
            EXPECT_TRUE(reports.empty()) << c.secondsAway;
        }
    }
}

// Text that cannot be read as a time counts as no time away, and the check overwrites it, so the
// next absence is measured from a good value.
TEST_F(OfflineTimeTest, UnreadableLeaveTimeReportsNothingAndIsReplaced) {
    engine::PlayerPrefs::SetString("offlineTime-Island", "31.12.2025 23:59:59 Uhr");
    OfflineTimeTracker tracker("Island");
    int reports = 0;
    tracker.onOfflineTime = [&](double) { ++reports; };
    tracker.CheckOfflineTime();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("offlineTime-Island", ""), "03/01/2026 12:00:00");
}

TEST_F(OfflineTimeTest, OfflineEarningsFollowsPauseAndFocusOnceReady) {
    auto* earnings = engine::GameObject::Create("Farm")->AddComponent<OfflineEarnings>();
    EXPECT_EQ(OfflineEarnings::instance.get(), earnings);
    std::vector<double> reports;
    earnings->tracker()->onOfflineTime = [&](double h) { reports.push_back(h); };
    Step(1, kFrame);

    // Within the first second focus changes are ignored.
    engine::Engine::SetFocused(false);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("offlineTime-Farm"));
    engine::Engine::SetFocused(true);
    // Together with the first frame this makes 1.5 seconds, past the first second in which focus
    // is ignored.
    Step(5, kFrame);
    ASSERT_TRUE(earnings->ready());

    engine::Engine::SetPaused(true);
    AdvanceWallClock(1800);
    engine::Engine::SetPaused(false);
    // Returning may raise both an unpause and a focus event. The first check has already moved the
    // stored time to now, so the second finds no absence and the half hour is not counted twice.
    engine::Engine::SetFocused(true);  // the second report of the same return finds nothing to add
    // The stored leave time keeps whole seconds, so up to a second more may show.
    constexpr double kSecond = 1.0 / 3600;
    EXPECT_THAT(reports, ElementsAre(DoubleNear(0.5, kSecond)));

    engine::Engine::SetFocused(false);
    AdvanceWallClock(3600);
    engine::Engine::SetFocused(true);
    EXPECT_THAT(reports, ElementsAre(DoubleNear(0.5, kSecond), DoubleNear(1.0, kSecond)));
}

}  // namespace
