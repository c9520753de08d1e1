// Pending notifications in scheduling order; delivery is settled whenever the list is looked at,
// against the wall clock, so it needs no frame hook.
#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include "core/EngineInternal.h"
#include "engine/diag/Debug.h"

namespace engine {

namespace {

// Pending holds what is still to fire; records is the history of what happened to each
// notification.
struct State {
    std::vector<LocalNotification> pending;
    std::vector<LocalNotifications::Record> records;
};

State& S() {
    static State s;
    return s;
}

ENGINE_RUN_RESET(&LocalNotifications::Reset);

// Fire times may be local or UTC; comparisons go through here so that they compare instants, not
// clock readings.
DateTime Utc(const DateTime& t) {
    return t.Kind() == DateTimeKind::Utc ? t : t.ToUniversalTime();
}

// Stamps the moment of noting, not the fire time: one due at 10:00 and settled at 10:05 is
// recorded as 10:05.
void Note(LocalNotifications::Action action, const LocalNotification& n) {
    S().records.push_back({action, n, DateTime::UtcNow()});
}

// Moves every notification whose time has come from pending to delivered.
void Deliver() {
    // Read once, so the whole pass is judged against the same instant.
    const DateTime now = DateTime::UtcNow();
    auto& pending = S().pending;
    std::vector<LocalNotification> due;
    std::erase_if(pending, [&](const LocalNotification& n) {
        // A fire time equal to now already counts as due.
        if (Utc(n.fireTime) > now) return false;
        due.push_back(n);
        return true;
    });
    // Delivery is noted by fire time, not scheduling order: with A due at 10:05 and B at 10:02, B
    // comes first. The stable sort keeps equal times in scheduling order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return Utc(a.fireTime) < Utc(b.fireTime); });
    for (const auto& n : due) Note(LocalNotifications::Action::Delivered, n);
}

}  // namespace

bool LocalNotifications::Schedule(const LocalNotification& notification) {
    if (notification.id.empty()) {
        Debug::LogError("LocalNotifications.Schedule: a notification needs an id ('" + notification.title +
                        "')");
        return false;
    }
    // Settled before the search, so an old notification with this id that is already due is noted
    // as delivered, not as replaced.
    Deliver();
    auto& pending = S().pending;
    auto it =
        std::find_if(pending.begin(), pending.end(), [&](const auto& n) { return n.id == notification.id; });
    const bool replacing = it != pending.end();
    // The replacement goes to the back, so it takes a new place in scheduling order.
    if (replacing) pending.erase(it);
    pending.push_back(notification);
    Note(replacing ? Action::Replaced : Action::Scheduled, notification);
    return true;
}

// False also for a notification that has come due, since settling first takes it off the list.
bool LocalNotifications::Cancel(std::string_view id) {
    Deliver();
    auto& pending = S().pending;
    auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& n) { return n.id == id; });
    if (it == pending.end()) return false;
    // Noted before the erase, which invalidates the iterator.
    Note(Action::Cancelled, *it);
    pending.erase(it);
    return true;
}

void LocalNotifications::CancelAll() {
    Deliver();
    for (const auto& n : S().pending) Note(Action::Cancelled, n);
    S().pending.clear();
}

std::vector<LocalNotification> LocalNotifications::Pending() {
    Deliver();
    // Sorts a copy, so the stored list keeps its scheduling order.
    std::vector<LocalNotification> out = S().pending;
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return Utc(a.fireTime) < Utc(b.fireTime); });
    return out;
}

const std::vector<LocalNotifications::Record>& LocalNotifications::records() {
    return S().records;
}

// Drops everything without noting any cancellation.
void LocalNotifications::Reset() {
    S().pending.clear();
    S().records.clear();
}

}  // namespace engine
