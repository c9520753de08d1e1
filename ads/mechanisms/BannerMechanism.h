// BannerMechanism: shows and hides the kit's banner, alternating the maker's cross-promotion banner
// with the ad network's by a remote interval, renews it after a refresh period, hides it while a
// full-screen ad or the more-games view is on screen and brings it back afterwards, and retries
// once a second while no provider exists yet. A child of the kit's host object; the facade reaches
// the last one made through Instance. Main thread.
#pragma once

#include <memory>

#include "ads/provider/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {
class IAd;
}

namespace Fernwick::Brisklite {

class BannerMechanism : public engine::MonoBehaviour {
public:
    static constexpr float DefaultRefreshSeconds = 20;

    static BannerMechanism* Instance() { return instance.get(); }
    // Whether a banner of either kind is on screen as far as the mechanism knows.
    static bool IsShowing() { return instance && instance->showing; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner(bool userAction);
    void SetProvider(AdsProvider* provider);
    AdsProvider* Provider() const { return providerIsObject_ && !providerObject_ ? nullptr : provider_; }
    void SuspendForFullScreenAd();
    void SuspendForMoreGames();
    void ResumeAfterMoreGames();

    bool IsWanted() const { return wanted; }
    int ShowCount() const { return showCount; }
    float RefreshPeriod() const { return refreshPeriod; }
    bool HoldsCrossPromoBanner() const { return crossPromoBanner != nullptr; }

    Velloran::MulticastEvent<> Displayed;

private:
    void OnFullScreenAdFinished();
    void OnNetworkBannerDisplayed();
    void StopCrossPromoDisplayed();

    static inline engine::Ref<BannerMechanism> instance;

    bool showing = false;
    bool wanted = false;
    int showCount = 0;
    int interval = 0;
    float showStart = 0;
    float refreshPeriod = 0;
    bool refreshActive = false;
    float crossPromoShownTime = 0;
    bool crossPromoShowing = false;
    bool fullScreenSuspended = false;
    bool moreGamesSuspended = false;
    bool retryPending = false;
    AdsProvider* provider_ = nullptr;
    engine::Ref<engine::Object> providerObject_;
    bool providerIsObject_ = false;
    std::shared_ptr<Velloran::CrossPromo::IAd> crossPromoBanner;

    Velloran::HandlerId networkDisplayed_ = 0, crossPromoShown_ = 0;
    Velloran::HandlerId kitEvents_[5] = {};
};

}  // namespace Fernwick::Brisklite
