// FWRemoteConfigsHandler: the game's remote configuration and analytics for the platform client.
// Remote values come from the game's remote-parameter reader; each tracked event is first posted
// to the platform ("userEvents") and then, whatever the post's outcome, logged to the game's
// analytics. Keeps no state; made anew at each use; main thread.
#pragma once

#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/TypeRegistry.h"
#include "platform_client/services/ServiceInterfaces.h"

class FWRemoteConfigsHandler : public KorrinSDK::Interfaces::IFirebaseManager {
public:
    void Init() override {}
    // Starts the post and the log; returns at once.
    void TrackEvent(const std::string& name, const KorrinSDK::Interfaces::EventParameters& parameters,
                    bool isDiscord) override;
    std::pair<bool, std::string> GetRemoteValue(const std::string& key) override;
    bool IsRemoteConfigReady() override;

    // The "userEvents" body: {"type":"PLAY_NATIVE_GAME","category":"discord" or "","parameters":
    // {"gameId":..., then each parameter as text}}.
    static engine::Json UserEventBody(const KorrinSDK::Interfaces::EventParameters& parameters, bool isDiscord);
    static engine::Task<void> TrackEventAsync(std::string name, KorrinSDK::Interfaces::EventParameters parameters,
                                              bool isDiscord);
};
