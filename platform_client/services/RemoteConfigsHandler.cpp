/*
 * Joins the platform client to the game's own remote configuration and analytics. Remote lookups
 * pass straight through to RemoteConfigReader. An event is copied into a coroutine that posts it
 * to the platform, waits for that to finish and only then logs it to the game's analytics.
 */
#include "platform_client/services/RemoteConfigsHandler.h"

#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/RemoteConfigReader.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"

KORRIN_HANDLER(FWRemoteConfigsHandler, KorrinSDK::Interfaces::IFirebaseManager);

engine::Json FWRemoteConfigsHandler::UserEventBody(const KorrinSDK::Interfaces::EventParameters& parameters,
                                                   bool isDiscord) {
    // The game id goes in first and the parameters are assigned over it, so a repeated key keeps
    // its last value. With id "g1" and {"reason", "x"} this gives {"gameId":"g1","reason":"x"}.
    engine::Json values{{"gameId", KorrinSDK::KorrinSettings::GetGameId()}};
    for (const auto& [key, value] : parameters) values[key] = value;
    return engine::Json{{"type", "PLAY_NATIVE_GAME"}, {"category", isDiscord ? "discord" : ""},
                        {"parameters", std::move(values)}};
}

// Takes its arguments by value: the coroutine goes on after TrackEvent has returned, when
// references to the caller's strings could be dangling.
engine::Task<void> FWRemoteConfigsHandler::TrackEventAsync(std::string name,
                                                           KorrinSDK::Interfaces::EventParameters parameters,
                                                           bool isDiscord) {
    co_await KorrinSDK::PlatformApiClient::DoPost<engine::Json>("userEvents", UserEventBody(parameters, isDiscord),
                                                                true, false, false);
    Velloran::AnalyticsParameters values;
    for (const auto& [key, value] : parameters) values[key] = value;
    AnalyticsLogger::LogEvent(name, values);
}

void FWRemoteConfigsHandler::TrackEvent(const std::string& name,
                                        const KorrinSDK::Interfaces::EventParameters& parameters, bool isDiscord) {
    TrackEventAsync(name, parameters, isDiscord);
}

std::pair<bool, std::string> FWRemoteConfigsHandler::GetRemoteValue(const std::string& key) {
    return RemoteConfigReader::TryGetString(key);
}

bool FWRemoteConfigsHandler::IsRemoteConfigReady() {
    return RemoteConfigReader::IsReady();
}
