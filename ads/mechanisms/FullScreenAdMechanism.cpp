/*
 * Decides for each full-screen show between the network's ad and a held cross-promotion ad, while
 * subclasses supply the network calls and report the outcomes. Initialize and AttachProvider may
 * come in either order, since both paths work out whether the pre-fill delay is armed. One
 * cross-promotion ad is held at a time: ObtainCrossPromoAd fetches and subscribes,
 * ReleaseCrossPromoAd unsubscribes and destroys, and readiness checks and Show fetch one when none
 * is held.
 */
#include "ads/mechanisms/FullScreenAdMechanism.h"

#include "ads/core/Lumkit.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/webview/WebViewAds.h"
#include "engine/async/Coroutine.h"
#include "engine/text/NumberParse.h"
#include "engine/text/StringUtil.h"
#include "engine/time/Time.h"
#include "framework/core/Core.h"
#include "framework/firebase/FirebaseWrappers.h"

namespace Fernwick::Brisklite {

namespace {
std::shared_ptr<Velloran::IFirebaseRemoteConfigService> RemoteConfig() {
    return Velloran::Core::GetService<Velloran::IFirebaseRemoteConfigService>();
}
}  // namespace

void FullScreenAdMechanism::Initialize() {
    auto remote = RemoteConfig();
    if (remote && remote->IsRemoteConfigLoaded()) ApplyRemoteConfig();
    engine::Ref<FullScreenAdMechanism> self(this);
    if (remote) {
        remoteLoaded_ = remote->AddRemoteConfigLoadingSucceeded([self](const Velloran::RemoteConfigMap&) {
            if (self) self->ApplyRemoteConfig();
        });
    }
    coreDeinitializing_ = Velloran::Core::AddDeinitializationStartedCallback([self] {
        if (self) self->ReleaseCrossPromoAd();
    });
}

// An empty value keeps the current setting. Text that fails to parse gives 0 for the interval and
// -1, meaning no cap, for the maximum. An interval below 0 stops cross-promotion ads from being
// fetched, 0 leaves them as a fallback, and N above 0 also gives them a regular turn.
void FullScreenAdMechanism::ApplyRemoteConfig() {
    if (Lumkit::ConfigValue(keys_.possibleFirst) == "FALSE") crossPromoAllowed = false;
    if (const std::string text = Lumkit::ConfigValue(keys_.interval); !text.empty()) {
        int32_t value = 0;
        interval = engine::TryParseInt(text, value) ? value : 0;
    }
    if (const std::string text = Lumkit::ConfigValue(keys_.maxNumber); !text.empty()) {
        int32_t value = 0;
        maxNumber = engine::TryParseInt(text, value) ? value : -1;
    }
    if (engine::StringUtil::ToUpperInvariant(Lumkit::ConfigValue(keys_.availabilityCheck)) == "FALSE")
        availabilityCheck = false;
    if (const std::string text = Lumkit::ConfigValue(keys_.preFillDelay); !text.empty()) {
        float value = 0;
        if (engine::TryParseFloat(text, value)) {
            preFillDelay = value;
            preFillArmed = preFillStart > 0 && preFillDelay > 0;
        } else {
            preFillDelay = -1;
        }
    }
    if (interval >= 0 && !crossPromoAd) ObtainCrossPromoAd();
}

void FullScreenAdMechanism::AttachProvider(AdsProvider* newProvider) {
    if (provider_ || !newProvider) return;
    preFillStart = engine::Time::realtimeSinceStartup();
    preFillArmed = preFillStart > 0 && preFillDelay > 0;
    provider_ = newProvider;
    if (auto* object = dynamic_cast<engine::Object*>(newProvider)) {
        providerObject_ = object;
        providerIsObject_ = true;
    }
}

void FullScreenAdMechanism::ObtainCrossPromoAd() {
    if (interval < 0) return;
    Velloran::CrossPromo::CrossPromoService* service = Lumkit::CrossPromo();
    if (!service) return;
    auto ad = service->GetAd(unit_);
    auto webViewAd = std::dynamic_pointer_cast<Velloran::CrossPromo::WebViewAd>(ad);
    // An ad of a kind the subclass refuses is dropped before a handler is added to it.
    if (!ad || !Accepts(*ad)) return;
    crossPromoAd = ad;
    if (!webViewAd) return;
    engine::Ref<FullScreenAdMechanism> self(this);
    adClicked_ = webViewAd->Clicked.Add([self] {
        if (self) self->OnCrossPromoClicked();
    });
    adShown_ = webViewAd->Shown.Add([self] {
        if (self) self->OnCrossPromoShown();
    });
    adHidden_ = webViewAd->Hidden.Add([self] {
        if (self) self->OnCrossPromoHidden();
    });
    adShowFailed_ = webViewAd->ShowFailed.Add([self] {
        if (self) self->OnCrossPromoShowFailed();
    });
}

// Empties the member and removes the handlers before Destroy, so an event raised during
// destruction finds no listener here. A second call does nothing, which matters because core
// shutdown and OnDestroy both come through here.
void FullScreenAdMechanism::ReleaseCrossPromoAd() {
    if (!crossPromoAd) return;
    auto ad = std::move(crossPromoAd);
    crossPromoAd.reset();
    if (auto webViewAd = std::dynamic_pointer_cast<Velloran::CrossPromo::WebViewAd>(ad)) {
        webViewAd->Clicked.Remove(adClicked_);
        webViewAd->Shown.Remove(adShown_);
        webViewAd->Hidden.Remove(adHidden_);
        webViewAd->ShowFailed.Remove(adShowFailed_);
    }
    ad->Destroy();
}

bool FullScreenAdMechanism::IsCrossPromoAllowed() {
    if (crossPromoAllowed) return true;
    // This is more than a query: once the delay has passed, the permission stays on. A clock
    // started at 12 with a delay of 30 gives true after second 42.
    if (preFillArmed && preFillDelay < engine::Time::realtimeSinceStartup() - preFillStart) {
        crossPromoAllowed = true;
        return true;
    }
    return false;
}

bool FullScreenAdMechanism::IsReadyFor(const std::string& placement, bool ignoreAvailabilityCheck) {
    if (Provider() && NetworkReady(placement)) return true;
    if (!crossPromoAd) ObtainCrossPromoAd();
    // With availabilityCheck false, a held cross-promotion ad does not count as ready unless the
    // caller ignores the setting.
    return IsCrossPromoAllowed() && (ignoreAvailabilityCheck || availabilityCheck) && crossPromoAd;
}

void FullScreenAdMechanism::Show(const std::string& placement) {
    lastPlacement = placement;
    const bool capAllows = maxNumber < 0 || crossPromoShowCount < maxNumber;
    // With interval 3, the first two shows compute 1 and 2 and go to the network; the third
    // computes 3, takes the cross-promotion turn and resets the count. If no cross-promotion ad
    // can be used then, the count stays, so the next show tries again.
    if (interval > 0 && networkShows + 1 >= interval) {
        if (!crossPromoAd) ObtainCrossPromoAd();
        if (crossPromoAd && capAllows && IsCrossPromoAllowed()) {
            networkShows = 0;
            ++crossPromoShowCount;
            crossPromoAd->Show();
            return;
        }
    }
    if (Provider() && NetworkReady(placement)) {
        // One network show lifts the hold that the possibleFirst key may have set.
        crossPromoAllowed = true;
        ++networkShows;
        ShowNetwork(placement);
        return;
    }
    if (interval >= 0) {
        if (!crossPromoAd) ObtainCrossPromoAd();
        if (crossPromoAd && capAllows && IsCrossPromoAllowed()) {
            networkShows = 0;
            crossPromoAd->Show();
            return;
        }
    }
    // Deferred so that the failure is reported after Show has returned. Capturing this works
    // because AtEndOfFrame tests its Ref before running the action.
    AtEndOfFrame([this] { NothingToShow(); });
}

void FullScreenAdMechanism::AtEndOfFrame(std::function<void()> action) {
    // Both values are parameters so that the coroutine frame owns them once this local lambda is
    // gone.
    auto routine = [](engine::Ref<FullScreenAdMechanism> self, std::function<void()> run) -> engine::Routine {
        co_yield engine::WaitForEndOfFrame{};
        if (self) run();
    };
    StartCoroutine(routine(engine::Ref<FullScreenAdMechanism>(this), std::move(action)));
}

void FullScreenAdMechanism::OnDestroy() {
    if (auto remote = RemoteConfig(); remote && remoteLoaded_) remote->RemoveRemoteConfigLoadingSucceeded(remoteLoaded_);
    Velloran::Core::RemoveDeinitializationStartedCallback(coreDeinitializing_);
    ReleaseCrossPromoAd();
}

}  // namespace Fernwick::Brisklite
