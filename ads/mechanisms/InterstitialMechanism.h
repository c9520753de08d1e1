// InterstitialMechanism: shows, for every interstitial the game asks for, either the ad network's
// interstitial or the maker's cross-promotion one (see FullScreenAdMechanism), hides a banner
// while a cross-promotion interstitial covers it, and reports closed, shown, clicked and failed.
// A child of the kit's host object. Main thread.
#pragma once

#include "ads/mechanisms/FullScreenAdMechanism.h"

namespace Fernwick::Brisklite {

class InterstitialMechanism : public FullScreenAdMechanism {
public:
    InterstitialMechanism();

    void AttachProvider(AdsProvider* provider);
    bool IsReady(const std::string& placement) { return IsReadyFor(placement, false); }
    void ShowInterstitial(const std::string& placement) { Show(placement); }
    void OnDestroy() override;

    Velloran::MulticastEvent<> Closed;
    Velloran::MulticastEvent<const std::string&> Shown;
    Velloran::MulticastEvent<> Clicked;
    Velloran::MulticastEvent<> Failed;

protected:
    bool NetworkReady(const std::string& placement) override { return Provider()->IsInterstitialReady(placement); }
    void ShowNetwork(const std::string& placement) override { Provider()->ShowInterstitial(placement); }
    void NothingToShow() override { Failed.Invoke(); }
    void OnCrossPromoShown() override;
    void OnCrossPromoHidden() override;
    void OnCrossPromoShowFailed() override;
    void OnCrossPromoClicked() override { Clicked.Invoke(); }

private:
    void OnNetworkShown(const std::string& placement);
    void OnNetworkClosed();
    bool bannerHidden = false;
    Velloran::HandlerId closed_ = 0, clicked_ = 0, shown_ = 0, failed_ = 0;
};

}  // namespace Fernwick::Brisklite
