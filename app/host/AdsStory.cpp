/*
 * Turns ad events into lines of the event log. Requests carry a placement but the kit's reports
 * carry none, so the last placement asked for is kept per kind and put into the later lines.
 * Attach stores a closure that undoes each subscription, and Detach runs them all.
 */
#include "app/host/AdsStory.h"

#include "ads/boosts/SpeedBoostPopup.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "app/host/GameEventLog.h"

using Fernwick::Brisklite::Lumkit;

void AdsStory::Attach() {
    Detach();
    // Any kind other than "rewarded" is stored as the interstitial placement.
    const auto requested = AdsManager::onAdRequested.Subscribe([this](const std::string& kind, const std::string& placement) {
        (kind == "rewarded" ? rewarded_ : interstitial_) = placement;
        log_.Note("ad requested: " + kind + " " + placement);
    });
    const auto noFill = AdsManager::onNoFillReported.Subscribe(
        [this](const std::string& placement) { log_.Note("no fill: " + placement); });
    const auto boost = SpeedBoostPopup::onSpeedBoostUpdate.Subscribe([this](bool active) {
        log_.Note(active ? "speed boost started: " + std::to_string(SpeedBoostPopup::kBoostSeconds) + " s"
                         : std::string("speed boost ended"));
    });
    // The ids are captured by value, since these locals are gone by the time Detach runs the
    // closure.
    removals_.push_back([requested, noFill, boost] {
        AdsManager::onAdRequested.Unsubscribe(requested);
        AdsManager::onNoFillReported.Unsubscribe(noFill);
        SpeedBoostPopup::onSpeedBoostUpdate.Unsubscribe(boost);
    });

    // One kit event and its line; the line may name the placement last asked for.
    auto tell = [this](auto add, auto remove, std::function<std::string()> line) {
        // The text is built when the event fires, not here, so it names the placement current at
        // that moment: after requests for A and then B, a report names B.
        const auto id = add([this, line] { log_.Note(line()); });
        removals_.push_back([remove, id] { remove(id); });
    };
    tell(Lumkit::AddInterstitialShownListener, Lumkit::RemoveInterstitialShownListener,
         [this] { return "ad shown: interstitial " + interstitial_; });
    tell(Lumkit::AddInterstitialClosedListener, Lumkit::RemoveInterstitialClosedListener,
         [this] { return "ad closed: interstitial " + interstitial_; });
    tell(Lumkit::AddInterstitialFailedListener, Lumkit::RemoveInterstitialFailedListener,
         [this] { return "ad not shown: interstitial " + interstitial_; });
    tell(Lumkit::AddRewardedShownListener, Lumkit::RemoveRewardedShownListener,
         [this] { return "ad shown: rewarded " + rewarded_; });
    tell(Lumkit::AddRewardedCompletedListener, Lumkit::RemoveRewardedCompletedListener,
         [this] { return "reward granted: " + rewarded_ + "; ad closed"; });
    tell(Lumkit::AddRewardedCanceledListener, Lumkit::RemoveRewardedCanceledListener,
         [this] { return "ad closed: rewarded " + rewarded_ + " without reward"; });
    tell(Lumkit::AddRewardedShowFailedListener, Lumkit::RemoveRewardedShowFailedListener,
         [this] { return "ad not shown: rewarded " + rewarded_; });
}

void AdsStory::Detach() {
    // The subscribed lambdas hold this object's address, so they must be removed before it dies.
    // Clearing the list afterwards makes a second Detach, or one without Attach, do nothing.
    for (const auto& remove : removals_) remove();
    removals_.clear();
    interstitial_.clear();
    rewarded_.clear();
}
