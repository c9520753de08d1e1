/*
 * Runs the banner from a few flags, mainly showing, wanted and fullScreenSuspended. ShowBanner
 * picks a cross-promotion or a network banner and stamps showStart, Update renews it by hiding and
 * showing again, and HideBanner takes down either kind. Suspending hides without clearing wanted,
 * which is how the resume handlers know whether to bring the banner back. Callbacks handed to
 * other objects hold an engine::Ref and test it, because they can outlive this one.
 */
#include "ads/mechanisms/BannerMechanism.h"

#include "ads/core/Lumkit.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/webview/WebViewAds.h"
#include "engine/async/Coroutine.h"
#include "engine/text/NumberParse.h"
#include "engine/time/Time.h"
#include "framework/logging/Log.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(BannerMechanism, "Fernwick.Brisklite.BannerMechanism", engine::MonoBehaviour) {}

namespace {
const Velloran::LogChannel kBannerMechanismLog("Fernwick.Brisklite.BannerMechanism");
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

void BannerMechanism::Awake() {
    instance = this;
    engine::Ref<BannerMechanism> self(this);
    auto finished = [self] {
        if (self) self->OnFullScreenAdFinished();
    };
    // Each id goes to a fixed slot and OnDestroy removes by the same slot numbers, so the two
    // lists must change together.
    kitEvents_[0] = Lumkit::InterstitialCloseEvent.Add(finished);
    kitEvents_[1] = Lumkit::InterstitialFailEvent.Add(finished);
    kitEvents_[2] = Lumkit::VideoCancelEvent.Add(finished);
    kitEvents_[3] = Lumkit::VideoFailEvent.Add(finished);
    kitEvents_[4] = Lumkit::VideoSuccessEvent.Add(finished);
}

void BannerMechanism::OnDestroy() {
    Lumkit::InterstitialCloseEvent.Remove(kitEvents_[0]);
    Lumkit::InterstitialFailEvent.Remove(kitEvents_[1]);
    Lumkit::VideoCancelEvent.Remove(kitEvents_[2]);
    Lumkit::VideoFailEvent.Remove(kitEvents_[3]);
    Lumkit::VideoSuccessEvent.Remove(kitEvents_[4]);
    if (AdsProvider* provider = Provider()) provider->RemoveBannerDisplayed(networkDisplayed_);
    StopCrossPromoDisplayed();
}

void BannerMechanism::ShowBanner() {
    if (!Lumkit::IsSdkInitialized() || showing || fullScreenSuspended) return;
    // Clears what an earlier show left behind. It also sets wanted to false, so wanted has to be
    // set after it.
    HideBanner(true);
    wanted = true;

    const std::string refreshText = Lumkit::ConfigValue("BannerRefreshTime");
    if (refreshText.empty()) {
        refreshPeriod = DefaultRefreshSeconds;
    } else {
        try {
            // When parsing throws, refreshPeriod keeps its earlier value; on a first show that is
            // 0, which the check below turns into 20 seconds.
            refreshPeriod = engine::ParseFloat(refreshText);
        } catch (const std::exception& e) {
            kBannerMechanismLog.Warning(std::string("zovi banner time refresh parse error: ") + e.what());
        }
    }
    if (refreshPeriod == 0) refreshPeriod = DefaultRefreshSeconds;
    refreshActive = true;
    showStart = Now();

    const std::string intervalText = Lumkit::ConfigValue("ZoviBannerInterval");
    interval = 0;
    if (!intervalText.empty()) {
        try {
            interval = engine::ParseInt(intervalText);
        } catch (const std::exception& e) {
            kBannerMechanismLog.Warning(std::string("jes banner config parse error: ") + e.what());
            interval = 0;
        }
    }

    // Testing interval first keeps the modulo from dividing by zero. With interval 3, the shows
    // counted 0, 3 and 6 are cross-promotion turns and 1, 2, 4 and 5 go to the network; with 0
    // each show is a network one.
    if (interval >= 1 && showCount % interval == 0) {
        crossPromoShowing = true;
        if (!crossPromoBanner) {
            if (Velloran::CrossPromo::CrossPromoService* service = Lumkit::CrossPromo())
                crossPromoBanner = service->GetAd(Velloran::CrossPromo::AdUnit::Banner);
        }
        if (crossPromoBanner) {
            if (auto webViewAd = std::dynamic_pointer_cast<Velloran::CrossPromo::WebViewAd>(crossPromoBanner)) {
                StopCrossPromoDisplayed();
                engine::Ref<BannerMechanism> self(this);
                crossPromoShown_ = webViewAd->Shown.Add([self] {
                    if (self) self->Displayed.Invoke();
                });
            }
            crossPromoBanner->Show();
        }
        if (AdsProvider* provider = Provider()) provider->HideBanner();
        showing = true;
        ++showCount;
        return;
    }

    if (AdsProvider* provider = Provider()) {
        provider->ShowBanner();
        showing = true;
        ++showCount;
    } else if (!retryPending) {
        retryPending = true;
        // The Ref is a parameter, not a capture: parameters are copied into the coroutine frame,
        // while captures would die with this local lambda when ShowBanner returns.
        auto retry = [](engine::Ref<BannerMechanism> self) -> engine::Routine {
            for (;;) {
                co_yield engine::WaitForSecondsRealtime(1.0f);
                if (!self) co_return;
                if (AdsProvider* found = self->Provider()) {
                    found->ShowBanner();
                    self->retryPending = false;
                    co_return;
                }
            }
        };
        StartCoroutine(retry(engine::Ref<BannerMechanism>(this)));
    }
}

void BannerMechanism::StopCrossPromoDisplayed() {
    // Id 0 means no subscription. The banner must still be held here, so HideBanner calls this
    // before it moves the pointer away.
    if (!crossPromoShown_) return;
    if (auto webViewAd = std::dynamic_pointer_cast<Velloran::CrossPromo::WebViewAd>(crossPromoBanner))
        webViewAd->Shown.Remove(crossPromoShown_);
    crossPromoShown_ = 0;
}

void BannerMechanism::HideBanner(bool userAction) {
    // Has to come before the flags are cleared. Time adds up over several shows of one banner:
    // with a period of 20, hiding after 12 seconds keeps it for reuse, and hiding after 9 more
    // gives 21, so it is destroyed and the count restarts.
    if (crossPromoShowing) crossPromoShownTime += Now() - showStart;
    if (userAction) wanted = false;
    showing = crossPromoShowing = refreshActive = false;
    if (crossPromoBanner) {
        StopCrossPromoDisplayed();
        if (crossPromoShownTime > refreshPeriod) {
            auto banner = std::move(crossPromoBanner);
            crossPromoBanner.reset();
            banner->Destroy();
            crossPromoShownTime = 0;
        } else {
            crossPromoBanner->Hide();
        }
    }
    if (AdsProvider* provider = Provider()) provider->HideBanner();
}

void BannerMechanism::Update() {
    if (refreshActive && Now() - showStart > refreshPeriod && interval != 0) {
        // Hiding first clears showing; otherwise ShowBanner would return at once and nothing would
        // be renewed.
        HideBanner(false);
        ShowBanner();
    }
}

void BannerMechanism::SuspendForFullScreenAd() {
    fullScreenSuspended = true;
    if (showing) HideBanner(false);
}

void BannerMechanism::OnFullScreenAdFinished() {
    fullScreenSuspended = false;
    if (wanted && !showing) ShowBanner();
}

void BannerMechanism::SuspendForMoreGames() {
    moreGamesSuspended = true;
    if (showing) HideBanner(false);
}

void BannerMechanism::ResumeAfterMoreGames() {
    moreGamesSuspended = false;
    if (wanted && !showing) ShowBanner();
}

void BannerMechanism::SetProvider(AdsProvider* newProvider) {
    // The stored id belongs to the old provider, so it is removed before provider_ changes.
    if (AdsProvider* old = Provider()) old->RemoveBannerDisplayed(networkDisplayed_);
    networkDisplayed_ = 0;
    provider_ = newProvider;
    // A provider that is an engine object can be destroyed while still attached; the Ref then
    // reads null and Provider() returns null instead of a dangling pointer.
    providerObject_ = dynamic_cast<engine::Object*>(newProvider);
    providerIsObject_ = providerObject_ != nullptr;
    if (!newProvider) return;
    engine::Ref<BannerMechanism> self(this);
    networkDisplayed_ = newProvider->AddBannerDisplayed([self] {
        if (self) self->OnNetworkBannerDisplayed();
    });
}

void BannerMechanism::OnNetworkBannerDisplayed() {
    // A network banner can report itself displayed after a cross-promotion one has taken the turn;
    // hiding it keeps the two from overlapping.
    if (crossPromoShowing)
        if (AdsProvider* provider = Provider()) provider->HideBanner();
}

}  // namespace Fernwick::Brisklite
