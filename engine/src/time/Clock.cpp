#include "engine/time/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

int64_t MachineMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct ClockState {
    std::atomic<int64_t> millis{MachineMillis()};
    std::atomic<int> offsetMinutes{0};
    std::atomic<bool> followMachine{false};
    std::mutex writeLock;      // serialises writers; readers only load the atomics
    double pendingMillis = 0;  // part-millisecond carried between Advance calls, under writeLock
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Reads the machine's time once at start-up, not at the first use of the clock.
[[maybe_unused]] const bool kStartedAtProcessStart = (State(), true);

constexpr int kMaxOffsetMinutes = 14 * 60;

}  // namespace

int64_t WallClock::UtcNowMillis() {
    ClockState& s = State();
    if (s.followMachine.load(std::memory_order_acquire)) return MachineMillis();
    return s.millis.load(std::memory_order_acquire);
}

void WallClock::SetUtcNowMillis(int64_t millis) {
    ClockState& s = State();
    std::lock_guard lock(s.writeLock);
    s.pendingMillis = 0;
    s.millis.store(millis, std::memory_order_release);
}

void WallClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    ClockState& s = State();
    std::lock_guard lock(s.writeLock);
    s.pendingMillis += seconds * 1000.0;
    // A step that lands within a nanosecond of a millisecond boundary counts as reaching it: the
    // binary form of a delta such as 1/60 s is a hair short, and those hairs must not pile up
    // into a lost millisecond. The remainder is kept, so nothing is gained either.
    double whole = std::floor(s.pendingMillis + 1e-6);
    s.pendingMillis -= whole;
    s.millis.store(s.millis.load(std::memory_order_relaxed) + static_cast<int64_t>(whole),
                   std::memory_order_release);
}

int WallClock::LocalOffsetMinutes() {
    return State().offsetMinutes.load(std::memory_order_acquire);
}

void WallClock::SetLocalOffsetMinutes(int minutes) {
    if (minutes < -kMaxOffsetMinutes || minutes > kMaxOffsetMinutes) {
        throw std::out_of_range("Local offset must be within 14 hours of UTC.");
    }
    State().offsetMinutes.store(minutes, std::memory_order_release);
}

void WallClock::UseSystemClock(bool on) {
    ClockState& s = State();
    std::lock_guard lock(s.writeLock);
    if (!on && s.followMachine.load(std::memory_order_relaxed)) {
        s.pendingMillis = 0;
        s.millis.store(MachineMillis(), std::memory_order_release);
    }
    s.followMachine.store(on, std::memory_order_release);
}

bool WallClock::UsesSystemClock() {
    return State().followMachine.load(std::memory_order_acquire);
}

}  // namespace engine
