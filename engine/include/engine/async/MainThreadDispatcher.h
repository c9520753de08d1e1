// Hands work from any thread to the main thread, which runs it at its next pump (once per frame,
// from AsyncRuntime::Tick). Process-wide; no clock of its own. Work queued while a pump runs waits
// for the next pump, so a callback that queues more work cannot stall a frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadDispatcher {
public:
    // Thread-safe. Empty functions are ignored.
    static void Enqueue(std::function<void()> work);

    // Runs, in order, the work queued before this call started and returns how many ran. An
    // exception escaping one piece of work is reported and the rest still run. Main thread only:
    // called elsewhere it reports the mistake and runs nothing. Until SetMainThread() is called,
    // the first thread that pumps becomes the main thread.
    static std::size_t Pump();

    // False on every thread until a main thread is known.
    static bool IsMainThread();

    // Makes the calling thread the main thread (engine start-up calls it).
    static void SetMainThread();

    // Blocks until work is queued or `maxSeconds` pass; true if work is waiting. For headless tools
    // and tests that have no frame loop to pace them.
    static bool WaitForWork(double maxSeconds);
};

}  // namespace engine
