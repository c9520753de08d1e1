/*
 * Reports results from both ad sources through the same virtual handlers, so a subclass can step
 * in at one place. Network results arrive through the callbacks added in AttachProvider, while a
 * cross-promotion ad's result is decided once it has hidden. After a cross-promotion show ends or
 * fails, the old ad is released and the next one requested at once.
 */
#include "ads/mechanisms/RewardedMechanism.h"

#include "crosspromo/webview/WebViewAds.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(RewardedMechanism, "Fernwick.Brisklite.RewardedMechanism", engine::MonoBehaviour) {}

// Unlike interstitials, the rewarded delay cannot arm before a provider is attached.
RewardedMechanism::RewardedMechanism()
    : FullScreenAdMechanism({"ZoviRewardedInterval", "ZoviRewardedMaxNumber", "CpRewardedPossibleFirst",
                             "CpRewardedAvailabilityCheck", "CpRewardedPreFillDelay"},
                            Velloran::CrossPromo::AdUnit::Rewarded, -1.0f) {}

bool RewardedMechanism::Accepts(const Velloran::CrossPromo::IAd& ad) const {
    // The pointer form of dynamic_cast gives null for another kind instead of throwing.
    // OnCrossPromoHidden needs this type to read GrantReward.
    return dynamic_cast<const Velloran::CrossPromo::RewardedAd*>(&ad) != nullptr;
}

void RewardedMechanism::AttachProvider(AdsProvider* newProvider) {
    if (Provider() || !newProvider) return;
    FullScreenAdMechanism::AttachProvider(newProvider);
    AdsProvider* provider = Provider();
    if (!provider) return;
    engine::Ref<RewardedMechanism> self(this);
    // OnDestroy removes by these slot numbers, so both lists must keep the same order.
    ids_[0] = provider->AddRewardedAvailable([self] {
        if (self) self->OnAvailable();
    });
    ids_[1] = provider->AddRewardedShown([self](const std::string& placement) {
        if (self) self->OnShown(placement);
    });
    ids_[2] = provider->AddRewardedCompleted([self] {
        if (self) self->OnCompleted();
    });
    ids_[3] = provider->AddRewardedShowFailed([self](const std::string& placement) {
        if (self) self->OnFailed(placement);
    });
    ids_[4] = provider->AddRewardedCanceled([self] {
        if (self) self->OnCanceled();
    });
    ids_[5] = provider->AddRewardedClicked([self] {
        if (self) self->OnClicked();
    });
}

void RewardedMechanism::OnCrossPromoHidden() {
    AtEndOfFrame([this] {
        // GrantReward has to be read before ReleaseCrossPromoAd empties the pointer. If the ad was
        // already released by the end of the frame, the cast gives null and the show counts as
        // canceled.
        auto* ad = dynamic_cast<Velloran::CrossPromo::RewardedAd*>(crossPromoAd.get());
        if (ad && ad->GrantReward)
            OnCompleted();
        else
            OnCanceled();
        ReleaseCrossPromoAd();
        ObtainCrossPromoAd();
    });
}

void RewardedMechanism::OnCrossPromoShowFailed() {
    AtEndOfFrame([this] {
        // The ad's failure event carries no placement, so the one stored by the latest Show is
        // reported.
        OnFailed(lastPlacement);
        ReleaseCrossPromoAd();
        ObtainCrossPromoAd();
    });
}

void RewardedMechanism::OnDestroy() {
    if (AdsProvider* provider = Provider()) {
        provider->RemoveRewardedAvailable(ids_[0]);
        provider->RemoveRewardedShown(ids_[1]);
        provider->RemoveRewardedCompleted(ids_[2]);
        provider->RemoveRewardedShowFailed(ids_[3]);
        provider->RemoveRewardedCanceled(ids_[4]);
        provider->RemoveRewardedClicked(ids_[5]);
    }
    FullScreenAdMechanism::OnDestroy();
}

}  // namespace Fernwick::Brisklite
