// The full-screen cross-promotion ads the plug-in shows in its web views: the downloaded page of
// the ad with its placeholders replaced, reporting shown, click and hidden through a listener
// proxy. The proxy hands every event to the main thread before the controllers see it.
#pragma once

#include <functional>
#include <string>

#include "crosspromo/service/AdUnitControllers.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class AndroidCallbackHandler : public engine::AndroidJavaProxy {
public:
    static constexpr const char* InterfaceName = "com.fernwick.crosspromotion.WebViewAdEventListener";
    using Callback = std::function<void(const std::string& adId, const std::string& eventId, const std::string& data)>;
    explicit AndroidCallbackHandler(Callback callback);
};

class FullscreenWebViewAd : public CrossPromoAd {
public:
    FullscreenWebViewAd(CrossPromoService* service, AdUnit unit, std::string id, std::string htmlPath,
                        std::string videoPath, DisplayedAdInfo info, std::string pluginClass, std::string showMethod);

    MulticastEvent<> Shown, Hidden, ShowFailed, Clicked;

    void Show() override;
    void Hide() override;
    void OnAdExecuted(bool success);
    bool ImpressionTracked() const { return impressionTracked_; }

protected:
    void AfterClick(bool opened) override;
    // Runs once the frame after the hide: the ad is gone for good.
    virtual void Finish();

private:
    std::string pluginClass_, showMethod_;
    bool impressionTracked_ = false;
};

class InterstitialAd : public FullscreenWebViewAd {
public:
    InterstitialAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
                   DisplayedAdInfo info);
};

class RewardedAd : public FullscreenWebViewAd {
public:
    RewardedAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
               DisplayedAdInfo info);

    MulticastEvent<bool> HiddenWithResult;
    bool GrantReward = false;

    void Hide() override { HideWithResult(false); }
    void HideWithResult(bool grantReward);

protected:
    void Finish() override;

private:
    bool pendingGrant_ = false;
};

}  // namespace Velloran::CrossPromo
