/*
 * Keeps a capped in-memory record of events and passes each one on to whichever services are
 * running. The record is written before any service is looked up, so CountSent also sees events
 * that no service took.
 */
#include "ads/analytics/AnalyticsLogger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/social/SocialServices.h"

void AnalyticsLogger::LogEvent(const std::string& eventName,
                               const std::optional<Velloran::AnalyticsParameters>& parameters) {
    // The record keeps the run's latest events only: a long session sends many thousands.
    if (sentEvents.size() >= kKeptEvents) sentEvents.erase(sentEvents.begin(), sentEvents.begin() + kKeptEvents / 2);
    // The trim runs before this push, so this method keeps the list within kKeptEvents: at 1000
    // entries the oldest 500 go and the new event makes 501.
    sentEvents.push_back({eventName, parameters});
    auto analytics = Velloran::Core::GetService<Velloran::IFirebaseService>();
    // An engaged but empty parameter set also takes this branch, so such an event does not reach
    // the social SDK.
    if (parameters) {
        if (analytics) analytics->LogEvent(eventName, *parameters);
        return;
    }
    if (analytics) analytics->LogEvent(eventName);
    auto social = Velloran::Core::GetService<Velloran::IFacebookService>();
    if (social && social->IsSdkInitialized()) social->LogEvent(eventName, std::nullopt, std::nullopt);
}

// Counts within the kept record, so events already trimmed away are not included.
int AnalyticsLogger::CountSent(const std::string& eventName) {
    return static_cast<int>(std::count_if(sentEvents.begin(), sentEvents.end(),
                                          [&](const SentEvent& e) { return e.name == eventName; }));
}

namespace {
// Each run's record starts empty.
ENGINE_RUN_RESET([] { AnalyticsLogger::sentEvents.clear(); });
}  // namespace
