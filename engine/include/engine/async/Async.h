// Drives the asynchronous layer from the frame loop: AsyncRuntime::Tick, called once per frame on
// the main thread with the engine's realtime clock (seconds since start, unaffected by time scale),
// runs queued main-thread work (HTTP completions among it) and fires due delays. Delay waits on
// that clock only; the machine clock is never read for it. Process-wide.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine {

class AsyncRuntime {
public:
    // Pumps the MainThreadDispatcher, then completes every delay due at `realtimeNow`, earliest
    // first (equal times in creation order); their awaiters resume inline. The clock only moves
    // forward: an earlier time than the last is ignored.
    static void Tick(double realtimeNow);

    // The realtime of the latest Tick (0 before the first one).
    static double Now();

    // Cancels every pending delay (awaiters resume with TaskCanceledException) and runs the queued
    // main-thread work, repeating while that starts more, then sets the clock back to 0. The frame
    // loop calls it when the engine stops, so no coroutine is left suspended; tests between cases.
    static void Reset();
};

// Completes once AsyncRuntime's realtime has advanced by `seconds` from the latest Tick; zero or
// less completes at once. Faults with TaskCanceledException if `token` is cancelled first.
Task<void> Delay(double seconds, CancellationToken token = {});

}  // namespace engine
