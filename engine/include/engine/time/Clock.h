#pragma once
// The one wall clock of the engine: what DateTime::Now/UtcNow read. It starts at the machine's time
// when the process starts and then moves only when the frame loop advances it or a test sets it,
// so runs are repeatable; the game host may switch it to follow the machine's clock instead.
// Process-wide; written by the frame thread, readable from any thread.
#include <cstdint>

namespace engine {

class WallClock {
public:
    WallClock() = delete;

    // Milliseconds since 1970-01-01T00:00:00Z.
    static int64_t UtcNowMillis();
    // Sets the clock's own time and drops any part-millisecond left from Advance.
    static void SetUtcNowMillis(int64_t millis);
    // Moves the clock's own time on by a frame's real delta. Fractions of a millisecond are kept
    // for the next step, so many small steps add up to the exact total. Negative or non-finite
    // deltas are ignored: wall time does not run backwards.
    static void Advance(double seconds);

    // The local time zone as a fixed offset from UTC, in minutes (default 0); ±14 hours at most,
    // anything beyond throws std::out_of_range.
    static int LocalOffsetMinutes();
    static void SetLocalOffsetMinutes(int minutes);

    // While on, reads follow the machine's clock and Set/Advance have no visible effect. Turning it
    // off continues the clock's own time from the machine's time at that moment.
    static void UseSystemClock(bool on);
    static bool UsesSystemClock();
};

}  // namespace engine
