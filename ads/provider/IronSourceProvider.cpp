/*
 * Runs interstitials, rewarded videos and a banner on MediationSdk and turns the SDK's
 * notifications into the AdsProvider events. Initialize makes the settings that precede
 * MediationSdk::Init; loads and shows then wait for the initialized flag, which is set when the
 * SDK reports completion. Show calls record placements and state flags that the SDK handlers read
 * later, so both sides must agree on them. Retries and deferred events go through Later. The SDK's
 * events are static and outlive the component, so each subscription is stored with its undo step
 * for OnDestroy.
 */
#include "ads/provider/IronSourceProvider.h"

#include <cmath>

#include "ads/attribution/AttributionGlue.h"
#include "ads/core/Lumkit.h"
#include "ads/mediation/MediationSdk.h"
#include "ads/native/NativeBridges.h"
#include "ads/tracking/AdImpressionTracker.h"
#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/StringUtil.h"
#include "engine/time/Time.h"
#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/utility/ThreadUtility.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(IronSourceProvider, "Fernwick.Brisklite.IronSourceProvider", engine::MonoBehaviour) {}

namespace {

const Velloran::LogChannel kIronSourceProviderLog("Fernwick.Brisklite.IronSourceProvider");

using Velloran::Core;
using Velloran::Attribution::AppsFlyer::IAttributionService;

// The clock for both load guards, which use only the difference between two readings.
float ProviderNow() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

// The wait grows by a factor of about 1.41 per failure in a row: before the cap, 1 failure gives
// 1.41 s, 2 give 2 s, 4 give 4 s and 6 give 8 s. A successful load sets the count back to zero, so
// the next failure starts from the short wait.
float IronSourceProvider::RetryDelay(float failures) {
    return std::min(MaxRetrySeconds, std::pow(2.0f, failures * 0.5f));
}

// Runs an action after a wait, or at the end of the frame when seconds is zero or less, so the
// action does not run inside the caller's own call. The lambda captures nothing and takes all it
// needs as parameters: a coroutine frame copies its parameters, whereas captures would be lost
// with the lambda object when Later returns.
void IronSourceProvider::Later(float seconds, std::function<void()> action) {
    auto routine = [](engine::Ref<IronSourceProvider> self, float wait, std::function<void()> run) -> engine::Routine {
        if (wait > 0)
            co_yield engine::WaitForSecondsRealtime(wait);
        else
            co_yield engine::WaitForEndOfFrame{};
        // The component may be destroyed during the wait. This check is what lets the actions
        // capture a raw this or p.
        if (self) run();
    };
    StartCoroutine(routine(engine::Ref<IronSourceProvider>(this), seconds, std::move(action)));
}

// --- start ----------------------------------------------------------------------------------

void IronSourceProvider::Initialize(bool autoCaching) {
    kIronSourceProviderLog.Info("START Init IronSource");
    autoInterstitialCaching = autoCaching;
    const std::string appKey = Lumkit::LocalConfigValue("IronSource_id");
    AdQualityBridge::Initialize(appKey);

    engine::GameObject* trackerObject = engine::GameObject::Create("AdImpressionTracker");
    impressionTracker = trackerObject->AddComponent<AdImpressionTracker>();
    impressionTracker->Initialize();
    trackerObject->transform()->SetParent(gameObject()->transform());

    MediationSdk::Listen();
    SetUserSegment();
    MediationSdk::SetClientSideCallbacks(true);
    SubscribeSdkEvents();
    bannerWanted = false;
    bannerLoading = false;
    // Applies the answer stored by SetConsent calls made before this point. sdkSetUp is raised
    // just after, and from then on SetConsent passes new answers straight on.
    ApplyConsent(consentGranted);
    sdkSetUp = true;
    if (auto attribution = Core::GetService<IAttributionService>()) MediationSdk::SetUserId(attribution->UniqueDeviceId());
    if (engine::StringUtil::ToUpperInvariant(Lumkit::ConfigValue("IS_TEST_SUITE_ON")) == "TRUE")
        MediationSdk::SetMetaData("is_test_suite", "enable");
    // This comparison is exact, unlike the test-suite check above, which raises the case first:
    // "true" here leaves tracking on.
    MediationSdk::ShouldTrackNetworkState(Lumkit::ConfigValue("IS_NETWORK_CHANGE_STATUS_OFF") != "TRUE");
    MediationSdk::Init(appKey);
    kIronSourceProviderLog.Info("END Init IronSource");
}

// Collects up to three configured name and value pairs plus device memory and the ad source. A
// pair with an empty half is skipped. emplace keeps the first entry for a name, so a configured
// pair wins over a later one with the same name.
void IronSourceProvider::SetUserSegment() {
    std::map<std::string, std::string> custom;
    for (const char* n : {"1", "2", "3"}) {
        const std::string name = Lumkit::ConfigValue(std::string(CustomSegmentNamePrefix) + n);
        const std::string value = Lumkit::ConfigValue(std::string(CustomSegmentValuePrefix) + n);
        if (!name.empty() && !value.empty()) custom.emplace(name, value);
    }
    custom.emplace("RAMMemory", std::to_string(engine::SystemInfo::systemMemorySize()));
    if (engine::PlayerPrefs::HasKey(AppsFlyerProvider::AdSourceKey)) {
        std::string source = engine::PlayerPrefs::GetString(AppsFlyerProvider::AdSourceKey);
        // Removes the separators from the source: "my-ad_source 1" is sent as "myadsource1".
        std::erase_if(source, [](char c) { return c == '-' || c == '_' || c == ' '; });
        custom.emplace("AdSource", source);
    }
    // Hooked before SetSegment, so the SDK's answer to that call is logged.
    const auto id = MediationSdk::onSegmentReceived.Add([](const std::string& segment) {
        kIronSourceProviderLog.InfoFormat("IronSourceProvider :: onSegmentReceivedEvent :: {0}", segment);
    });
    unsubscribe_.push_back([id] { MediationSdk::onSegmentReceived.Remove(id); });
    MediationSdk::SetSegment(custom);
}

// Connects each SDK event to a handler that changes the state flags and raises the provider's own
// events. The handlers capture nothing and receive the provider as p, which hook resolves from a
// Ref at each notification, so a destroyed provider is skipped.
void IronSourceProvider::SubscribeSdkEvents() {
    engine::Ref<IronSourceProvider> self(this);
    auto hook = [this, self](auto& event, auto handler) {
        const auto id = event.Add([self, handler](auto&&... args) {
            if (IronSourceProvider* p = self.get()) handler(p, args...);
        });
        // Keeping the event by reference is valid because the events passed in are static members
        // that live for the whole run.
        unsubscribe_.push_back([&event, id] { event.Remove(id); });
    };
    hook(MediationSdk::onInitializationComplete, [](IronSourceProvider* p) { p->CompleteIronSourceInitialization(); });
    hook(MediationSdk::onImpressionDataReady,
         [](IronSourceProvider* p, const ImpressionData& data) { p->OnImpressionDataReady(data); });

    hook(MediationSdk::onInterstitialAdReady, [](IronSourceProvider* p) {
        p->interstitialLoadFailures = 0;
        // Cleared before the listeners run, so a load requested by one of them is not held back by
        // the guard.
        p->interstitialLoading = false;
        p->interstitialLoaded_.Invoke();
    });
    hook(MediationSdk::onInterstitialAdLoadFailed, [](IronSourceProvider* p, const std::string&) {
        p->interstitialLoading = false;
        p->interstitialLoadFailed_.Invoke();
        // Counted before the delay is computed, so the first failure waits for RetryDelay(1). If
        // another load has begun by then, the guard in LoadInterstitial drops the retry.
        p->interstitialLoadFailures += 1;
        p->Later(RetryDelay(p->interstitialLoadFailures), [p] { p->LoadInterstitial(); });
    });
    // The SDK's event carries no placement, so the one saved by ShowInterstitial is passed on.
    hook(MediationSdk::onInterstitialAdOpened, [](IronSourceProvider* p) { p->interstitialShown_.Invoke(p->interstitialPlacement); });
    hook(MediationSdk::onInterstitialAdClicked, [](IronSourceProvider* p) {
        kIronSourceProviderLog.Info("IronSourceProvider :: OnInterstitialAdClicked");
        p->interstitialClicked_.Invoke();
    });
    hook(MediationSdk::onInterstitialAdClosed, [](IronSourceProvider* p) {
        kIronSourceProviderLog.Info("IronSourceProvider :: OnInterstitialAdClosed");
        // Closed and show-failed both test and clear this flag, so one show ends with one of the
        // two events, and a repeated notice is ignored. The next ad is requested straight after.
        if (!p->interstitialShowing) return;
        p->interstitialShowing = false;
        p->interstitialClosed_.Invoke();
        p->LoadInterstitial();
    });
    hook(MediationSdk::onInterstitialAdShowFailed, [](IronSourceProvider* p, const std::string&) {
        if (!p->interstitialShowing) return;
        p->interstitialShowing = false;
        p->interstitialShowFailed_.Invoke();
        p->LoadInterstitial();
    });

    hook(MediationSdk::onRewardedVideoAvailabilityChanged, [](IronSourceProvider* p, bool available) {
        if (available) {
            kIronSourceProviderLog.Info("IronSourceProvider :: RewardedVideoAvailableEvent");
            p->OnRewardedAvailable();
        } else {
            kIronSourceProviderLog.Info("IronSourceProvider :: RewardedVideoUnavailableEvent");
            p->OnRewardedUnavailable();
        }
    });
    hook(MediationSdk::onRewardedVideoAdOpened, [](IronSourceProvider* p) {
        kIronSourceProviderLog.Info("IronSourceProvider :: RewardedVideoAdOpenedEvent");
        p->OnRewardedOpened();
    });
    hook(MediationSdk::onRewardedVideoAdRewarded, [](IronSourceProvider* p, const std::string& rewardName) {
        kIronSourceProviderLog.Info("IronSourceProvider :: RewardedVideoAdRewardedEvent :: " + rewardName);
        // Only recorded here; the outcome is announced after the close.
        p->rewardGranted = true;
    });
    hook(MediationSdk::onRewardedVideoAdClosed, [](IronSourceProvider* p) {
        kIronSourceProviderLog.Info("IronSourceProvider :: RewardedVideoAdClosedEvent");
        p->rewardedShowing = false;
        // The SDK may report the reward after the close, so the decision waits a second: closed at
        // 0 s and rewarded at 0.4 s still counts as completed. With no reward by then, the view is
        // stored as canceled.
        p->Later(1.0f, [p] {
            if (p->rewardGranted) {
                p->rewardedCompleted_.Invoke();
            } else {
                engine::PlayerPrefs::SetInt(CanceledVideoKey, engine::PlayerPrefs::GetInt(CanceledVideoKey, 0) + 1);
                p->rewardedCanceled_.Invoke();
            }
        });
    });
    hook(MediationSdk::onRewardedVideoAdShowFailed, [](IronSourceProvider* p, const std::string&) {
        kIronSourceProviderLog.Info("IronSourceProvider :: VideoFailEvent");
        p->rewardedShowing = false;
        // Copied now, because another show request could change rewardedPlacement before the
        // deferred event runs.
        const std::string placement = p->rewardedPlacement;
        p->Later(0, [p, placement] { p->rewardedShowFailed_.Invoke(placement); });
        // Takes back the view that ShowVideoForCoin counted before the show.
        engine::PlayerPrefs::SetInt(ShowedVideoKey, engine::PlayerPrefs::GetInt(ShowedVideoKey, 0) - 1);
    });

    hook(MediationSdk::onBannerAdLoaded, [](IronSourceProvider* p) {
        p->bannerLoadFailures = 0;
        p->bannerDisplayed_.Invoke();
        p->bannerLoaded = true;
        p->bannerLoading = false;
        if (p->bannerWanted)
            p->bannerDisplayed_.Invoke();
        else
            p->HideBannerNow();
    });
    hook(MediationSdk::onBannerAdLoadFailed, [](IronSourceProvider* p, const std::string&) {
        MediationSdk::DestroyBanner();
        p->bannerLoaded = false;
        p->bannerLoading = false;
        p->bannerLoadFailed_.Invoke();
        p->bannerLoadFailures += 1;
        // A failing network is asked again after a growing wait, not every frame.
        if (p->bannerWanted)
            p->Later(RetryDelay(p->bannerLoadFailures), [p] {
                // Checked again after the wait: the banner may no longer be wanted, or another
                // call may have loaded it or begun to.
                if (p->bannerWanted && !p->bannerLoaded && !p->bannerLoading) p->LoadBanner();
            });
    });
    hook(MediationSdk::onBannerAdClicked, [](IronSourceProvider* p) { p->bannerClicked_.Invoke(NetworkName); });
}

// Clearing the list makes a second call do nothing.
void IronSourceProvider::UnsubscribeSdkEvents() {
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

// Opens the gate for loads and shows. The first interstitial load is put off to the end of the
// frame, outside the SDK's notification.
void IronSourceProvider::CompleteIronSourceInitialization() {
    kIronSourceProviderLog.Info("IronSourceProvider :: CompleteIronSourceInitialization");
    initialized = true;
    if (autoInterstitialCaching) Later(0, [this] { LoadInterstitial(); });
}

// --- consent ----------------------------------------------------------------------------------

void IronSourceProvider::SetConsent(bool granted) {
    consentGranted = granted;
    if (sdkSetUp) ApplyConsent(granted);
}

// Sends one answer to each SDK. "do_not_sell" is the opposite of consent, so granted gives
// "false". The audience SDK's step takes no argument, because it reads its own status from the
// consent service.
void IronSourceProvider::ApplyConsent(bool granted) {
    FacebookDataProcessingConsent::Apply();
    consentGranted = granted;
    AdQualityBridge::SetUserConsent(granted);
    MediationSdk::SetConsent(granted);
    MediationSdk::SetMetaData("do_not_sell", granted ? "false" : "true");
}

// Only logs: the caller goes on with or without this consent. Without the service nothing is
// logged.
void IronSourceProvider::WarnIfNoAdvertisingConsent() const {
    auto advertisingId = Core::GetService<Velloran::AdvertisingId::IAdvertisingIdService>();
    if (advertisingId && advertisingId->GetCachedConsentStatus() != Velloran::Privacy::ConsentStatus::Granted)
        kIronSourceProviderLog.Warning("Advertising identifier consent not granted!");
}

// --- interstitials ------------------------------------------------------------------------------

void IronSourceProvider::LoadInterstitial() {
    if (!initialized) return;
    WarnIfNoAdvertisingConsent();
    if (interstitialLoading) {
        if (ProviderNow() - interstitialLoadRequestTime < LoadGuardSeconds) return;
        interstitialLoading = false;
    }
    kIronSourceProviderLog.Info("IronSourceProvider :: LoadInterstitial");
    interstitialLoadRequested_.Invoke();
    interstitialLoading = true;
    interstitialLoadRequestTime = ProviderNow();
    MediationSdk::LoadInterstitial();
}

void IronSourceProvider::PrepareInterstitial() {
    WarnIfNoAdvertisingConsent();
    if (!MediationSdk::IsInterstitialReady()) LoadInterstitial();
}

bool IronSourceProvider::IsInterstitialReady(const std::string& placement) {
    if (!initialized) return false;
    WarnIfNoAdvertisingConsent();
    const bool ready = MediationSdk::IsInterstitialReady();
    if (ready && !MediationSdk::IsInterstitialPlacementCapped(placement)) return true;
    // An ad that is loaded but capped for this placement gives false without a new load, since the
    // loaded ad can still serve another placement.
    if (!ready) LoadInterstitial();
    return false;
}

void IronSourceProvider::ShowInterstitial(const std::string& placement) {
    if (!initialized) return;
    WarnIfNoAdvertisingConsent();
    if (interstitialShowing) return;
    // A request that cannot be shown ends here with no show-failed event; it only asks for a load,
    // so callers should check readiness first.
    if (MediationSdk::IsInterstitialPlacementCapped(placement) || !MediationSdk::IsInterstitialReady()) {
        LoadInterstitial();
        return;
    }
    // Placement and flag are set before the SDK call, because the opened, closed and show-failed
    // handlers read them.
    interstitialPlacement = placement;
    interstitialShowing = true;
    MediationSdk::ShowInterstitial(placement);
}

// --- rewarded videos ----------------------------------------------------------------------------

bool IronSourceProvider::IsRewardedReady(const std::string& placement) {
    if (!initialized) return false;
    WarnIfNoAdvertisingConsent();
    return MediationSdk::IsRewardedVideoAvailable() && !MediationSdk::IsRewardedVideoPlacementCapped(placement);
}

void IronSourceProvider::ShowVideoForCoin(const std::string& placement) {
    if (!initialized) return;
    WarnIfNoAdvertisingConsent();
    kIronSourceProviderLog.Info("IronSourceProvider :: ShowVideoForCoin :: " + placement);
    rewardedPlacement = placement;
    if (IsRewardedReady(placement)) {
        rewardedShowing = true;
        OnRewardedShowStarted();
        // Clears the last video's reward before the show, so it cannot complete this one.
        rewardGranted = false;
        engine::PlayerPrefs::SetInt(ShowedVideoKey, engine::PlayerPrefs::GetInt(ShowedVideoKey, 0) + 1);
        MediationSdk::ShowRewardedVideo(placement);
        kIronSourceProviderLog.Info("IronSourceProvider :: showRewardedVideo OK");
    } else {
        kIronSourceProviderLog.Info("IronSourceProvider :: showRewardedVideo FAIL");
        // Deferred so that listeners are called after this method has returned, as on the SDK's
        // own failure path.
        Later(0, [this, placement] { rewardedShowFailed_.Invoke(placement); });
    }
}

// --- banner ---------------------------------------------------------------------------------------

void IronSourceProvider::LoadBanner() {
    // Before the SDK is ready this tries again each second. bannerLoading stays false meanwhile,
    // so several requests can wait side by side; the first to start loading makes the others stop
    // at their check.
    if (!initialized) {
        Later(1.0f, [this] {
            if (!bannerLoaded && !bannerLoading) LoadBanner();
        });
        return;
    }
    bannerLoading = true;
    bannerLoaded = false;
    bannerLoadRequestTime = ProviderNow();
    MediationSdk::LoadBanner();
}

// A load still within LoadGuardSeconds is left to finish, and its loaded handler shows the result.
// An older one is given up and started again. A banner that is already loaded is displayed without
// a new load.
void IronSourceProvider::ShowBanner() {
    WarnIfNoAdvertisingConsent();
    if (bannerLoading) {
        if (ProviderNow() - bannerLoadRequestTime < LoadGuardSeconds) return;
        bannerLoading = false;
    }
    bannerWanted = true;
    if (!bannerLoaded) {
        LoadBanner();
    } else {
        bannerDisplayed_.Invoke();
        MediationSdk::DisplayBanner();
    }
}

// During a load there is nothing to hide yet, so only the wish is withdrawn and the loaded handler
// hides the banner on arrival.
void IronSourceProvider::HideBanner() {
    if (bannerLoading)
        bannerWanted = false;
    else if (bannerLoaded)
        HideBannerNow();
}

// bannerLoaded stays true, so the next ShowBanner can display the same banner. Listeners hear of
// it at the end of the frame.
void IronSourceProvider::HideBannerNow() {
    if (!initialized) return;
    MediationSdk::HideBanner();
    Later(0, [this] {
        kIronSourceProviderLog.Info("IronSourceProvider OnBannerHide");
        bannerHidden_.Invoke();
    });
}

// --- impressions ---------------------------------------------------------------------------------

void IronSourceProvider::OnImpressionDataReady(const ImpressionData& impression) {
    if (!impression.revenue) return;
    const double revenue = *impression.revenue;
    if (Lumkit::ConfigValue("Lumkit_DISABLE_SENDING_IMPRESSION_DATA_IS") != "TRUE" && impressionTracker) {
        engine::Ref<AdImpressionTracker> tracker = impressionTracker;
        Velloran::ThreadUtility::ExecuteOnMainThread([tracker, revenue] {
            // The tracker is held by Ref and tested when the task runs, as it may be destroyed in
            // between.
            if (tracker) tracker->OnImpression(NetworkName, revenue);
        });
    }
    if (auto analytics = Core::GetService<Velloran::IFirebaseService>()) {
        analytics->LogEvent("ad_impression", {{"ad_platform", std::string("ironSource")},
                                              {"ad_source", impression.adNetwork},
                                              {"ad_format", impression.adUnit},
                                              {"ad_unit_name", impression.placement},
                                              {"currency", std::string("USD")},
                                              {"value", revenue}});
    }
    if (auto attribution = Core::GetService<IAttributionService>()) {
        // ad_unit_name holds the network instance here, whereas the analytics event above puts the
        // placement under that name.
        attribution->LogAdRevenue(impression.adNetwork, Velloran::Attribution::AppsFlyer::AdRevenueMediation::LevelPlay,
                                  revenue, "USD",
                                  {{"ad_type", impression.adUnit}, {"ad_unit_name", impression.instanceName}});
    }
}

void IronSourceProvider::OnApplicationPause(bool paused) { MediationSdk::OnApplicationPause(paused); }

// Without this the static SDK events would keep their handlers, and the objects those capture,
// after the component is gone.
void IronSourceProvider::OnDestroy() { UnsubscribeSdkEvents(); }

}  // namespace Fernwick::Brisklite
