// ThreadUtility: moves callbacks from native SDK threads to the main thread. Callbacks queued from
// another thread wait in one first-in-first-out queue (changed only by atomic swaps) that the
// host service runs once per frame, right after its frame event, and once when it is created.
// Nothing else runs the queue, so a callback queued while it runs waits for the next frame. Any
// thread.
#pragma once

#include <functional>
#include <string>

#include "engine/async/Task.h"

namespace Velloran {

class ThreadUtility {
public:
    // Records the calling thread as the main thread (done once when the app loads).
    static void SetMainThreadId();
    static bool IsMainThread();
    // On the main thread: runs at once. Elsewhere: queued for the main thread.
    static void ExecuteOnMainThread(std::function<void()> callback);
    // Runs what was queued before this call, in queue order. Main thread.
    static void InvokeAwaitingCallbacks();
    static bool WasDispatched();

    // Runs `method` on a new thread named `threadName`, logging its start and result.
    static void RunMethodInThread(std::function<void()> method, const std::string& threadName);
    // The same; the task completes on the main thread with whether the method succeeded.
    static engine::Task<bool> RunMethodInThreadAsync(std::function<void()> method,
                                                     const std::string& threadName);
};

}  // namespace Velloran
