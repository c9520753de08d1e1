// AnalyticsLogger: the game's one door to analytics: an event by name, with or without
// parameters, goes to the analytics service and the social SDK when the framework has them.
// Every event sent in this run is also kept in `sentEvents` for the tester tools. Static; main
// thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/firebase/FirebaseWrappers.h"

class AnalyticsLogger {
public:
    struct SentEvent {
        std::string name;
        std::optional<Velloran::AnalyticsParameters> parameters;
    };

    static void LogEvent(const std::string& eventName,
                         const std::optional<Velloran::AnalyticsParameters>& parameters = std::nullopt);
    // How many times an event of that name was sent in this run.
    static int CountSent(const std::string& eventName);

    static inline std::vector<SentEvent> sentEvents;
};
