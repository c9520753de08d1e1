// Lumkit: the static facade of the advertising and analytics kit. Bootstrap makes the kit's one
// persistent host object "Lumkit" (kept across scenes), which carries the kit's parts as child
// objects: the interstitial, rewarded and banner mechanisms, the analytics tracker, the device
// region, the attribution provider and, once consent was asked for every type, the network ads
// provider. Every entry point first resolves the instance (bootstrapping the kit when there is
// none); once the host object was destroyed the facade answers as if no kit existed.
// The static events' subscribe and unsubscribe calls are lock-free (compare-and-swap of the
// handler list); everything else runs on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/privacy/IConsentService.h"
#include "framework/utility/MulticastEvent.h"

namespace engine {
class GameObject;
}
namespace Velloran::CrossPromo {
class IAd;
class CrossPromoService;
}

namespace Fernwick::Brisklite {

class AdsProvider;
class IronSourceProvider;
class AppsFlyerProvider;
class AnalyticsTracker;
class DeviceRegionMechanism;
class InterstitialMechanism;
class RewardedMechanism;
class BannerMechanism;
class FpsCounter;

using ConversionData = Velloran::Attribution::AppsFlyer::ConversionDataMap;

class Lumkit : public engine::MonoBehaviour {
public:
    static constexpr const char* Version = "1.60.1";
    // The consent platform's identifier of the ad network.
    static constexpr const char* AdNetworkServiceId = "9dchbL797";
    static constexpr const char* FirstSessionKey = "Lumkit_FIRST_SESSION";
    static constexpr const char* LocalConfigurationResource = "Android/AndroidConfiguration";

    // --- start-up -------------------------------------------------------------------------
    // Creates the kit once (nothing once the kit was destroyed or while the app is not playing).
    static void Bootstrap();
    // The kit object, bootstrapping it when none exists; none once the kit was destroyed.
    static Lumkit* Instance();
    // True once the ads start has begun (set once per run, before SdkInitializedEvent).
    static bool IsSdkInitialized() { return isSdkInitialized; }
    static bool AdsStarted() { return isSdkInitialized; }
    // The kit's persistent host object, or none.
    static engine::GameObject* Host();
    // Starts the ads: creates the network ads provider, hands it the consent and the mechanisms
    // and initialises it. Runs once; needs the consent service.
    static void StartAds();

    // --- configuration --------------------------------------------------------------------
    // The remote value when it is not empty, else the local one, else "".
    static std::string ConfigValue(const std::string& key);
    static std::string LocalConfigValue(const std::string& key);
    static std::string RemoteConfigValue(const std::string& key);
    static std::string GetAppId();

    // --- ads ------------------------------------------------------------------------------
    static bool IsInterstitialReady(const std::string& placement);
    static bool IsRewardedAvailable(const std::string& placement, bool ignoreAvailabilityCheck = false);
    static void ShowInterstitial(const std::string& placement);
    static void ShowRewarded(const std::string& placement);
    static void ShowBanner();
    static void HideBanner();
    static void ShowMoreGames();
    static void TrackRewardedFailed(const std::string& placement);

    // --- consent, identity, games services ----------------------------------------------
    static engine::Task<void> ShowConsent();
    static engine::Task<void> OpenConsentManagement();
    static void ShowIdfaPopupIfInReview(bool inReview);
    static void ShowIdfaPopupInReview();
    static void LogInToGameServices();
    static void SetCustomUserId(const std::string& id);
    static bool IsConversionDataReceived();
    static std::optional<ConversionData> GetConversionData();

    // The cross-promotion service whose ads the mechanisms mix in (none: network ads only).
    static void UseCrossPromoService(std::shared_ptr<Velloran::CrossPromo::CrossPromoService> service);
    static Velloran::CrossPromo::CrossPromoService* CrossPromo();

    // --- development ------------------------------------------------------------------------
    static void ShowFpsCounter(float x, float y);
    static void HideFpsCounter();

    // --- events -----------------------------------------------------------------------------
    using Listener = std::function<void()>;
    static Velloran::HandlerId AddRewardedCompletedListener(Listener l) { return VideoSuccessEvent.Add(std::move(l)); }
    static void RemoveRewardedCompletedListener(Velloran::HandlerId id) { VideoSuccessEvent.Remove(id); }
    static Velloran::HandlerId AddRewardedShowFailedListener(Listener l) { return VideoFailEvent.Add(std::move(l)); }
    static void RemoveRewardedShowFailedListener(Velloran::HandlerId id) { VideoFailEvent.Remove(id); }
    static Velloran::HandlerId AddRewardedCanceledListener(Listener l) { return VideoCancelEvent.Add(std::move(l)); }
    static void RemoveRewardedCanceledListener(Velloran::HandlerId id) { VideoCancelEvent.Remove(id); }
    static Velloran::HandlerId AddRewardedShownListener(Listener l) { return VideoDisplayEvent.Add(std::move(l)); }
    static void RemoveRewardedShownListener(Velloran::HandlerId id) { VideoDisplayEvent.Remove(id); }
    static Velloran::HandlerId AddRewardedClickedListener(Listener l) { return VideoClickEvent.Add(std::move(l)); }
    static void RemoveRewardedClickedListener(Velloran::HandlerId id) { VideoClickEvent.Remove(id); }
    static Velloran::HandlerId AddInterstitialClosedListener(Listener l) { return InterstitialCloseEvent.Add(std::move(l)); }
    static void RemoveInterstitialClosedListener(Velloran::HandlerId id) { InterstitialCloseEvent.Remove(id); }
    static Velloran::HandlerId AddInterstitialShownListener(Listener l) { return InterstitialDisplayEvent.Add(std::move(l)); }
    static void RemoveInterstitialShownListener(Velloran::HandlerId id) { InterstitialDisplayEvent.Remove(id); }
    static Velloran::HandlerId AddInterstitialClickedListener(Listener l) { return InterstitialClickEvent.Add(std::move(l)); }
    static void RemoveInterstitialClickedListener(Velloran::HandlerId id) { InterstitialClickEvent.Remove(id); }
    static Velloran::HandlerId AddInterstitialFailedListener(Listener l) { return InterstitialFailEvent.Add(std::move(l)); }
    static void RemoveInterstitialFailedListener(Velloran::HandlerId id) { InterstitialFailEvent.Remove(id); }
    static Velloran::HandlerId AddSdkInitializedListener(Listener l) { return SdkInitializedEvent.Add(std::move(l)); }
    static void RemoveSdkInitializedListener(Velloran::HandlerId id) { SdkInitializedEvent.Remove(id); }
    static Velloran::HandlerId AddConversionDataListener(std::function<void(const ConversionData&)> l) {
        return ConversionDataEvent.Add(std::move(l));
    }
    static void RemoveConversionDataListener(Velloran::HandlerId id) { ConversionDataEvent.Remove(id); }
    static Velloran::HandlerId AddBannerDisplayedListener(Listener l) { return BannerDisplayEvent.Add(std::move(l)); }
    static void RemoveBannerDisplayedListener(Velloran::HandlerId id) { BannerDisplayEvent.Remove(id); }
    static Velloran::HandlerId AddApplicationResumeListener(Listener l) { return ApplicationResumeEvent.Add(std::move(l)); }
    static void RemoveApplicationResumeListener(Velloran::HandlerId id) { ApplicationResumeEvent.Remove(id); }
    static Velloran::HandlerId AddGamesLoginSucceededListener(Listener l) { return LoginInGCSuccessfullEvent.Add(std::move(l)); }
    static void RemoveGamesLoginSucceededListener(Velloran::HandlerId id) { LoginInGCSuccessfullEvent.Remove(id); }
    static Velloran::HandlerId AddGamesLoginFailedListener(Listener l) { return LoginInGCFailEvent.Add(std::move(l)); }
    static void RemoveGamesLoginFailedListener(Velloran::HandlerId id) { LoginInGCFailEvent.Remove(id); }
    static Velloran::HandlerId AddSocialSdkInitializedListener(Listener l) { return SocialSdkInitializedEvent.Add(std::move(l)); }
    static void RemoveSocialSdkInitializedListener(Velloran::HandlerId id) { SocialSdkInitializedEvent.Remove(id); }

    static inline Velloran::MulticastEvent<> VideoSuccessEvent;
    static inline Velloran::MulticastEvent<> VideoFailEvent;
    static inline Velloran::MulticastEvent<> VideoCancelEvent;
    static inline Velloran::MulticastEvent<> VideoDisplayEvent;
    static inline Velloran::MulticastEvent<> VideoClickEvent;
    static inline Velloran::MulticastEvent<> InterstitialCloseEvent;
    static inline Velloran::MulticastEvent<> InterstitialDisplayEvent;
    static inline Velloran::MulticastEvent<> InterstitialClickEvent;
    static inline Velloran::MulticastEvent<> InterstitialFailEvent;
    static inline Velloran::MulticastEvent<> SdkInitializedEvent;
    static inline Velloran::MulticastEvent<const ConversionData&> ConversionDataEvent;
    static inline Velloran::MulticastEvent<> BannerDisplayEvent;
    static inline Velloran::MulticastEvent<> ApplicationResumeEvent;
    static inline Velloran::MulticastEvent<> LoginInGCSuccessfullEvent;
    static inline Velloran::MulticastEvent<> LoginInGCFailEvent;
    static inline Velloran::MulticastEvent<> SocialSdkInitializedEvent;

    // --- the kit object's parts (none until made) ----------------------------------------
    AdsProvider* Provider() const;
    AppsFlyerProvider* AttributionProvider() const;
    AnalyticsTracker* Tracker() const;
    DeviceRegionMechanism* DeviceRegion() const;
    InterstitialMechanism* Interstitials() const;
    RewardedMechanism* Rewarded() const;
    bool IsFirstLaunch() const { return firstLaunch_; }

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // A run's start: no kit, nothing listening.
    static void ResetRunState();

private:
    void LoadLocalConfiguration();
    void OnCoreInitialization();
    void OnFirebaseRemoteConfigInitializedSuccessfulEvent();
    void HookRemoteConfigResult();
    void UnhookRemoteConfigResult();
    void OnRemoteConfigLoaded();
    void OnRemoteConfigFailed();
    void OnSocialSdkInitialized();
    void HookGameServicesLogin();
    void OnConsentChanged(Velloran::Privacy::ConsentType type);
    void OnConsentFailed(const std::string& description);
    void UnhookConsentEvents();
    void CheckAndInitProviders();
    void CreateAttributionProvider();
    void CreateBannerMechanism();
    // Either result of the remote configuration's loading lets a start that waits for it go on.
    void OnRemoteConfigReadyForAds();
    void OnRemoteConfigFailedForAds();
    void UnhookRemoteConfigForAds();
    void WaitForDeeplink();
    float GetDeeplinkWait() const;
    void StartAdsNow();
    void CreateAdsProvider();
    void WireMechanismEvents();
    void OnConversionDataReady();
    static void WarnIfConsentUndefined();
    engine::GameObject* CreateChild(const char* name);

    static inline bool destroyed = false;
    static inline bool isSdkInitialized = false;
    static inline engine::Ref<Lumkit> instance;
    static inline std::shared_ptr<Velloran::CrossPromo::CrossPromoService> crossPromo;

    bool paused_ = false;
    std::optional<std::map<std::string, std::string>> localConfiguration_;
    engine::Ref<IronSourceProvider> adsProvider_;
    engine::Ref<AppsFlyerProvider> attributionProvider_;
    engine::Ref<AnalyticsTracker> analyticsTracker_;
    engine::Ref<DeviceRegionMechanism> deviceRegion_;
    bool firstLaunch_ = false;
    std::optional<std::string> customUserId_;
    bool adsStartFlag_ = false;
    engine::Ref<InterstitialMechanism> interstitial_;
    engine::Ref<RewardedMechanism> rewarded_;
    std::shared_ptr<Velloran::CrossPromo::IAd> moreGamesAd_;
    engine::Ref<engine::GameObject> fpsCounter_;
    bool idfaPopupShown_ = false;

    Velloran::HandlerId consentChanged_ = 0, consentFailed_ = 0, coreInitialized_ = 0, coreDeinitializing_ = 0;
    Velloran::HandlerId remoteInitialized_ = 0, remoteLoaded_ = 0, remoteFailed_ = 0;
    Velloran::HandlerId remoteReadyForAds_ = 0, remoteFailedForAds_ = 0;
    Velloran::HandlerId loginSucceeded_ = 0, loginFailed_ = 0, socialInitialized_ = 0;
    Velloran::HandlerId conversionFinished_ = 0, startAdsOnConversion_ = 0;
};

}  // namespace Fernwick::Brisklite
