/*
 * Checks a process-wide wall clock that either moves by frame deltas or follows the machine's
 * time. Each test starts from a WallClockScope that sets the starting time, and then compares
 * whole milliseconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "WallClockScope.h"
#include "engine/time/Clock.h"

using namespace engine;
using engine::testing::WallClockScope;

namespace {

// Reads the machine's time without going through WallClock, to give independent bounds for the
// clock's readings.
int64_t MachineMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(WallClockTest, AdvanceAddsFrameDeltasWithoutDrift) {
    WallClockScope clock(1'000'000);
    // Each step is 16.67 ms, so cutting every step to whole milliseconds would give 960 and not
    // 1000. The fraction has to be carried over.
    for (int i = 0; i < 60; ++i) WallClock::Advance(1.0 / 60.0);
    EXPECT_EQ(WallClock::UtcNowMillis(), 1'001'000);
    for (int i = 0; i < 60 * 3600; ++i) WallClock::Advance(1.0 / 60.0);  // an hour of frames
    EXPECT_EQ(WallClock::UtcNowMillis(), 1'001'000 + 3'600'000);
    for (int i = 0; i < 4; ++i) WallClock::Advance(0.00025);  // sub-millisecond steps add up
    EXPECT_EQ(WallClock::UtcNowMillis(), 4'601'001);
    // Negative, NaN and infinite deltas are ignored, and the time stays as it was.
    for (double bad : {-1.0, std::nan(""), double{INFINITY}}) WallClock::Advance(bad);
    EXPECT_EQ(WallClock::UtcNowMillis(), 4'601'001);
}

TEST(WallClockTest, SetDropsTheCarriedFraction) {
    WallClockScope clock(0);
    WallClock::Advance(0.0009);
    WallClock::SetUtcNowMillis(5000);
    // With the earlier 0.9 ms still carried, this 0.2 ms would make 1.1 and show 5001.
    WallClock::Advance(0.0002);
    EXPECT_EQ(WallClock::UtcNowMillis(), 5000);
}

TEST(WallClockTest, LocalOffsetIsBounded) {
    WallClockScope clock(0, -600);
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), -600);
    // The limit is 14 hours, or 840 minutes; 841 throws and leaves the old offset in place.
    EXPECT_THROW(WallClock::SetLocalOffsetMinutes(14 * 60 + 1), std::out_of_range);
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), -600);
}

TEST(WallClockTest, FollowingTheMachineAndLeavingIt) {
    WallClockScope clock(42);
    // The order of reads matters: the machine's time is taken before and after, so both clock
    // readings must fall between.
    int64_t before = MachineMillis();
    WallClock::UseSystemClock(true);
    EXPECT_TRUE(WallClock::UsesSystemClock());
    WallClock::SetUtcNowMillis(7);  // no visible effect while following
    int64_t read = WallClock::UtcNowMillis();
    WallClock::UseSystemClock(false);
    int64_t resumed = WallClock::UtcNowMillis();
    int64_t after = MachineMillis();
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_GE(resumed, read);  // continues from the machine's time, no jump back
    EXPECT_LE(resumed, after);
    WallClock::Advance(1.0);
    EXPECT_EQ(WallClock::UtcNowMillis(), resumed + 1000);
}

}  // namespace
