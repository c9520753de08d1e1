// The games-service sign-in for the platform client: PlayGamesManager over the games-service SDK
// (silent sign-in first, then the manual one, with an analytics event for each failure, and the
// one-time server code the platform exchanges for tokens); DummyPlayGamesManager logs an error and
// answers failure. Made anew at each use; SDK answers run on the main thread.
#pragma once

#include <functional>
#include <string>

#include "platform_client/services/ServiceInterfaces.h"

class PlayGamesManager : public KorrinSDK::Interfaces::IPlayGamesManager {
public:
    static constexpr const char* kSdkClass = "com.velloran.games.GamesSdkBridge";

    void Init() override;
    void RequestServerAuthCode(std::function<void(bool, std::string)> onResult) override;
    void SignIn(std::function<void(bool)> onResult) override;
    bool IsSignedIn() override;
    std::string GetPlayerName() override;

private:
    static void Authenticate(bool manual, std::function<void(const std::string&)> onStatus);
    static void TrackFailure(const char* eventName, const std::string& status);
};

class DummyPlayGamesManager : public KorrinSDK::Interfaces::IPlayGamesManager {
public:
    void Init() override;
    void RequestServerAuthCode(std::function<void(bool, std::string)> onResult) override;
    void SignIn(std::function<void(bool)> onResult) override;
    bool IsSignedIn() override;
    std::string GetPlayerName() override;
};
