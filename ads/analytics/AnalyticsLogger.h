// AnalyticsLogger: logs the game's analytics events with their parameters. This form writes each
// event to the engine log and keeps the events of the run in order (read by tests and the tester
// panel). Static, main thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class AnalyticsLogger {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    struct LoggedEvent {
        std::string name;
        Parameters parameters;
    };

    static void LogEvent(const std::string& name, const std::optional<Parameters>& parameters);
    static const std::vector<LoggedEvent>& Logged();
    static void Reset();
};
