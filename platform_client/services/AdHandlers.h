// The game's ad handler and ad-revenue trackers for the platform client: FWAdHandler asks the
// game's ads manager; FWAdTrackerAL reports revenue to the platform when asked; FWAdTrackerIS
// reports the revenue of every impression the ad-mediation SDK announces; DummyAdHandler only
// warns. Handlers named by the platform settings, made anew at each use; main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "platform_client/services/ServiceInterfaces.h"

namespace Fernwick::Brisklite {
struct ImpressionData;
}

class FWAdHandler : public KorrinSDK::Interfaces::IAdHandler {
public:
    bool IsInterstitialReady(const std::string& placement) override;
    void ShowInterstitial(const std::string& placement, std::function<void()> onDone) override;
    bool IsRewardedReady(const std::string& placement) override;
    void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) override;
};

// The "ads" post both trackers send: {"type", "gameId", "method", "revenue"}; not awaited.
void PostAdRevenue(const std::string& adType, const std::string& method, double revenue);

class FWAdTrackerAL : public KorrinSDK::Interfaces::IAdTracker {
public:
    void StartTracking() override {}
    void TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) override;
};

class FWAdTrackerIS : public KorrinSDK::Interfaces::IAdTracker,
                      public std::enable_shared_from_this<FWAdTrackerIS> {
public:
    // Subscribes to the mediation SDK's impressions; a repeated start keeps one subscription.
    void StartTracking() override;
    void TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) override;

private:
    void OnImpression(const Fernwick::Brisklite::ImpressionData& impression);
    uint64_t impressions_ = 0;
};

class DummyAdHandler : public KorrinSDK::Interfaces::IAdTracker {
public:
    void StartTracking() override;
    void TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) override;
};
