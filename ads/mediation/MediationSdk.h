// MediationSdk: the game side of the ad-mediation SDK. Static calls reach the SDK's platform class
// through the Android bridge; its notifications arrive on one listener proxy, from whatever thread
// the SDK uses, and are handed to the main thread (ThreadUtility) before any event below is
// raised, so every handler runs on the main thread.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/utility/MulticastEvent.h"

namespace Fernwick::Brisklite {

// One paid impression as the SDK reports it.
struct ImpressionData {
    std::optional<double> revenue;  // in US dollars, when the network reports it
    std::string adNetwork;
    std::string adUnit;  // the ad format: "interstitial", "rewarded_video" or "banner"
    std::string placement;
    std::string instanceName;  // the ad-network instance that served the ad

    std::string ToString() const;
};

class MediationSdk {
public:
    static constexpr const char* ClassName = "com.velloran.mediation.MediationSdk";
    static constexpr const char* ListenerInterface = "com.velloran.mediation.MediationListener";
    static constexpr const char* BannerSize = "SMART";
    static constexpr const char* BannerPosition = "BOTTOM";

    // Makes the listener (once per run) and hands it to the SDK.
    static void Listen();
    static void Init(const std::string& appKey);
    static void SetUserId(const std::string& id);
    static void SetConsent(bool granted);
    static void SetMetaData(const std::string& key, const std::string& value);
    static void ShouldTrackNetworkState(bool track);
    static void SetClientSideCallbacks(bool on);
    static void SetSegment(const std::map<std::string, std::string>& customValues);
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static bool IsInterstitialPlacementCapped(const std::string& placement);
    static void ShowInterstitial(const std::string& placement);
    static bool IsRewardedVideoAvailable();
    static bool IsRewardedVideoPlacementCapped(const std::string& placement);
    static void ShowRewardedVideo(const std::string& placement);
    static void LoadBanner();
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void OnApplicationPause(bool paused);
    static void ValidateIntegration();
    static void LaunchTestSuite();

    static inline Velloran::MulticastEvent<> onInitializationComplete;
    static inline Velloran::MulticastEvent<const std::string&> onSegmentReceived;
    static inline Velloran::MulticastEvent<const ImpressionData&> onImpressionDataReady;
    static inline Velloran::MulticastEvent<> onInterstitialAdReady;
    static inline Velloran::MulticastEvent<const std::string&> onInterstitialAdLoadFailed;
    static inline Velloran::MulticastEvent<> onInterstitialAdOpened;
    static inline Velloran::MulticastEvent<> onInterstitialAdClicked;
    static inline Velloran::MulticastEvent<> onInterstitialAdClosed;
    static inline Velloran::MulticastEvent<const std::string&> onInterstitialAdShowFailed;
    static inline Velloran::MulticastEvent<bool> onRewardedVideoAvailabilityChanged;
    static inline Velloran::MulticastEvent<> onRewardedVideoAdOpened;
    static inline Velloran::MulticastEvent<const std::string&> onRewardedVideoAdRewarded;
    static inline Velloran::MulticastEvent<> onRewardedVideoAdClosed;
    static inline Velloran::MulticastEvent<const std::string&> onRewardedVideoAdShowFailed;
    static inline Velloran::MulticastEvent<> onBannerAdLoaded;
    static inline Velloran::MulticastEvent<const std::string&> onBannerAdLoadFailed;
    static inline Velloran::MulticastEvent<> onBannerAdClicked;
};

}  // namespace Fernwick::Brisklite
