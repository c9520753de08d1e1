// RewardedMechanism: the interstitial mechanism's twin for rewarded videos (see
// FullScreenAdMechanism): it chooses between the ad network's rewarded video and the maker's
// cross-promotion rewarded ad, never touches the banner, and reports available, shown, completed
// (reward granted), failed, canceled and clicked. A child of the kit's host object. Main thread.
#pragma once

#include "ads/mechanisms/FullScreenAdMechanism.h"

namespace Fernwick::Brisklite {

class RewardedMechanism : public FullScreenAdMechanism {
public:
    RewardedMechanism();

    void AttachProvider(AdsProvider* provider);
    bool IsAvailable(const std::string& placement, bool ignoreAvailabilityCheck) {
        return IsReadyFor(placement, ignoreAvailabilityCheck);
    }
    void ShowRewarded(const std::string& placement) { Show(placement); }
    bool IsShowing() const { return Provider() && Provider()->IsRewardedShowing(); }
    void OnDestroy() override;

    Velloran::MulticastEvent<> Available;
    Velloran::MulticastEvent<const std::string&> Shown;
    Velloran::MulticastEvent<> Completed;
    Velloran::MulticastEvent<const std::string&> Failed;
    Velloran::MulticastEvent<> Canceled;
    Velloran::MulticastEvent<> Clicked;

protected:
    virtual void OnAvailable() { Available.Invoke(); }
    virtual void OnShown(const std::string& placement) { Shown.Invoke(placement); }
    virtual void OnCompleted() { Completed.Invoke(); }
    virtual void OnFailed(const std::string& placement) { Failed.Invoke(placement); }
    virtual void OnCanceled() { Canceled.Invoke(); }
    virtual void OnClicked() { Clicked.Invoke(); }

    bool NetworkReady(const std::string& placement) override { return Provider()->IsRewardedReady(placement); }
    void ShowNetwork(const std::string& placement) override { Provider()->ShowVideoForCoin(placement); }
    void NothingToShow() override { OnFailed(lastPlacement); }
    bool Accepts(const Velloran::CrossPromo::IAd& ad) const override;
    void OnCrossPromoShown() override { OnShown(lastPlacement); }
    void OnCrossPromoHidden() override;
    void OnCrossPromoShowFailed() override;
    void OnCrossPromoClicked() override { OnClicked(); }

private:
    Velloran::HandlerId ids_[6] = {};
};

}  // namespace Fernwick::Brisklite
