// The scheduler behind StartCoroutine and Invoke: it owns every running routine and every pending
// delayed call, and the frame loop resumes them in its phases (RunFixed after each FixedUpdate,
// RunUpdate after Update, RunEndOfFrame at the end of the frame). Main thread only.
//
// A routine is resumed at most once per phase: one that waits for a frame, seconds or a condition
// is looked at first in the frame after the one it yielded in; one that waits for a fixed step or
// for the end of the frame, at the next such phase after its yield.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"

namespace engine {

class CoroutineScheduler {
public:
    // Runs the routine at once up to its first yield; no checks on the owner's state (the
    // MonoBehaviour front end does those).
    static CoroutineHandle Start(MonoBehaviour* owner, Routine routine);
    static void Stop(const CoroutineHandle& coroutine);
    // Called when the owner's object is deactivated or destroyed, and by StopAllCoroutines.
    static void StopAllFor(const MonoBehaviour* owner);

    static void RunFixed();
    static void RunUpdate();  // routines first, then due Invoke calls
    static void RunEndOfFrame();
    // Shutdown: every routine and pending call is dropped.
    static void Clear();
    static size_t RunningCount();

    // Delayed calls by message name, on scaled time. repeatRate <= 0: once.
    static void Invoke(MonoBehaviour* owner, std::string_view method, float delaySeconds, float repeatRate);
    // Without a method name: every pending call of the owner.
    static void CancelInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method);
    static bool IsInvoking(const MonoBehaviour* owner, std::string_view method);

    // The handle side of a coroutine (its fields are only written here).
    static CoroutineHandle NewHandle(MonoBehaviour* owner) {
        auto h = std::make_shared<Coroutine>();
        h->owner_ = owner;
        return h;
    }
    static void MarkEnded(Coroutine& c) { c.running_ = false; }
};

}  // namespace engine
