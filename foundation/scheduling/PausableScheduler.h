// PausableScheduler: runs an action once at a moment of the scaled game clock, standing still
// while the application is paused or unfocused and, when it comes back, pushing every running
// entry later by the time spent away, so no timed step is missed while the player was not
// looking. A manager scene object (found or created on first use) that lives and dies with its
// scene, entries included (not run). Entries are pooled: do not use one after it ran or was
// cancelled. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/scheduling/PooledWorkList.h"
#include "foundation/util/SafeInstancedManager.h"

class PausableScheduler : public SafeInstancedManager<PausableScheduler> {
public:
    using Action = std::function<void()>;

    struct Entry;
    using EntryHandle = std::shared_ptr<Entry>;

    struct Entry : WorkRecord {
        double dueTime = 0;  // game clock
        Action action;

        void Cancel() { cancelled = true; }
        float TimeLeft() const;
        // The time left rounded up to whole seconds ("5" for 4.2 s).
        std::string TimeLeftSecondsText() const;
        // "m:ss" of the time left, in whole minutes.
        std::string TimeLeftText() const;
        // A new entry due `delay` seconds after this one; this entry is unchanged.
        EntryHandle ScheduleAfter(float delay, Action action, std::string id = "") const;
    };

    static EntryHandle Schedule(float delay, Action action, std::string id = "");
    // Cancels running entries with that (non-empty) id; entries scheduled in this frame are not reached.
    static void CancelById(std::string_view id);
    int ActiveCount() const { return work_.ActiveCount(); }

    // Pause or focus loss. The time away is counted from the first report of a pause.
    void Pause();
    // Resume or focus regain: shifts the running entries by the time since the pause began, once
    // per pause (the second of a resume-and-focus pair finds nothing to make up).
    void Resume();

    void Update() override;
    void OnApplicationPause(bool pausing) override;
    void OnApplicationFocus(bool focused) override;

private:
    PooledWorkList<Entry> work_{4096};
    bool paused = false;
    double pauseStartTime = 0;
};
