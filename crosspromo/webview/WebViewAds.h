// The full-screen cross-promotion ads the plug-in shows in its web views: the downloaded page of
// the ad with its placeholders replaced, reporting shown, click and hidden through a listener
// proxy. The proxy hands every event to the main thread before the controllers see it.
#pragma once

#include <functional>
#include <string>

#include "crosspromo/service/AdUnitControllers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class AndroidCallbackHandler : public engine::AndroidJavaProxy {
public:
    static constexpr const char* InterfaceName = "com.fernwick.crosspromotion.WebViewAdEventListener";
    using Callback = std::function<void(const std::string& adId, const std::string& eventId, const std::string& data)>;
    explicit AndroidCallbackHandler(Callback callback);
};

// An ad shown by one of the plug-in's web views.
class WebViewAd : public CrossPromoAd {
public:
    using CrossPromoAd::CrossPromoAd;

    MulticastEvent<> Shown, Hidden, ShowFailed, Clicked;
    bool ImpressionTracked() const { return impressionTracked_; }
    // The plug-in's "shown" answer: the first success impresses the ad.
    void OnAdExecuted(bool success);

protected:
    // False (after the disposed-ad error) when the ad may no longer be shown.
    bool CheckUsable();
    // Sends the page with its placeholders to the plug-in class and listens to its events.
    void SendToWebView(const std::string& pluginClass, const std::string& showMethod, const engine::Json& placeholders,
                       bool listenerFirst);
    void AfterClick(bool opened) override;
    virtual void OnShowFailed() {}

private:
    bool impressionTracked_ = false;
};

class FullscreenWebViewAd : public WebViewAd {
public:
    FullscreenWebViewAd(CrossPromoService* service, AdUnit unit, std::string id, std::string htmlPath,
                        std::string videoPath, DisplayedAdInfo info, std::string pluginClass, std::string showMethod);

    void Show() override;
    void Hide() override;

protected:
    // Runs once the frame after the hide: the ad is gone for good.
    virtual void Finish();

private:
    std::string pluginClass_, showMethod_;
};

class BannerAd : public WebViewAd {
public:
    static constexpr const char* PluginClass = "com.fernwick.crosspromotion.WebViewBanner";
    BannerAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
             DisplayedAdInfo info);

    void Show() override;
    void Hide() override;
    void Destroy() override;
    void Click() override;
    void OnBannerExecuted(bool success) { OnAdExecuted(success); }
    // The plug-in replaced this banner by another: it is no longer used, nothing is unloaded.
    void MarkDestroyed() { CrossPromoAd::Destroy(); }

protected:
    void OnShowFailed() override { Destroy(); }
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
