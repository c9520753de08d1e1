#include "ads/analytics/AnalyticsLogger.h"

#include "engine/diag/Debug.h"

namespace {

std::vector<AnalyticsLogger::LoggedEvent>& Events() {
    static std::vector<AnalyticsLogger::LoggedEvent> events;
    return events;
}

}  // namespace

void AnalyticsLogger::LogEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    Events().push_back({name, parameters.value_or(Parameters{})});
    engine::Debug::Log("analytics event: " + name);
}

const std::vector<AnalyticsLogger::LoggedEvent>& AnalyticsLogger::Logged() {
    return Events();
}

void AnalyticsLogger::Reset() {
    Events().clear();
}
