// TimerManager: pooled countdown timers of whole seconds on the scaled game clock, with a
// callback at the start and at every second and one at the end. A timer ticks at most once per
// frame and stands still while the game clock does (time scale 0, background). A manager scene
// object (found or created on first use) that lives and dies with its scene, timers included
// (without callbacks). Timer records are pooled: do not use one after it ended. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/scheduling/PooledWorkList.h"
#include "foundation/util/SafeInstancedManager.h"

class TimerManager : public SafeInstancedManager<TimerManager> {
public:
    struct Timer : WorkRecord {
        int32_t secondsLeft = 0;
        int32_t totalSeconds = 0;
        double lastTickTime = 0;  // game clock at the last tick (or the start)
        std::function<void(Timer&)> onTick;
        std::function<void()> onDone;

        void Cancel() {
            cancelled = true;
            ++cancelRequests_;
        }
        // "m:ss" of the seconds left, in whole minutes ("62:05" for 3,725 s).
        std::string TimeLeftText() const;
        std::string SecondsLeftText() const;
        // secondsLeft / totalSeconds within 0..1 (0 for a count of 0), and 1 minus that.
        float RemainingFraction() const;
        float ElapsedFraction() const;
    };
    using TimerHandle = std::shared_ptr<Timer>;

    // Calls onTick at once with the full count; the timer joins the running ones at the next step.
    static TimerHandle StartTimer(int32_t seconds, std::function<void(Timer&)> onTick,
                                  std::function<void()> onDone, std::string id = "");
    // Cancels running timers with that (non-empty) id; timers started in this frame are not reached.
    static void CancelById(std::string_view id);
    static int ActiveCount();

    void Update() override;

private:
    PooledWorkList<Timer> work_{200};
    // Each running timer's last tick, in the running list's order: a frame's walk reads these
    // side by side instead of each timer's record in the heap.
    std::vector<double> lastTicks_;
    // Cancels asked for so far, and how many there had been when the last frame began: a frame
    // looks for cancelled timers only when there were new ones.
    static inline uint64_t cancelRequests_ = 0;
    uint64_t cancelsSeen_ = 0;
};
