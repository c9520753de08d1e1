// AdsProvider: what the kit's ad mechanisms need of an ad network: nineteen events (each a
// lock-free multicast list, see MulticastEvent) and ten operations. IronSourceProvider is the one
// implementation. Main thread.
#pragma once

#include <functional>
#include <string>

#include "framework/utility/MulticastEvent.h"

namespace Fernwick::Brisklite {

// Separates the ad mechanisms from the SDK: they subscribe, call the operations and learn the
// outcome from the events, since a load or show call returns nothing. Each Add returns an Id that
// has to be kept, as the matching Remove takes that Id and not the handler.
class AdsProvider {
public:
    using Handler = std::function<void()>;
    using TextHandler = std::function<void(const std::string&)>;
    using Id = Velloran::HandlerId;

    virtual ~AdsProvider() = default;

    virtual Id AddInterstitialShowFailed(Handler h) = 0;
    virtual void RemoveInterstitialShowFailed(Id id) = 0;
    virtual Id AddInterstitialClosed(Handler h) = 0;
    virtual void RemoveInterstitialClosed(Id id) = 0;
    virtual Id AddInterstitialLoaded(Handler h) = 0;
    virtual void RemoveInterstitialLoaded(Id id) = 0;
    virtual Id AddInterstitialLoadFailed(Handler h) = 0;
    virtual void RemoveInterstitialLoadFailed(Id id) = 0;
    // The text is the placement given to ShowInterstitial.
    virtual Id AddInterstitialShown(TextHandler h) = 0;
    virtual void RemoveInterstitialShown(Id id) = 0;
    virtual Id AddInterstitialClicked(Handler h) = 0;
    virtual void RemoveInterstitialClicked(Id id) = 0;
    virtual Id AddInterstitialLoadRequested(Handler h) = 0;
    virtual void RemoveInterstitialLoadRequested(Id id) = 0;
    virtual Id AddRewardedAvailable(Handler h) = 0;
    virtual void RemoveRewardedAvailable(Id id) = 0;
    virtual Id AddRewardedUnavailable(Handler h) = 0;
    virtual void RemoveRewardedUnavailable(Id id) = 0;
    virtual Id AddRewardedShown(TextHandler h) = 0;
    virtual void RemoveRewardedShown(Id id) = 0;
    // Completed or canceled is decided about a second after the video closes, so a handler should
    // not expect either at the moment of closing.
    virtual Id AddRewardedCompleted(Handler h) = 0;
    virtual void RemoveRewardedCompleted(Id id) = 0;
    // The text is the placement that was asked for. It is raised at the end of a frame, after
    // ShowVideoForCoin has returned.
    virtual Id AddRewardedShowFailed(TextHandler h) = 0;
    virtual void RemoveRewardedShowFailed(Id id) = 0;
    virtual Id AddRewardedCanceled(Handler h) = 0;
    virtual void RemoveRewardedCanceled(Id id) = 0;
    virtual Id AddRewardedClicked(Handler h) = 0;
    virtual void RemoveRewardedClicked(Id id) = 0;
    virtual Id AddRewardedShowStarted(Handler h) = 0;
    virtual void RemoveRewardedShowStarted(Id id) = 0;
    virtual Id AddBannerDisplayed(Handler h) = 0;
    virtual void RemoveBannerDisplayed(Id id) = 0;
    virtual Id AddBannerHidden(Handler h) = 0;
    virtual void RemoveBannerHidden(Id id) = 0;
    virtual Id AddBannerLoadFailed(Handler h) = 0;
    virtual void RemoveBannerLoadFailed(Id id) = 0;
    // IronSourceProvider passes its network name here, not a placement.
    virtual Id AddBannerClicked(TextHandler h) = 0;
    virtual void RemoveBannerClicked(Id id) = 0;

    // Only begins the start. Until the SDK reports completion, readiness checks answer false and
    // full-screen show calls are dropped without an event, while a banner request is retried.
    virtual void Initialize(bool autoInterstitialCaching) = 0;
    // May be called before Initialize: the answer is kept and applied during it.
    virtual void SetConsent(bool granted) = 0;
    virtual void PrepareInterstitial() = 0;
    // Not a pure query: when no ad is loaded it also requests one.
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual bool IsRewardedShowing() = 0;
    virtual void ShowVideoForCoin(const std::string& placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Fernwick::Brisklite
