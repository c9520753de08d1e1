// AnalyticsLogger: the game's one door to analytics. An event with parameters goes to the
// framework's analytics service; one without also goes to the social SDK as an app event when
// that SDK is initialised. A missing service drops the event quietly. The run's latest events
// (at most kKeptEvents; the older half goes when it is full) are kept in `sentEvents` so the
// game's own tests can see what was told. Static; main thread.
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

    static constexpr std::size_t kKeptEvents = 1000;
    static inline std::vector<SentEvent> sentEvents;
};
