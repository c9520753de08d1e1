/*
 * Turns a stored leave time into hours away when the game comes back. OfflineEarnings owns one
 * tracker, built in Awake, and passes it the application events: leaving saves the time, returning
 * checks it. A check also saves, so the pause and focus events of one return report the absence
 * once.
 */
#include "foundation/scheduling/OfflineTime.h"

#include <algorithm>

#include "engine/time/DateTime.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(OfflineEarnings, "OfflineEarnings", engine::MonoBehaviour) {
    type.Field("minOfflineTime", &OfflineEarnings::minOfflineTime)
        .Field("maxOfflineTime", &OfflineEarnings::maxOfflineTime);
}

OfflineTimeTracker::OfflineTimeTracker(std::string key) : keyName(std::move(key)) {}

OfflineTimeTracker::OfflineTimeTracker(std::string key, float minimumHours, float maximumHours)
    : minHours(minimumHours), maxHours(maximumHours), keyName(std::move(key)) {}

void OfflineTimeTracker::SaveLeaveTime() {
    engine::PlayerPrefs::SetString(StoredKey(), engine::DateTime::Now().ToString());
}

void OfflineTimeTracker::CheckOfflineTime() {
    const engine::DateTime now = engine::DateTime::Now();
    // Now is the default, so a first run measures about zero hours instead of failing to parse.
    const std::string stored = engine::PlayerPrefs::GetString(StoredKey(), now.ToString());
    engine::DateTime left;
    const bool parsed = engine::DateTime::TryParse(stored, left);
    // Must follow the read above, and comes before the handler so that a throwing handler cannot
    // leave the old time to be counted again.
    SaveLeaveTime();
    if (!parsed) {
        // Written under other regional rules, say: nothing is reported, and the value was just
        // replaced by one that reads back.
        engine::Debug::LogWarning("OfflineTimeTracker: the stored leave time of " + keyName +
                                  " is not a date and time; it was reset");
        return;
    }
    const double hours = (now - left).TotalHours();
    // At the defaults, 0.01 hours is 36 seconds, and 20 hours away are reported as 12.
    if (hours < minHours) return;
    onOfflineTime(std::min(hours, static_cast<double>(maxHours)));
}

void OfflineEarnings::Awake() {
    instance = this;
    // The object's name becomes part of the storage key, so renaming the object loses the saved
    // time.
    tracker_ = std::make_unique<OfflineTimeTracker>(name(), minOfflineTime, maxOfflineTime);
    tracker_->onOfflineTime = onOfflineEarnings ? onOfflineEarnings : [](double) {};
}

void OfflineEarnings::Start() {
    engine::Ref<OfflineEarnings> self(this);
    // The object may be gone by then; a destroyed one is left alone.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->MarkReady();
        },
        1.0f, "");
}

void OfflineEarnings::OnApplicationPause(bool paused) {
    if (!tracker_) return;
    if (paused)
        tracker_->SaveLeaveTime();
    else
        tracker_->CheckOfflineTime();
}

void OfflineEarnings::OnApplicationFocus(bool focused) {
    if (!tracker_ || !ready_) return;
    if (focused)
        tracker_->CheckOfflineTime();
    else
        tracker_->SaveLeaveTime();
}

void OfflineEarnings::OnApplicationQuit() {
    if (tracker_) tracker_->SaveLeaveTime();
}
