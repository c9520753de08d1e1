/*
 * Builds one persistent kit object with its ad, attribution and analytics parts, and lets static
 * calls and events reach it. Control runs from Bootstrap through OnCoreInitialization to
 * CheckAndInitProviders, which holds the ads back until consent was asked for and, if configured,
 * remote settings and attribution data have arrived. StartAdsNow then creates the mediation
 * provider and connects the mechanisms, whose events go to the analytics tracker and to the static
 * events the game listens to. Handlers kept by services hold a Ref to the kit and test it, and a
 * stored handle of 0 means "not hooked".
 */
#include "ads/core/Lumkit.h"

#include "ads/attribution/AttributionGlue.h"
#include "ads/mechanisms/BannerMechanism.h"
#include "ads/mechanisms/InterstitialMechanism.h"
#include "ads/mechanisms/RewardedMechanism.h"
#include "ads/native/NativeBridges.h"
#include "ads/provider/IronSourceProvider.h"
#include "ads/tester/KitTester.h"
#include "ads/tracking/AnalyticsTracker.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/webview/WebViewAds.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/text/NumberParse.h"
#include "engine/text/PropertyList.h"
#include "engine/text/StringUtil.h"
#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/firebase/FirebaseWrappers.h"
#include "framework/logging/Log.h"
#include "framework/social/SocialServices.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(Lumkit, "Fernwick.Brisklite.Lumkit", engine::MonoBehaviour) {}

namespace {

const Velloran::LogChannel kLumkitLog("Fernwick.Brisklite.Lumkit");

using Velloran::Core;
using Velloran::Privacy::ConsentStatus;
using Velloran::Privacy::ConsentType;
using Velloran::Privacy::IConsentService;

std::shared_ptr<IConsentService> ConsentService() { return Core::GetService<IConsentService>(); }
std::shared_ptr<Velloran::IFirebaseRemoteConfigService> RemoteConfigService() {
    return Core::GetService<Velloran::IFirebaseRemoteConfigService>();
}

// Seconds waited when the configured text is missing, is not a number or is negative.
constexpr float kDefaultDeeplinkWait = 6.0f;

}  // namespace

// --- instance and start-up -----------------------------------------------------------------

Lumkit* Lumkit::Instance() {
    // Once the kit was destroyed no new one is made until ResetRunState clears the flag, so a late
    // call during shutdown gets null instead of a fresh kit. Callers must test for null; it is
    // also what they get outside play mode, where Bootstrap does nothing.
    if (destroyed) return nullptr;
    if (!instance) Bootstrap();
    return instance.get();
}

// Unlike Instance, this does not create the kit: before the first Bootstrap it returns null.
engine::GameObject* Lumkit::Host() {
    Lumkit* kit = destroyed ? nullptr : instance.get();
    return kit ? kit->gameObject() : nullptr;
}

void Lumkit::Bootstrap() {
    if (destroyed || !engine::Application::isPlaying() || instance) return;
    engine::GameObject* host = engine::GameObject::Create("Lumkit");
    Lumkit* kit = host->AddComponent<Lumkit>();
    // The instance is set before the parts are made. A part that calls back into Instance or
    // LocalConfigValue while it initializes then finds this kit; with a null instance that call
    // would enter Bootstrap again and build a second one.
    instance = kit;
    engine::Object::DontDestroyOnLoad(host);
    // Loaded ahead of the mechanisms, because LocalConfigValue answers "" for every key until the
    // dictionary is there.
    kit->LoadLocalConfiguration();
    kit->interstitial_ = kit->CreateChild("InterstitialMechanism")->AddComponent<InterstitialMechanism>();
    kit->interstitial_->Initialize();
    kit->rewarded_ = kit->CreateChild("RewardedMechanism")->AddComponent<RewardedMechanism>();
    kit->rewarded_->Initialize();

    // A missing key reads as 1, so the very first run reads 1, sets firstLaunch_ and stores 0; the
    // next run reads 0 and leaves firstLaunch_ alone. GetDeeplinkWait depends on this flag.
    if (engine::PlayerPrefs::GetInt(FirstSessionKey, 1) == 1) {
        kit->firstLaunch_ = true;
        engine::PlayerPrefs::SetInt(FirstSessionKey, 0);
    }
    kit->deviceRegion_ = kit->CreateChild("DeviceRegionMechanism")->AddComponent<DeviceRegionMechanism>();
    kit->analyticsTracker_ = kit->CreateChild("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    kit->HookGameServicesLogin();

    engine::Ref<Lumkit> self(kit);
    // Covers a core that was up before the kit was made. The callback added next serves later
    // initializations, so OnCoreInitialization can run more than once and has to cope with
    // handlers that are already hooked.
    if (Core::IsInitialized()) kit->OnCoreInitialization();
    kit->coreInitialized_ = Core::AddInitializedCallback([self] {
        if (self) self->OnCoreInitialization();
    });
    kit->coreDeinitializing_ = Core::AddDeinitializationStartedCallback([self] {
        if (!self) return;
        self->UnhookConsentEvents();
        // The services go with the core: a later core's services are hooked afresh.
        self->UnhookRemoteConfigResult();
        self->UnhookRemoteConfigForAds();
        if (auto remote = RemoteConfigService(); remote && self->remoteInitialized_)
            remote->RemoveFirebaseRemoteConfigInitializedSuccessful(self->remoteInitialized_);
        if (auto social = Core::GetService<Velloran::IFacebookService>(); social && self->socialInitialized_)
            social->RemoveSdkInitialized(self->socialInitialized_);
        if (auto games = Core::GetService<Velloran::IGameServicesService>()) {
            games->RemoveLogInSuccessful(self->loginSucceeded_);
            games->RemoveLogInFailed(self->loginFailed_);
        }
        // OnCoreInitialization hooks these services again only where the handle is 0. Without
        // zeroing them here, a core started later would be taken as already hooked and its
        // services would never be listened to.
        self->remoteInitialized_ = self->socialInitialized_ = self->loginSucceeded_ = self->loginFailed_ = 0;
    });
}

engine::GameObject* Lumkit::CreateChild(const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(gameObject()->transform());
    return child;
}

// Leaves the configuration empty when the resource is missing or cannot be read as a dictionary;
// only the second case logs a warning. Old values are dropped first, so a failed load does not
// keep them.
void Lumkit::LoadLocalConfiguration() {
    localConfiguration_.reset();
    const auto text = engine::Resources::LoadText(LocalConfigurationResource);
    if (!text) return;
    localConfiguration_ = engine::PropertyList::ReadDictionary(*text);
    if (!localConfiguration_) kLumkitLog.WarningFormat("Lumkit :: the local configuration is not a property-list dictionary");
}

// Without a games service both handles stay 0, which is what makes OnCoreInitialization try again.
void Lumkit::HookGameServicesLogin() {
    auto games = Core::GetService<Velloran::IGameServicesService>();
    if (!games) return;
    loginSucceeded_ = games->AddLogInSuccessful([] { LoginInGCSuccessfullEvent.Invoke(); });
    loginFailed_ = games->AddLogInFailed([] { LoginInGCFailEvent.Invoke(); });
}

void Lumkit::OnCoreInitialization() {
    kLumkitLog.InfoFormat("Lumkit :: OnCoreInitialization");
    // A games service that was not there yet when the kit was made is hooked once it is.
    if (!loginSucceeded_) HookGameServicesLogin();
    engine::Ref<Lumkit> self(this);
    if (auto consent = ConsentService()) {
        // Removes the pair from an earlier initialization first; otherwise one consent change
        // would be handled twice.
        UnhookConsentEvents();
        consentChanged_ = consent->AddConsentChanged([self](ConsentType type) {
            if (self) self->OnConsentChanged(type);
        });
        consentFailed_ = consent->AddAskForConsentFailed([self](const std::string& description) {
            if (self) self->OnConsentFailed(description);
        });
    }
    // A remote config service that is already initialized is asked to fetch at once; otherwise the
    // fetch waits for its event. The handle test keeps a repeated core initialization from adding
    // a second handler.
    if (auto remote = RemoteConfigService()) {
        if (remote->IsRemoteConfigInitialized()) {
            kLumkitLog.InfoFormat("Lumkit :: OnCoreInitialization :: IsRemoteConfigInitialized");
            OnFirebaseRemoteConfigInitializedSuccessfulEvent();
        } else if (!remoteInitialized_) {
            remoteInitialized_ = remote->AddFirebaseRemoteConfigInitializedSuccessful([self] {
                if (self) self->OnFirebaseRemoteConfigInitializedSuccessfulEvent();
            });
        }
    }
    if (auto crashReports = Core::GetService<Velloran::IFirebaseCrashlyticsService>())
        ModuleVersionTable::SendCrashReportKeys(*crashReports);
    CheckAndInitProviders();
    HookRemoteConfigResult();
    if (auto social = Core::GetService<Velloran::IFacebookService>()) {
        if (social->IsSdkInitialized()) {
            OnSocialSdkInitialized();
        } else if (!socialInitialized_) {
            socialInitialized_ = social->AddSdkInitialized([self] {
                if (self) self->OnSocialSdkInitialized();
            });
        }
    }
}

// Runs either from the event or directly from OnCoreInitialization. In the direct case the handle
// is usually 0 and there is nothing to remove. Dropping the handler before the fetch makes the
// event a one-time trigger.
void Lumkit::OnFirebaseRemoteConfigInitializedSuccessfulEvent() {
    auto remote = RemoteConfigService();
    if (!remote) return;
    if (remoteInitialized_) remote->RemoveFirebaseRemoteConfigInitializedSuccessful(remoteInitialized_);
    remoteInitialized_ = 0;
    kLumkitLog.InfoFormat("Lumkit :: OnFirebaseRemoteConfigInitializedSuccessfulEvent");
    kLumkitLog.InfoFormat("Lumkit :: FetchRemoteConfig");
    remote->FetchRemoteConfig();
}

// One-time like the remote config handler: it removes itself before telling the game, so a
// listener sees the kit already unhooked.
void Lumkit::OnSocialSdkInitialized() {
    if (auto social = Core::GetService<Velloran::IFacebookService>(); social && socialInitialized_)
        social->RemoveSdkInitialized(socialInitialized_);
    socialInitialized_ = 0;
    SocialSdkInitializedEvent.Invoke();
}

// Hooks a success and a failure handler as a pair. Whichever result comes first removes both, so a
// later fetch does not reach them unless this method runs again.
void Lumkit::HookRemoteConfigResult() {
    auto remote = RemoteConfigService();
    if (!remote) return;
    UnhookRemoteConfigResult();
    engine::Ref<Lumkit> self(this);
    remoteFailed_ = remote->AddRemoteConfigLoadingFailed([self] {
        if (self) self->OnRemoteConfigFailed();
    });
    remoteLoaded_ = remote->AddRemoteConfigLoadingSucceeded([self](const Velloran::RemoteConfigMap&) {
        if (self) self->OnRemoteConfigLoaded();
    });
}

void Lumkit::UnhookRemoteConfigResult() {
    if (auto remote = RemoteConfigService()) {
        if (remoteFailed_) remote->RemoveRemoteConfigLoadingFailed(remoteFailed_);
        if (remoteLoaded_) remote->RemoveRemoteConfigLoadingSucceeded(remoteLoaded_);
    }
    remoteFailed_ = remoteLoaded_ = 0;
}

void Lumkit::OnRemoteConfigFailed() { UnhookRemoteConfigResult(); }

void Lumkit::OnRemoteConfigLoaded() {
    UnhookRemoteConfigResult();
#if GAME_TESTER_PANEL
    // The value must be exactly "TRUE"; "true" or "1" leaves the panel off. ConfigValue lets a
    // remote value decide before the local one.
    if (ConfigValue("TESTER_GUI_ON") == "TRUE" && !TesterGUI::Instance()) CreateChild("TesterGUI")->AddComponent<TesterGUI>();
#endif
}

// A consent answer can be the last condition the ads were waiting for, so the start check runs
// again here. Before the ads start adsProvider_ is null and nothing is forwarded; StartAdsNow
// reads the current status itself when it makes the provider.
void Lumkit::OnConsentChanged(ConsentType type) {
    kLumkitLog.InfoFormat("Lumkit :: OnConsentChanged type=>{0}", Velloran::Privacy::ToString(type));
    CheckAndInitProviders();
    // A consent given or withdrawn after the ads started reaches the mediation SDK too.
    auto consent = ConsentService();
    if (adsProvider_ && consent) adsProvider_->SetConsent(consent->GetConsentStatus(AdNetworkServiceId) == ConsentStatus::Granted);
}

// A failed request still runs the check, but the ads go ahead only if the consent service reports
// that it did ask.
void Lumkit::OnConsentFailed(const std::string& description) {
    kLumkitLog.WarningFormat("Lumkit :: OnConsentFailed fail Description=>{0}", description);
    CheckAndInitProviders();
}

// The handles are zeroed even when the service is already gone, since they mean nothing to a later
// one.
void Lumkit::UnhookConsentEvents() {
    if (auto consent = ConsentService()) {
        if (consentChanged_) consent->RemoveConsentChanged(consentChanged_);
        if (consentFailed_) consent->RemoveAskForConsentFailed(consentFailed_);
    }
    consentChanged_ = consentFailed_ = 0;
}

// The gate for starting ads, run at core initialization and after each consent result, so every
// step must tolerate repeats. The attribution provider and the banner are made only if absent.
// adsStartFlag_ lets the start pass once: it is set in the editor branch and in WaitForDeeplink,
// but not while remote config is still awaited.
void Lumkit::CheckAndInitProviders() {
    kLumkitLog.InfoFormat("Lumkit :: CheckAndInitProviders :: InitAppsFlyer");
    CreateAttributionProvider();
    // The search is by object name, so a banner object already in the scene under this name is
    // kept. Renaming the child made by CreateBannerMechanism would produce another one on each
    // check.
    if (!engine::GameObject::Find("BannerMechanism")) CreateBannerMechanism();
    auto consent = ConsentService();
    if (!adsStartFlag_ && attributionProvider_ && consent && consent->DidAskForConsent(ConsentType::All)) {
        auto remote = RemoteConfigService();
        // In the editor the kit reports itself initialized without creating an ads provider, so
        // adsProvider_ stays null there and StartAdsNow returns early.
        if (engine::Application::isEditor()) {
            isSdkInitialized = true;
            adsStartFlag_ = true;
            SdkInitializedEvent.Invoke();
        } else if (remote && LocalConfigValue("initialize_after_remote_config") == "TRUE" &&
                   !remote->IsRemoteConfigLoaded()) {
            // adsStartFlag_ is still false during this wait, so another consent event comes back
            // to this branch. The handle test keeps it from hooking a second pair.
            if (!remoteReadyForAds_) {
                engine::Ref<Lumkit> self(this);
                remoteReadyForAds_ = remote->AddRemoteConfigLoadingSucceeded([self](const Velloran::RemoteConfigMap&) {
                    if (self) self->OnRemoteConfigReadyForAds();
                });
                remoteFailedForAds_ = remote->AddRemoteConfigLoadingFailed([self] {
                    if (self) self->OnRemoteConfigFailedForAds();
                });
            }
        } else {
            WaitForDeeplink();
        }
    }
    if (analyticsTracker_) analyticsTracker_->LogNoTablet();
}

void Lumkit::OnRemoteConfigReadyForAds() {
    UnhookRemoteConfigForAds();
    WaitForDeeplink();
}

// A failed load starts the ads as well: the setting delays them until the outcome is known, and
// does not make them depend on success.
void Lumkit::OnRemoteConfigFailedForAds() {
    UnhookRemoteConfigForAds();
    WaitForDeeplink();
}

void Lumkit::UnhookRemoteConfigForAds() {
    if (auto remote = RemoteConfigService()) {
        if (remoteReadyForAds_) remote->RemoveRemoteConfigLoadingSucceeded(remoteReadyForAds_);
        if (remoteFailedForAds_) remote->RemoveRemoteConfigLoadingFailed(remoteFailedForAds_);
    }
    remoteReadyForAds_ = remoteFailedForAds_ = 0;
}

// The attribution provider is made once: every later check reuses it, so the conversion data is
// waited for by one provider and the attribution service hears one set of handlers.
void Lumkit::CreateAttributionProvider() {
    if (attributionProvider_) return;
    AppsFlyerProvider* provider = CreateChild("AppsFlyerProvider")->AddComponent<AppsFlyerProvider>();
    attributionProvider_ = provider;
    engine::Ref<Lumkit> self(this);
    // Hooked before Initialize, so conversion data that is delivered during that call is not
    // missed.
    conversionFinished_ = provider->AddConversionDataFinished([self] {
        if (self) self->OnConversionDataReady();
    });
    provider->Initialize();
    // An id set before the provider existed was kept by SetCustomUserId and is sent again here,
    // after the provider was initialized.
    if (customUserId_) {
        if (auto attribution = Core::GetService<Velloran::Attribution::AppsFlyer::IAttributionService>())
            attribution->SetCustomUserId(*customUserId_);
    }
}

void Lumkit::CreateBannerMechanism() {
    BannerMechanism* banner = CreateChild("BannerMechanism")->AddComponent<BannerMechanism>();
    banner->Displayed.Add([] { BannerDisplayEvent.Invoke(); });
}

// The provider can finish without any data; the game's event is raised only when there is a value
// to pass.
void Lumkit::OnConversionDataReady() {
    if (attributionProvider_ && attributionProvider_->ConversionData())
        ConversionDataEvent.Invoke(*attributionProvider_->ConversionData());
}

// Returns the seconds to hold the ads back for a deeplink. The result is 0 unless this is the
// first launch and "wait_for_deeplink" is exactly "TRUE". With both met, a deeplink_wait_time of
// "2.5" gives 2.5 and "0" gives no wait, while "abc" or "-3" leaves the default of 6.
float Lumkit::GetDeeplinkWait() const {
    float wait = kDefaultDeeplinkWait;
    if (!firstLaunch_ || LocalConfigValue("wait_for_deeplink") != "TRUE") return 0.0f;
    std::string text;
    if (localConfiguration_ && localConfiguration_->count("deeplink_wait_time"))
        text = localConfiguration_->at("deeplink_wait_time");
    else
        text = LocalConfigValue("deepling_wait_time");
    float parsed = 0;
    if (engine::TryParseFloat(text, parsed) && parsed >= 0) wait = parsed;
    return wait;
}

void Lumkit::WaitForDeeplink() {
    // Set before the coroutine first yields, so a consent event during the wait cannot begin a
    // second start.
    adsStartFlag_ = true;
    engine::Ref<Lumkit> self(this);
    // The Ref is a parameter and not a capture: parameters are copied into the coroutine frame,
    // whereas captures live in the lambda object, which is gone once WaitForDeeplink returns. The
    // kit may be destroyed during a yield, so it is tested after each one.
    auto routine = [](engine::Ref<Lumkit> kit) -> engine::Routine {
        co_yield engine::WaitForEndOfFrame{};
        if (!kit) co_return;
        const float wait = kit->GetDeeplinkWait();
        if (wait > 0) co_yield engine::WaitForSecondsRealtime(wait);
        if (!kit) co_return;
        AppsFlyerProvider* provider = kit->attributionProvider_.get();
        // This test applies on later launches too, where the timed wait is 0. If the data has not
        // come by now the routine ends without starting the ads, and the provider's finished
        // event, or a call to StartAds, starts them instead.
        if (LocalConfigValue("wait_for_deeplink") == "TRUE" && provider && !provider->IsConversionDataReceived()) {
            kit->startAdsOnConversion_ = provider->AddConversionDataFinished([kit] {
                if (kit) kit->StartAdsNow();
            });
            co_return;
        }
        kit->StartAdsNow();
    };
    StartCoroutine(routine(self));
}

// Skips the consent-asked check and the waits of CheckAndInitProviders. A start that already
// happened is not repeated, because StartAdsNow tests isSdkInitialized.
void Lumkit::StartAds() {
    if (Lumkit* kit = Instance()) kit->StartAdsNow();
}

// Reached from the wait routine, from the conversion handler or from StartAds. The first call that
// gets past the guard does the work and later ones return, which also keeps WireMechanismEvents
// from adding its handlers twice and doubling every event.
void Lumkit::StartAdsNow() {
    if (startAdsOnConversion_ && attributionProvider_) attributionProvider_->RemoveConversionDataFinished(startAdsOnConversion_);
    startAdsOnConversion_ = 0;
    auto consent = ConsentService();
    if (!consent || isSdkInitialized) return;
    // The flag and the event come before the provider exists. A listener of SdkInitializedEvent
    // must not expect Provider() to be set yet, or an ad to be ready.
    isSdkInitialized = true;
    SdkInitializedEvent.Invoke();
    const bool manualCaching = LocalConfigValue("manual_interstitial_caching") == "TRUE";
    CreateAdsProvider();
    // Consent, event handlers and mechanisms are all in place before Initialize, so the mediation
    // SDK starts with the player's choice and whatever it raises during that call finds its
    // listeners.
    adsProvider_->SetConsent(consent->GetConsentStatus(AdNetworkServiceId) == ConsentStatus::Granted);
    WireMechanismEvents();
    if (BannerMechanism* banner = BannerMechanism::Instance()) banner->SetProvider(adsProvider_.get());
    if (interstitial_) interstitial_->AttachProvider(adsProvider_.get());
    if (rewarded_) rewarded_->AttachProvider(adsProvider_.get());
    // The argument asks for automatic caching: only the exact value "TRUE" for the manual setting
    // passes false, and a missing setting passes true.
    adsProvider_->Initialize(!manualCaching);
}

void Lumkit::CreateAdsProvider() {
    adsProvider_ = CreateChild("IronSourceProvider")->AddComponent<IronSourceProvider>();
}

void Lumkit::WireMechanismEvents() {
    engine::Ref<Lumkit> self(this);
    // Wraps a tracker action in a handler that takes whatever arguments the event has and does
    // nothing once the kit or its tracker is gone. Handlers that only raise a static event need no
    // such guard.
    auto track = [self](auto action) {
        return [self, action](auto&&... args) {
            if (self && self->analyticsTracker_) action(*self->analyticsTracker_, args...);
        };
    };
    if (InterstitialMechanism* interstitial = interstitial_.get()) {
        interstitial->Closed.Add([] { InterstitialCloseEvent.Invoke(); });
        // The tracker logs before the game's event is raised, so what a listener does in response
        // comes after the ad was recorded. The rewarded and banner handlers keep the same order.
        interstitial->Shown.Add([track](const std::string& placement) {
            track([](AnalyticsTracker& t, const std::string& p) { t.LogAdShown(AdKind::interstitial, p); })(placement);
            InterstitialDisplayEvent.Invoke();
        });
        interstitial->Clicked.Add([] { InterstitialClickEvent.Invoke(); });
        interstitial->Failed.Add([] { InterstitialFailEvent.Invoke(); });
    }
    if (RewardedMechanism* rewarded = rewarded_.get()) {
        auto fill = track([](AnalyticsTracker& t) { t.LogAdFill(AdKind::rewarded); });
        rewarded->Available.Add(fill);
        // A cancelled video also logs a fill, by the same action as Available, but only after the
        // game heard of the cancel.
        rewarded->Canceled.Add([fill] {
            VideoCancelEvent.Invoke();
            fill();
        });
        rewarded->Clicked.Add([] { VideoClickEvent.Invoke(); });
        rewarded->Completed.Add([] { VideoSuccessEvent.Invoke(); });
        rewarded->Failed.Add([track](const std::string& placement) {
            track([](AnalyticsTracker& t, const std::string& p) { t.ReportAdFailure(AdKind::rewarded, p); })(placement);
            VideoFailEvent.Invoke();
        });
        rewarded->Shown.Add([track](const std::string& placement) {
            track([](AnalyticsTracker& t, const std::string& p) { t.LogAdShown(AdKind::rewarded, p); })(placement);
            VideoDisplayEvent.Invoke();
        });
    }
    adsProvider_->AddBannerDisplayed([track] {
        track([](AnalyticsTracker& t) { t.LogAdShown(AdKind::banner, ""); })();
        BannerDisplayEvent.Invoke();
    });
}

// --- configuration ----------------------------------------------------------------------------

std::string Lumkit::ConfigValue(const std::string& key) {
    std::string remote = RemoteConfigValue(key);
    return remote.empty() ? LocalConfigValue(key) : remote;
}

// Creates the kit if there is none yet. No kit, no configuration, a missing key and an empty value
// all give "", so callers cannot tell them apart.
std::string Lumkit::LocalConfigValue(const std::string& key) {
    Lumkit* kit = Instance();
    if (!kit || !kit->localConfiguration_) return "";
    const auto it = kit->localConfiguration_->find(key);
    return it == kit->localConfiguration_->end() ? "" : it->second;
}

// Answers "" until the remote config is loaded, so ConfigValue can change its answer during a run.
// Read a setting when it is needed rather than keeping an early result.
std::string Lumkit::RemoteConfigValue(const std::string& key) {
    auto remote = RemoteConfigService();
    if (!remote || !remote->IsRemoteConfigLoaded()) return "";
    const auto values = remote->RemoteConfig();
    const auto it = values.find(key);
    return it == values.end() ? "" : it->second;
}

std::string Lumkit::GetAppId() { return LocalConfigValue("appId"); }

// --- ads ----------------------------------------------------------------------------------------

void Lumkit::WarnIfConsentUndefined() {
    bool undefined = false;
    if (auto consent = ConsentService()) undefined = consent->GetConsentStatus(AdNetworkServiceId) == ConsentStatus::Unknown;
    if (auto advertisingId = Core::GetService<Velloran::AdvertisingId::IAdvertisingIdService>())
        undefined = undefined || advertisingId->GetCachedConsentStatus() == ConsentStatus::Unknown;
    if (undefined) kLumkitLog.WarningFormat("Consent is undefined! Configure the Consent Config Node.");
}

bool Lumkit::IsInterstitialReady(const std::string& placement) {
    WarnIfConsentUndefined();
    Lumkit* kit = Instance();
    return kit && kit->interstitial_ && kit->interstitial_->IsReady(placement);
}

bool Lumkit::IsRewardedAvailable(const std::string& placement, bool ignoreAvailabilityCheck) {
    WarnIfConsentUndefined();
    Lumkit* kit = Instance();
    // The two words logged are "kit destroyed" and "rewarded part missing". After the kit was
    // destroyed the line ends in "True  OR True"; a kit that merely lacks the part gives "False
    // OR True".
    if (!kit || !kit->rewarded_) {
        engine::Debug::Log(std::string("ad not available: ") + (destroyed ? "True" : "False") + "  OR " +
                           (kit && kit->rewarded_ ? "False" : "True"));
        return false;
    }
    return kit->rewarded_->IsAvailable(placement, ignoreAvailabilityCheck);
}

void Lumkit::ShowInterstitial(const std::string& placement) {
    WarnIfConsentUndefined();
    Lumkit* kit = Instance();
    if (!kit || !kit->interstitial_) return;
    // The banner gives way only when an ad is ready, since otherwise no full-screen ad would
    // follow. The mechanism is asked to show in both cases and deals with a placement that is not
    // ready.
    if (kit->interstitial_->IsReady(placement))
        if (BannerMechanism* banner = BannerMechanism::Instance()) banner->SuspendForFullScreenAd();
    kit->interstitial_->ShowInterstitial(placement);
}

void Lumkit::ShowRewarded(const std::string& placement) {
    WarnIfConsentUndefined();
    Lumkit* kit = Instance();
    if (!kit || !kit->rewarded_) return;
    if (kit->rewarded_->IsAvailable(placement, true))
        if (BannerMechanism* banner = BannerMechanism::Instance()) banner->SuspendForFullScreenAd();
    kit->rewarded_->ShowRewarded(placement);
}

void Lumkit::ShowBanner() {
    WarnIfConsentUndefined();
    // Called for its effect as well: it creates the kit on first use and stops here when the kit
    // is gone or cannot be made.
    if (!Instance()) return;
    if (BannerMechanism* banner = BannerMechanism::Instance()) banner->ShowBanner();
}

void Lumkit::HideBanner() {
    if (!Instance()) return;
    if (BannerMechanism* banner = BannerMechanism::Instance()) banner->HideBanner(true);
}

void Lumkit::ShowMoreGames() {
    Lumkit* kit = Instance();
    Velloran::CrossPromo::CrossPromoService* service = CrossPromo();
    if (!kit || !service) return;
    auto ad = service->GetAd(Velloran::CrossPromo::AdUnit::MoreGames);
    if (!ad) return;
    // The page stays the same ad until it is closed: its events are hooked once.
    if (kit->moreGamesAd_ != ad) {
        kit->moreGamesAd_ = ad;
        // Both handlers look the banner up when they run and capture nothing, because the page can
        // outlive the banner that existed when it was opened.
        auto suspend = [] {
            if (BannerMechanism* banner = BannerMechanism::Instance()) banner->SuspendForMoreGames();
        };
        auto resume = [] {
            if (BannerMechanism* banner = BannerMechanism::Instance()) banner->ResumeAfterMoreGames();
        };
        // The more-games page is an ad of its own kind, not a web-view ad; both tell their display.
        if (auto moreGames = std::dynamic_pointer_cast<Velloran::CrossPromo::MoreGames>(ad)) {
            moreGames->Shown.Add(suspend);
            moreGames->Hidden.Add(resume);
        } else if (auto webViewAd = std::dynamic_pointer_cast<Velloran::CrossPromo::WebViewAd>(ad)) {
            webViewAd->Shown.Add(suspend);
            webViewAd->Hidden.Add(resume);
        }
    }
    ad->Show();
}

// Records a rewarded failure with the tracker alone. VideoFailEvent is not raised, so listeners do
// not take it for the failure of a video that was being shown.
void Lumkit::TrackRewardedFailed(const std::string& placement) {
    Lumkit* kit = Instance();
    if (kit && kit->analyticsTracker_) kit->analyticsTracker_->ReportAdFailure(AdKind::rewarded, placement);
}

// --- consent, identity, games services --------------------------------------------------------

engine::Task<void> Lumkit::ShowConsent() {
    if (auto consent = ConsentService()) co_await consent->AskForConsentAsync(ConsentType::All);
}

engine::Task<void> Lumkit::OpenConsentManagement() {
    if (auto consent = ConsentService()) co_await consent->OpenConsentManagementAsync();
}

// Asks at most once per kit. Only "FALSE", in any letter case, turns the popup off; a missing
// setting leaves it on. The flag is set after that test, so a call refused by the setting does not
// use up the one attempt.
void Lumkit::ShowIdfaPopupIfInReview(bool inReview) {
    Lumkit* kit = Instance();
    if (!kit || !inReview || kit->idfaPopupShown_) return;
    if (engine::StringUtil::ToUpperInvariant(ConfigValue("Lumkit_SHOW_IDFA_POPUP")) == "FALSE") return;
    kit->idfaPopupShown_ = true;
    ShowIdfaPopupInReview();
}

void Lumkit::ShowIdfaPopupInReview() {
    auto advertisingId = Core::GetService<Velloran::AdvertisingId::IAdvertisingIdService>();
    auto consent = ConsentService();
    if (!advertisingId || !consent || advertisingId->GetCachedConsentStatus() == ConsentStatus::Denied) return;
    // The request can fail in two ways: by throwing before a task is returned, which the catch
    // handles, or later inside the task, which the continuation checks. Both are logged and go no
    // further.
    try {
        auto ask = consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier);
        ask.ContinueWith([](engine::Task<Velloran::Privacy::ConsentViewResult>& done) {
            if (done.IsFaulted()) engine::Debug::Log("Error while showing popup");
        });
    } catch (const std::exception&) {
        engine::Debug::Log("Error while showing popup");
    }
}

void Lumkit::LogInToGameServices() {
    if (!Instance()) return;
    if (auto games = Core::GetService<Velloran::IGameServicesService>()) games->LogIn();
}

// The id is kept as well as sent, because CreateAttributionProvider sends it again for a provider
// made later.
void Lumkit::SetCustomUserId(const std::string& id) {
    Lumkit* kit = Instance();
    if (!kit) return;
    kit->customUserId_ = id;
    if (auto attribution = Core::GetService<Velloran::Attribution::AppsFlyer::IAttributionService>())
        attribution->SetCustomUserId(id);
}

bool Lumkit::IsConversionDataReceived() {
    Lumkit* kit = Instance();
    return kit && kit->attributionProvider_ && kit->attributionProvider_->IsConversionDataReceived();
}

std::optional<ConversionData> Lumkit::GetConversionData() {
    if (!IsConversionDataReceived()) return std::nullopt;
    // The instance needs no null test here: IsConversionDataReceived returned true, which requires
    // both the kit and its attribution provider.
    return instance->attributionProvider_->ConversionData();
}

void Lumkit::UseCrossPromoService(std::shared_ptr<Velloran::CrossPromo::CrossPromoService> service) {
    crossPromo = std::move(service);
}

// A service handed to the kit wins; otherwise the one the framework started for the game.
Velloran::CrossPromo::CrossPromoService* Lumkit::CrossPromo() {
    return crossPromo ? crossPromo.get() : Velloran::CrossPromo::CrossPromoService::Instance();
}

// The frame-rate counter belongs to the development tools: release builds show none.
void Lumkit::ShowFpsCounter([[maybe_unused]] float x, [[maybe_unused]] float y) {
#if GAME_TESTER_PANEL
    Lumkit* kit = Instance();
    // A second call while a counter exists does nothing, so it does not move the counter; hide it
    // first to place it elsewhere.
    if (!kit || kit->fpsCounter_) return;
    engine::GameObject* counter = engine::GameObject::Create("fpsCounter");
    counter->AddComponent<LumkitFpsCounter>()->SetPosition(x, y);
    kit->fpsCounter_ = counter;
#endif
}

void Lumkit::HideFpsCounter() {
    Lumkit* kit = Instance();
    if (!kit || !kit->fpsCounter_) return;
    engine::Object::Destroy(kit->fpsCounter_.get());
    // Dropped at once, so a ShowFpsCounter call right after this one makes a new counter.
    kit->fpsCounter_.reset();
}

// --- parts and lifecycle ------------------------------------------------------------------------

AdsProvider* Lumkit::Provider() const { return adsProvider_.get(); }
AppsFlyerProvider* Lumkit::AttributionProvider() const { return attributionProvider_.get(); }
AnalyticsTracker* Lumkit::Tracker() const { return analyticsTracker_.get(); }
DeviceRegionMechanism* Lumkit::DeviceRegion() const { return deviceRegion_.get(); }
InterstitialMechanism* Lumkit::Interstitials() const { return interstitial_.get(); }
RewardedMechanism* Lumkit::Rewarded() const { return rewarded_.get(); }

// Raises the resume event only on the change from paused to running: the calls true, true, false
// raise it once, and a false that follows no pause raises nothing.
void Lumkit::OnApplicationPause(bool paused) {
    if (paused_ && !paused) ApplicationResumeEvent.Invoke();
    paused_ = paused;
}

void Lumkit::OnDestroy() {
    // Only the kit held as the instance tears things down. Another Lumkit component being
    // destroyed must not mark the kit as gone or remove its handlers.
    if (instance.get() != this) return;
    destroyed = true;
    UnhookConsentEvents();
    UnhookRemoteConfigResult();
    Core::RemoveInitializedCallback(coreInitialized_);
    Core::RemoveDeinitializationStartedCallback(coreDeinitializing_);
    if (auto games = Core::GetService<Velloran::IGameServicesService>()) {
        games->RemoveLogInSuccessful(loginSucceeded_);
        games->RemoveLogInFailed(loginFailed_);
    }
}

// Static state can outlast a run, so each run has to begin by clearing it. With destroyed left
// true Instance would return null for the whole next run, and with isSdkInitialized left true
// StartAdsNow would never create a provider.
void Lumkit::ResetRunState() {
    destroyed = false;
    isSdkInitialized = false;
    instance.reset();
    crossPromo.reset();
    for (auto* event : {&VideoSuccessEvent, &VideoFailEvent, &VideoCancelEvent, &VideoDisplayEvent, &VideoClickEvent,
                        &InterstitialCloseEvent, &InterstitialDisplayEvent, &InterstitialClickEvent,
                        &InterstitialFailEvent, &SdkInitializedEvent, &BannerDisplayEvent, &ApplicationResumeEvent,
                        &LoginInGCSuccessfullEvent, &LoginInGCFailEvent, &SocialSdkInitializedEvent})
        event->Clear();
    // Cleared on its own because it carries an argument and so has a different type from the
    // events in the list above, which must share one type.
    ConversionDataEvent.Clear();
}

namespace {
// Each run starts without a kit and with nobody listening to it.
ENGINE_RUN_RESET([] { Lumkit::ResetRunState(); });
}  // namespace

}  // namespace Fernwick::Brisklite
