// IronSourceProvider: the network ads provider, a component of the kit's host object that drives
// the ad-mediation SDK (MediationSdk). It starts the SDK with the app key, a user id and segment,
// consent and test switches; loads interstitials itself (overlapping requests dropped for 5 s,
// failed loads retried after a growing, capped wait, a new load after every close or show
// failure); reports rewarded availability and, one second after a close, whether the reward was
// granted; loads, shows and hides one banner at the bottom of the screen; and turns every paid
// impression into the impression tracker's call, an "ad_impression" event and an ad-revenue
// record. Main thread.
#pragma once

#include <string>

#include "ads/provider/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Fernwick::Brisklite {

class AdImpressionTracker;
struct ImpressionData;

class IronSourceProvider : public engine::MonoBehaviour, public AdsProvider {
public:
    static constexpr const char* UsercentricsTemplateId = "9dchbL797";
    static constexpr const char* CustomSegmentNamePrefix = "ironsource_custom_segment_name_";
    static constexpr const char* CustomSegmentValuePrefix = "ironsource_custom_segment_value_";
    static constexpr float LoadGuardSeconds = 5;
    static constexpr const char* NetworkName = "IronSource";
    static constexpr const char* ShowedVideoKey = "lumkit_showed_video";
    static constexpr const char* CanceledVideoKey = "lumkit_canceled_video";
    // The longest wait before a failed load is tried again.
    static constexpr float MaxRetrySeconds = 64;

    // The wait before retrying after the n-th consecutive failed load: 2^(n/2) s, at most
    // MaxRetrySeconds.
    static float RetryDelay(float failures);

#define LUMKIT_PROVIDER_EVENT(Name, Kind, Event)                             \
    Id Add##Name(Kind h) override { return Event.Add(std::move(h)); } \
    void Remove##Name(Id id) override { Event.Remove(id); }
    LUMKIT_PROVIDER_EVENT(InterstitialShowFailed, Handler, interstitialShowFailed_)
    LUMKIT_PROVIDER_EVENT(InterstitialClosed, Handler, interstitialClosed_)
    LUMKIT_PROVIDER_EVENT(InterstitialLoaded, Handler, interstitialLoaded_)
    LUMKIT_PROVIDER_EVENT(InterstitialLoadFailed, Handler, interstitialLoadFailed_)
    LUMKIT_PROVIDER_EVENT(InterstitialShown, TextHandler, interstitialShown_)
    LUMKIT_PROVIDER_EVENT(InterstitialClicked, Handler, interstitialClicked_)
    LUMKIT_PROVIDER_EVENT(InterstitialLoadRequested, Handler, interstitialLoadRequested_)
    LUMKIT_PROVIDER_EVENT(RewardedAvailable, Handler, rewardedAvailable_)
    LUMKIT_PROVIDER_EVENT(RewardedUnavailable, Handler, rewardedUnavailable_)
    LUMKIT_PROVIDER_EVENT(RewardedShown, TextHandler, rewardedShown_)
    LUMKIT_PROVIDER_EVENT(RewardedCompleted, Handler, rewardedCompleted_)
    LUMKIT_PROVIDER_EVENT(RewardedShowFailed, TextHandler, rewardedShowFailed_)
    LUMKIT_PROVIDER_EVENT(RewardedCanceled, Handler, rewardedCanceled_)
    LUMKIT_PROVIDER_EVENT(RewardedClicked, Handler, rewardedClicked_)
    LUMKIT_PROVIDER_EVENT(RewardedShowStarted, Handler, rewardedShowStarted_)
    LUMKIT_PROVIDER_EVENT(BannerDisplayed, Handler, bannerDisplayed_)
    LUMKIT_PROVIDER_EVENT(BannerHidden, Handler, bannerHidden_)
    LUMKIT_PROVIDER_EVENT(BannerLoadFailed, Handler, bannerLoadFailed_)
    LUMKIT_PROVIDER_EVENT(BannerClicked, TextHandler, bannerClicked_)
#undef LUMKIT_PROVIDER_EVENT

    void Initialize(bool autoInterstitialCaching) override;
    // Kept for Initialize; once the SDK was set up, a change is applied to it at once.
    void SetConsent(bool granted) override;
    void PrepareInterstitial() override;
    bool IsInterstitialReady(const std::string& placement) override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedReady(const std::string& placement) override;
    bool IsRewardedShowing() override { return rewardedShowing; }
    void ShowVideoForCoin(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override;

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool IsInitialized() const { return initialized; }
    bool IsConsentGranted() const { return consentGranted; }
    bool IsBannerWanted() const { return bannerWanted; }
    AdImpressionTracker* ImpressionTracker() const { return impressionTracker.get(); }

protected:
    virtual void OnRewardedShowStarted() { rewardedShowStarted_.Invoke(); }
    virtual void OnRewardedAvailable() { rewardedAvailable_.Invoke(); }
    virtual void OnRewardedUnavailable() { rewardedUnavailable_.Invoke(); }
    virtual void OnRewardedOpened() { rewardedShown_.Invoke(rewardedPlacement); }
    virtual void OnRewardedClicked() { rewardedClicked_.Invoke(); }

private:
    void SubscribeSdkEvents();
    void UnsubscribeSdkEvents();
    void SetUserSegment();
    void ApplyConsent(bool granted);
    void WarnIfNoAdvertisingConsent() const;
    void CompleteIronSourceInitialization();
    void LoadInterstitial();
    void LoadBanner();
    void HideBannerNow();
    void OnImpressionDataReady(const ImpressionData& impression);
    // Runs `action` at the end of this frame, or after `seconds` of real time; dropped when the
    // provider is gone by then.
    void Later(float seconds, std::function<void()> action);

    bool initialized = false;
    bool sdkSetUp = false;
    bool autoInterstitialCaching = false;
    bool consentGranted = false;
    bool interstitialShowing = false;
    bool interstitialLoading = false;
    float interstitialLoadRequestTime = 0;
    float interstitialLoadFailures = 0;
    std::string interstitialPlacement;
    bool rewardedShowing = false;
    bool rewardGranted = false;
    std::string rewardedPlacement;
    bool bannerWanted = false;
    bool bannerLoaded = false;
    bool bannerLoading = false;
    float bannerLoadRequestTime = 0;
    float bannerLoadFailures = 0;
    engine::Ref<AdImpressionTracker> impressionTracker;

    Velloran::MulticastEvent<> interstitialShowFailed_, interstitialClosed_, interstitialLoaded_,
        interstitialLoadFailed_, interstitialClicked_, interstitialLoadRequested_;
    Velloran::MulticastEvent<const std::string&> interstitialShown_;
    Velloran::MulticastEvent<> rewardedAvailable_, rewardedUnavailable_, rewardedCompleted_, rewardedCanceled_,
        rewardedClicked_, rewardedShowStarted_;
    Velloran::MulticastEvent<const std::string&> rewardedShown_, rewardedShowFailed_;
    Velloran::MulticastEvent<> bannerDisplayed_, bannerHidden_, bannerLoadFailed_;
    Velloran::MulticastEvent<const std::string&> bannerClicked_;

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Fernwick::Brisklite
