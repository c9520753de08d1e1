#include "foundation/scheduling/TimerManager.h"

#include <algorithm>

#include "engine/diag/GuardedCall.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/TimeText.h"

ENGINE_REGISTER(TimerManager, "TimerManager", engine::MonoBehaviour) {}

std::string TimerManager::Timer::TimeLeftText() const {
    return TimeText::MinutesSeconds(int64_t{secondsLeft});
}
std::string TimerManager::Timer::SecondsLeftText() const {
    return std::to_string(secondsLeft);
}

float TimerManager::Timer::RemainingFraction() const {
    if (totalSeconds <= 0) return 0.0f;
    return std::clamp(static_cast<float>(secondsLeft) / static_cast<float>(totalSeconds), 0.0f, 1.0f);
}
float TimerManager::Timer::ElapsedFraction() const {
    return 1.0f - RemainingFraction();
}

TimerManager::TimerHandle TimerManager::StartTimer(int32_t seconds, std::function<void(Timer&)> onTick,
                                                   std::function<void()> onDone, std::string id) {
    TimerManager* manager = instance();
    TimerHandle timer = manager->work_.Take();
    timer->onDone = std::move(onDone);
    timer->onTick = std::move(onTick);
    timer->id = std::move(id);
    timer->secondsLeft = timer->totalSeconds = seconds;
    timer->lastTickTime = engine::Time::time();
    // Queued first: should the first tick throw to the caller, the record still returns to the
    // pool through the step.
    manager->work_.AddPending(timer);
    if (timer->onTick) timer->onTick(*timer);
    return timer;
}

void TimerManager::CancelById(std::string_view id) {
    ++cancelRequests_;
    instance()->work_.CancelById(id);
}
int TimerManager::ActiveCount() {
    return instance()->work_.ActiveCount();
}

void TimerManager::Update() {
    std::vector<TimerHandle>& running = work_.running;
    const size_t joined = running.size();
    work_.JoinPending();
    for (size_t i = joined; i < running.size(); ++i) lastTicks_.push_back(running[i]->lastTickTime);
    const double now = engine::Time::time();
    const uint64_t cancelsBefore = cancelsSeen_;
    cancelsSeen_ = cancelRequests_;
    // Callbacks add only to the pending list, so the running list keeps its places.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        // A timer cancelled since the last frame began (in this one's callbacks too) ends now.
        if (cancelRequests_ != cancelsBefore && running[i]->cancelled) {
            work_.Finish(running[i]);
            continue;
        }
        if (now - lastTicks_[i] < 1.0) continue;
        const TimerHandle& timer = running[i];
        if (timer->cancelled) {
            work_.Finish(timer);
            continue;
        }
        lastTicks_[i] = timer->lastTickTime = now;
        timer->secondsLeft -= 1;
        // A tick that throws ends its timer (logged, without onDone); the others go on.
        if (timer->onTick && !engine::GuardedCall(this, timer->onTick, *timer)) {
            work_.Finish(timer);
            continue;
        }
        if (timer->secondsLeft <= 0) {
            if (timer->onDone) engine::GuardedCall(this, timer->onDone);
            work_.Finish(timer);
        }
    }
    if (!work_.finished.empty()) {
        // The ticks of the timers that ended leave with them, the others keep their order.
        size_t kept = 0;
        for (size_t i = 0; i < running.size(); ++i)
            if (!running[i]->ending) lastTicks_[kept++] = lastTicks_[i];
        lastTicks_.resize(kept);
    }
    work_.ReleaseFinished([](Timer& timer) {
        timer.onTick = nullptr;
        timer.onDone = nullptr;
    });
}
