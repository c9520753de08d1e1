// Offline time: OfflineTimeTracker keeps the local date and time at which the player left under
// the plain stored setting "offlineTime-<key name>" (the general date-time text of the invariant
// culture) and, when the game comes back, reports the hours away, clamped to a maximum, unless
// they are fewer than a minimum. OfflineEarnings drives one tracker from the application's pause,
// focus and quit events and reports through `onOfflineEarnings`. Device local clock; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

class OfflineTimeTracker {
public:
    using Handler = std::function<void(double hours)>;

    explicit OfflineTimeTracker(std::string keyName);
    OfflineTimeTracker(std::string keyName, float minHours, float maxHours);

    void SaveLeaveTime();
    // Reports the hours since the stored leave time (when at least minHours, at most maxHours)
    // and stores now as the new leave time in every case.
    void CheckOfflineTime();

    Handler onOfflineTime = [](double) {};
    float minHours = 0.01f;
    float maxHours = 12.0f;
    std::string keyName;

private:
    std::string StoredKey() const { return "offlineTime-" + keyName; }
};

class OfflineEarnings : public engine::MonoBehaviour {
public:
    // The object that woke last.
    static inline engine::Ref<OfflineEarnings> instance;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Taken by the tracker when the object wakes.
    OfflineTimeTracker::Handler onOfflineEarnings = [](double) {};
    float minOfflineTime = 0.01f;
    float maxOfflineTime = 12.0f;

    OfflineTimeTracker* tracker() const { return tracker_.get(); }
    bool ready() const { return ready_; }

private:
    void MarkReady() { ready_ = true; }

    std::unique_ptr<OfflineTimeTracker> tracker_;
    bool ready_ = false;
};
