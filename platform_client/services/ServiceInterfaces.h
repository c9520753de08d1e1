// The service interfaces through which the platform client reaches the game's ads, ad-revenue
// tracking, analytics and remote configuration, haptics, local notifications and games-service
// sign-in. The platform settings name one implementation class per interface (BaseContainer);
// handlers keep no state between calls. Main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/DateTime.h"

namespace KorrinSDK::Interfaces {

// Analytics parameters in the order they were given; each value is sent as its text form.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class IAdHandler {
public:
    virtual ~IAdHandler() = default;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> onDone) = 0;
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) = 0;
};

class IAdTracker {
public:
    virtual ~IAdTracker() = default;
    virtual void StartTracking() = 0;
    virtual void TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) = 0;
};

class IFirebaseManager {
public:
    virtual ~IFirebaseManager() = default;
    virtual void Init() = 0;
    virtual void TrackEvent(const std::string& name, const EventParameters& parameters, bool isDiscord) = 0;
    // (found, value)
    virtual std::pair<bool, std::string> GetRemoteValue(const std::string& key) = 0;
    virtual bool IsRemoteConfigReady() = 0;
};

class IHapticHandler {
public:
    virtual ~IHapticHandler() = default;
    virtual void Light() = 0;
    virtual void Medium() = 0;
    virtual void Heavy() = 0;
    virtual void Success() = 0;
};

class INotificationInterface {
public:
    virtual ~INotificationInterface() = default;
    virtual void ScheduleNotification(engine::TimeSpan delay, const std::string& title, const std::string& body,
                                      const std::string& notificationId) = 0;
    // Kept for implementations; nothing calls it.
    virtual void Prepare() = 0;
};

class IPlayGamesManager {
public:
    virtual ~IPlayGamesManager() = default;
    virtual void Init() = 0;
    // (success, code); the code is empty on failure.
    virtual void RequestServerAuthCode(std::function<void(bool, std::string)> onResult) = 0;
    virtual void SignIn(std::function<void(bool)> onResult) = 0;
    virtual bool IsSignedIn() = 0;
    virtual std::string GetPlayerName() = 0;
};

}  // namespace KorrinSDK::Interfaces
