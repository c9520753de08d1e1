/*
 * Turns the provider's callbacks and a cross-promotion ad's events into the same public events,
 * whichever ad was shown. AttachProvider subscribes to the provider and OnDestroy unsubscribes.
 * Between a cross-promotion ad's shown and hidden events, bannerHidden remembers that a banner has
 * to come back.
 */
#include "ads/mechanisms/InterstitialMechanism.h"

#include "ads/core/Lumkit.h"
#include "ads/mechanisms/BannerMechanism.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(InterstitialMechanism, "Fernwick.Brisklite.InterstitialMechanism", engine::MonoBehaviour) {}

// The pre-fill clock starts at 1, above zero, so a configured delay can arm before a provider is
// attached: a delay of 5 has then passed after second 6. Attaching a provider restarts the clock.
InterstitialMechanism::InterstitialMechanism()
    : FullScreenAdMechanism({"ZoviInterstitialInterval", "ZoviInterstitialMaxNumber", "CpInterstitialPossibleFirst",
                             "CpInterstitialAvailabilityCheck", "CpInterstitialPreFillDelay"},
                            Velloran::CrossPromo::AdUnit::Interstitial, 1.0f) {}

void InterstitialMechanism::AttachProvider(AdsProvider* newProvider) {
    if (Provider() || !newProvider) return;
    FullScreenAdMechanism::AttachProvider(newProvider);
    AdsProvider* provider = Provider();
    // The base keeps its first provider, so Provider() is still null here when that one has been
    // destroyed.
    if (!provider) return;
    engine::Ref<InterstitialMechanism> self(this);
    closed_ = provider->AddInterstitialClosed([self] {
        if (self) self->OnNetworkClosed();
    });
    clicked_ = provider->AddInterstitialClicked([self] {
        if (self) self->Clicked.Invoke();
    });
    shown_ = provider->AddInterstitialShown([self](const std::string& placement) {
        if (self) self->OnNetworkShown(placement);
    });
    failed_ = provider->AddInterstitialShowFailed([self] {
        if (self) self->Failed.Invoke();
    });
}

void InterstitialMechanism::OnNetworkShown(const std::string& placement) { Shown.Invoke(placement); }

void InterstitialMechanism::OnNetworkClosed() {
    if (bannerHidden) {
        Lumkit::ShowBanner();
        bannerHidden = false;
    }
    Closed.Invoke();
}

void InterstitialMechanism::OnCrossPromoShown() {
    if (BannerMechanism::IsShowing()) {
        Lumkit::HideBanner();
        bannerHidden = true;
    }
    Shown.Invoke(lastPlacement);
}

void InterstitialMechanism::OnCrossPromoHidden() {
    // Releasing destroys the very ad that is raising this event, so it waits for the end of the
    // frame. It comes before Closed so that a listener asking for another interstitial makes Show
    // fetch a fresh ad.
    AtEndOfFrame([this] {
        ReleaseCrossPromoAd();
        if (bannerHidden) {
            Lumkit::ShowBanner();
            bannerHidden = false;
        }
        Closed.Invoke();
    });
}

void InterstitialMechanism::OnCrossPromoShowFailed() {
    AtEndOfFrame([this] {
        ReleaseCrossPromoAd();
        Failed.Invoke();
    });
}

void InterstitialMechanism::OnDestroy() {
    if (AdsProvider* provider = Provider()) {
        provider->RemoveInterstitialClosed(closed_);
        provider->RemoveInterstitialClicked(clicked_);
        provider->RemoveInterstitialShown(shown_);
        provider->RemoveInterstitialShowFailed(failed_);
    }
    FullScreenAdMechanism::OnDestroy();
}

}  // namespace Fernwick::Brisklite
