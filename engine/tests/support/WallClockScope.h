#pragma once
// Pins the engine's wall clock for one test: a fixed UTC time and local offset on the clock's own
// time (never the machine's). Restores offset 0 and the own clock when the scope ends, so tests
// cannot leak their time into each other.
#include <cstdint>

#include "engine/time/Clock.h"

namespace engine::testing {

class WallClockScope {
public:
    explicit WallClockScope(int64_t utcMillis, int offsetMinutes = 0) {
        WallClock::UseSystemClock(false);
        WallClock::SetUtcNowMillis(utcMillis);
        WallClock::SetLocalOffsetMinutes(offsetMinutes);
    }
    ~WallClockScope() {
        WallClock::UseSystemClock(false);
        WallClock::SetLocalOffsetMinutes(0);
    }
    WallClockScope(const WallClockScope&) = delete;
    WallClockScope& operator=(const WallClockScope&) = delete;
};

}  // namespace engine::testing
