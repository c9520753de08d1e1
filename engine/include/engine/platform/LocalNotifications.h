// LocalNotifications: reminders the device shows at a time, headless. Scheduling an id that is
// already pending replaces it; a notification whose time has come (by the wall clock) counts as
// delivered and leaves the pending list. Every change is recorded for tests. Static, main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"

namespace engine {

struct LocalNotification {
    std::string id;
    std::string title;
    std::string text;
    DateTime fireTime;  // local or UTC; compared with the wall clock in UTC
};

class LocalNotifications {
public:
    LocalNotifications() = delete;

    // False (and an error log) without an id.
    static bool Schedule(const LocalNotification& notification);
    // False when no pending notification has that id.
    static bool Cancel(std::string_view id);
    static void CancelAll();
    // Still to come, soonest first (same time: in the order scheduled).
    static std::vector<LocalNotification> Pending();

    enum class Action { Scheduled, Replaced, Cancelled, Delivered };
    struct Record {
        Action action = Action::Scheduled;
        LocalNotification notification;
        DateTime at;  // wall clock (UTC) when it happened
    };
    static const std::vector<Record>& records();
    // Forgets pending notifications and records (tests).
    static void Reset();
};

}  // namespace engine
