// FullScreenAdMechanism: what the interstitial and the rewarded mechanisms share: choosing, for
// every show, between the maker's cross-promotion ad and the ad network's ad. Every N-th show is a
// cross-promotion one (the interval), capped by a maximum count, held back until the network has
// shown an ad first or a pre-fill delay has passed, and used as a fallback whenever the network has
// nothing ready. The remote keys are named by the subclass. Main thread.
#pragma once

#include <memory>
#include <string>

#include "ads/provider/AdsProvider.h"
#include "crosspromo/service/AdUnits.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {
class WebViewAd;
}

namespace Fernwick::Brisklite {

class FullScreenAdMechanism : public engine::MonoBehaviour {
public:
    struct Keys {
        const char* interval;
        const char* maxNumber;
        const char* possibleFirst;
        const char* availabilityCheck;
        const char* preFillDelay;
    };

    // Reads the remote keys now when the configuration is loaded and again at every load.
    void Initialize();
    // Keeps the provider (the first call only) and starts the pre-fill clock.
    void AttachProvider(AdsProvider* provider);
    void OnDestroy() override;

    int Interval() const { return interval; }
    int MaxNumber() const { return maxNumber; }
    float PreFillDelay() const { return preFillDelay; }
    bool HoldsCrossPromoAd() const { return crossPromoAd != nullptr; }
    // The attached provider while it exists.
    AdsProvider* Provider() const { return providerIsObject_ && !providerObject_ ? nullptr : provider_; }

protected:
    FullScreenAdMechanism(Keys keys, Velloran::CrossPromo::AdUnit unit, float preFillStartValue)
        : keys_(keys), unit_(unit), preFillStart(preFillStartValue) {}

    void ApplyRemoteConfig();
    bool IsCrossPromoAllowed();
    void ObtainCrossPromoAd();
    void ReleaseCrossPromoAd();
    // The readiness rule: the network's ad, else an allowed and held cross-promotion ad.
    bool IsReadyFor(const std::string& placement, bool ignoreAvailabilityCheck);
    // The interleaving rule; `NothingToShow` runs at the end of the frame when no ad can be shown.
    void Show(const std::string& placement);

    virtual bool NetworkReady(const std::string& placement) = 0;
    virtual void ShowNetwork(const std::string& placement) = 0;
    virtual void NothingToShow() = 0;
    // Whether the cross-promotion ad is of a kind this mechanism holds.
    virtual bool Accepts(const Velloran::CrossPromo::IAd&) const { return true; }
    virtual void OnCrossPromoShown() = 0;
    virtual void OnCrossPromoHidden() = 0;
    virtual void OnCrossPromoShowFailed() = 0;
    virtual void OnCrossPromoClicked() = 0;
    // Runs `action` at the end of this frame (dropped when the mechanism is gone by then).
    void AtEndOfFrame(std::function<void()> action);

    std::shared_ptr<Velloran::CrossPromo::IAd> crossPromoAd;
    std::string lastPlacement;

private:
    AdsProvider* provider_ = nullptr;
    engine::Ref<engine::Object> providerObject_;
    bool providerIsObject_ = false;
    Keys keys_;
    Velloran::CrossPromo::AdUnit unit_;
    int networkShows = 0;
    int interval = 0;
    int crossPromoShowCount = 0;
    int maxNumber = -1;
    bool availabilityCheck = true;
    float preFillDelay = -1;
    float preFillStart;
    bool preFillArmed = false;
    bool crossPromoAllowed = true;
    Velloran::HandlerId remoteLoaded_ = 0, coreDeinitializing_ = 0;
    Velloran::HandlerId adShown_ = 0, adHidden_ = 0, adShowFailed_ = 0, adClicked_ = 0;
};

}  // namespace Fernwick::Brisklite
