// DelayedInvoker: runs an action after a delay of real time (seconds since the application
// started; unaffected by time scale, running in the background), once or a number of times at a
// fixed interval, with an optional text id by which running entries are cancelled, tested or
// extended. One hidden host object ("_TessavalInvoker"), created on first use and kept across
// scene changes, whose per-frame step is the only place actions run. Entries scheduled in a frame
// join at the host's next step; the id operations see only joined entries. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class DelayedInvoker : public engine::MonoBehaviour {
public:
    using Action = std::function<void()>;

    struct Entry {
        Action action;
        double dueTime = 0;  // real-time clock reading
        std::string id;
        float interval = 0;
        int32_t repeatsLeft = 0;
    };

    // Goes through the id of the entry it was made for; holds no reference to it.
    struct Handle {
        std::string id;
        void Cancel() const;
        bool IsScheduled() const;
        void AddRepeats(int32_t count) const;
    };

    static void Schedule(Action action, float delaySeconds, std::string id = "");
    // The first run comes one interval after the call.
    static void ScheduleRepeating(Action action, float intervalSeconds, int32_t repeats, std::string id = "");
    // The entry gets a fresh random (version 4) UUID as its id.
    static Handle ScheduleWithHandle(Action action, float intervalSeconds, int32_t repeats);
    // Ends every running entry with the id; true when one matched.
    static bool Cancel(std::string_view id);
    // True while a running entry has the id (until the end of the step that drops it).
    static bool IsScheduled(std::string_view id);
    static void AddRepeats(std::string_view id, int32_t count);
    static void CancelAll();
    static DelayedInvoker* GetInstance();

    float RealDeltaTime() const { return realDeltaTime; }

    void Start() override;
    void Update() override;

private:
    static void Add(Action action, float delay, std::string id, int32_t repeats);

    double lastRealTime = 0;
    float realDeltaTime = 0;
    std::vector<Entry> active_;
    std::vector<Entry> pending_;
};
