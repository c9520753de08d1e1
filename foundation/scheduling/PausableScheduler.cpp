/*
 * Runs actions when the game clock passes their due time. Schedule takes a pooled entry and queues
 * it; Update joins queued entries to the running list, runs those that are due and returns the
 * finished ones to the pool. Pause and Resume share one flag and one start time, so overlapping
 * pause and focus events count as one absence.
 */
#include "foundation/scheduling/PausableScheduler.h"

#include <cmath>

#include "engine/diag/GuardedCall.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/TimeText.h"

ENGINE_REGISTER(PausableScheduler, "PausableScheduler", engine::MonoBehaviour) {}

float PausableScheduler::Entry::TimeLeft() const {
    return static_cast<float>(dueTime - engine::Time::time());
}

std::string PausableScheduler::Entry::TimeLeftSecondsText() const {
    return std::to_string(static_cast<long long>(std::ceil(TimeLeft())));
}

std::string PausableScheduler::Entry::TimeLeftText() const {
    return TimeText::MinutesSeconds(static_cast<double>(TimeLeft()));
}

PausableScheduler::EntryHandle PausableScheduler::Entry::ScheduleAfter(float delay, Action next,
                                                                       std::string nextId) const {
    // Schedule counts from now, so the time left is added first: with 3 s left and a delay of 2,
    // the new entry is due in 5 s.
    return Schedule(TimeLeft() + delay, std::move(next), std::move(nextId));
}

PausableScheduler::EntryHandle PausableScheduler::Schedule(float delay, Action action, std::string id) {
    PausableScheduler* scheduler = instance();
    EntryHandle entry = scheduler->work_.Take();
    entry->action = std::move(action);
    entry->id = std::move(id);
    entry->dueTime = static_cast<double>(engine::Time::time()) + delay;
    scheduler->work_.AddPending(entry);
    return entry;
}

void PausableScheduler::CancelById(std::string_view id) {
    instance()->work_.CancelById(id);
}

void PausableScheduler::Pause() {
    if (paused) return;  // a focus loss inside a pause (or the reverse) is the same time away
    paused = true;
    pauseStartTime = engine::Time::time();
}

void PausableScheduler::Resume() {
    if (!paused) return;
    const double away = engine::Time::time() - pauseStartTime;
    // An entry due at 100, with a pause from 90 to 130, becomes due at 140 and still has its 10 s
    // left.
    for (const EntryHandle& entry : work_.running) entry->dueTime += away;
    paused = false;
}

void PausableScheduler::OnApplicationPause(bool pausing) {
    if (pausing)
        Pause();
    else
        Resume();
}

void PausableScheduler::OnApplicationFocus(bool focused) {
    if (focused)
        Resume();
    else
        Pause();
}

void PausableScheduler::Update() {
    // Queued entries also wait here until the pause ends.
    if (paused) return;
    work_.JoinPending();
    const double now = engine::Time::time();
    // Actions add only to the pending list, so the running list keeps its places.
    const size_t count = work_.running.size();
    for (size_t i = 0; i < count; ++i) {
        const EntryHandle& entry = work_.running[i];
        if (entry->cancelled) {
            // Finish only marks the entry; removing it now would shift the indexes of this loop.
            work_.Finish(entry);
        } else if (now >= entry->dueTime) {
            // A throwing action is logged and its entry ends like any other that ran.
            if (entry->action) engine::GuardedCall(this, entry->action);
            work_.Finish(entry);
        }
    }
    // Clearing the action frees what it captured while the record lies in the pool.
    work_.ReleaseFinished([](Entry& entry) { entry.action = nullptr; });
}
