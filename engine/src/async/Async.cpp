#include "engine/async/Async.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "diag/ErrorReport.h"
#include "engine/async/MainThreadDispatcher.h"

namespace engine {
namespace {

using TimerKey = std::pair<double, std::uint64_t>;  // due time, creation order

struct Timer {
    std::shared_ptr<detail::TaskState<void>> state;
    CancellationRegistration registration;
};

struct Timers {
    std::mutex mutex;
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::map<TimerKey, Timer> pending;
};

Timers& TimersState() {
    static Timers timers;
    return timers;
}

// Completing a task runs user code, so it always happens with the lock released.
std::vector<Timer> TakeDue(bool all) {
    Timers& timers = TimersState();
    std::vector<Timer> due;
    std::lock_guard lock(timers.mutex);
    while (!timers.pending.empty() && (all || timers.pending.begin()->first.first <= timers.now)) {
        due.push_back(std::move(timers.pending.begin()->second));
        timers.pending.erase(timers.pending.begin());
    }
    return due;
}

void CancelTimer(TimerKey key) {
    Timers& timers = TimersState();
    std::map<TimerKey, Timer>::node_type node;
    {
        std::lock_guard lock(timers.mutex);
        node = timers.pending.extract(key);
    }
    if (node) node.mapped().state->TrySetException(detail::CanceledError());
}

}  // namespace

void AsyncRuntime::Tick(double realtimeNow) {
    {
        Timers& timers = TimersState();
        std::lock_guard lock(timers.mutex);
        if (realtimeNow > timers.now) timers.now = realtimeNow;
    }
    MainThreadDispatcher::Pump();
    if (!MainThreadDispatcher::IsMainThread()) return;  // Pump has reported the mistake
    for (Timer& timer : TakeDue(false)) timer.state->TrySetResult({});
}

double AsyncRuntime::Now() {
    Timers& timers = TimersState();
    std::lock_guard lock(timers.mutex);
    return timers.now;
}

void AsyncRuntime::Reset() {
    // Cancelled coroutines may start new delays or queue work as they unwind; a few rounds settle
    // any sane program, and one that keeps going is reported rather than looped on forever.
    constexpr int kMaxRounds = 64;
    bool settled = false;
    for (int round = 0; round < kMaxRounds && !settled; ++round) {
        std::vector<Timer> pending = TakeDue(true);
        for (Timer& timer : pending) timer.state->TrySetException(detail::CanceledError());
        std::size_t ran = MainThreadDispatcher::Pump();
        settled = pending.empty() && ran == 0;
    }
    if (!settled) {
        detail::ReportException("AsyncRuntime::Reset",
                                std::runtime_error("work kept restarting; some tasks are still pending"));
    }
    Timers& timers = TimersState();
    std::lock_guard lock(timers.mutex);
    timers.now = 0;
}

Task<void> Delay(double seconds, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::FromException(detail::CanceledError());
    if (!(seconds > 0)) return Task<void>::FromResult();
    auto state = std::make_shared<detail::TaskState<void>>();
    Timers& timers = TimersState();
    TimerKey key;
    {
        std::lock_guard lock(timers.mutex);
        key = {timers.now + seconds, timers.nextOrder++};
        timers.pending.emplace(key, Timer{state, {}});
    }
    // Registering may run the callback at once (cancelled meanwhile), which takes the lock itself.
    CancellationRegistration registration = token.Register([key] { CancelTimer(key); });
    {
        std::lock_guard lock(timers.mutex);
        auto it = timers.pending.find(key);
        if (it != timers.pending.end()) it->second.registration = std::move(registration);
    }
    return Task<void>(std::move(state));
}

}  // namespace engine
