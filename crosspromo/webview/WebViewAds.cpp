/*
 * Shows cross-promotion ads through Java web view plug-ins and brings the plug-ins' events back to
 * the ad objects. An ad's Show fills a JSON object of placeholders and SendToWebView passes it to
 * the plug-in with a listener. The listener moves each event to the main thread and calls the
 * static HandleAdEvent of the matching controller class, which looks the ad up by id in
 * `activeAds`. The static controller pointers are the link between the two sides, so a controller
 * must be initialized before events arrive; without one they are logged and dropped.
 */
#include "crosspromo/webview/WebViewAds.h"

#include <stdexcept>

#include "crosspromo/service/CrossPromoService.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"
#include "framework/utility/Json.h"

namespace Velloran::CrossPromo {

namespace {

constexpr const char* kInterstitialClass = "com.fernwick.crosspromotion.WebViewInterstitial";
constexpr const char* kRewardedClass = "com.fernwick.crosspromotion.WebViewRewarded";

// Just "true" in any letter case counts: "True" gives true, while "1", " true" and empty text give
// false. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
bool ParseWebViewBool(const std::string& text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

}  // namespace

AndroidCallbackHandler::AndroidCallbackHandler(Callback callback) : AndroidJavaProxy(InterfaceName) {
    Handle("OnAdEventReceived", [callback = std::move(callback)](const engine::AndroidArgs& args) {
        // Arguments the plug-in leaves out become empty strings, so a short call still reaches the
        // controller.
        const std::string adId = args.size() > 0 ? args[0].AsString() : "";
        const std::string eventId = args.size() > 1 ? args[1].AsString() : "";
        const std::string data = args.size() > 2 ? args[2].AsString() : "";
        // The plug-in calls from a thread of its own; the ads and their controllers live on the
        // main thread.
        if (engine::MainThreadDispatcher::IsMainThread()) {
            callback(adId, eventId, data);
        } else {
            // The strings and the callback are captured by value, since the queued call runs after
            // this handler has returned and its arguments may be gone.
            engine::MainThreadDispatcher::Enqueue([callback, adId, eventId, data] { callback(adId, eventId, data); });
        }
        return engine::AndroidValue();
    });
}

FullscreenWebViewAd::FullscreenWebViewAd(CrossPromoService* service, AdUnit unit, std::string id, std::string htmlPath,
                                         std::string videoPath, DisplayedAdInfo info, std::string pluginClass,
                                         std::string showMethod)
    : WebViewAd(service, unit, std::move(id), std::move(htmlPath), std::move(videoPath), std::move(info)),
      pluginClass_(std::move(pluginClass)),
      showMethod_(std::move(showMethod)) {}

// The `return false` covers the case where Throw comes back to this point, so callers must test
// the result and leave.
bool WebViewAd::CheckUsable() {
    if (!IsDestroyed()) return true;
    Exceptions::Throw(
        std::logic_error("This ad is disposed and should no longer be used. Request new ad through the service."));
    return false;
}

// `listenerFirst` sets the order of the two plug-in calls: banners register the listener before
// the show call, fullscreen ads after it. The ad is marked as shown before either call, so the
// mark means that a show was requested, not that the plug-in succeeded; success is reported later
// by the "shown" event.
void WebViewAd::SendToWebView(const std::string& pluginClass, const std::string& showMethod,
                              const engine::Json& placeholders, bool listenerFirst) {
    const std::string contents = placeholders.dump();
    Log::InfoFormat("[CP] Show {0} with id {1}. Host asset {2}. Contents:{3}.",
                    Unit() == AdUnit::Rewarded ? "rewarded" : Unit() == AdUnit::Banner ? "banner" : "interstitial", Id(),
                    HtmlPath(), contents);
    MarkShown();
    const engine::AndroidJavaClass plugin(pluginClass);
    const AdUnit unit = Unit();
    // The listener captures the unit and not the ad. It therefore does not extend the ad's life,
    // and a late event for a removed ad ends in a failed lookup by id.
    auto listener = std::make_shared<AndroidCallbackHandler>(
        [unit](const std::string& adId, const std::string& eventId, const std::string& data) {
            if (unit == AdUnit::Banner) {
                BannerController::HandleAdEvent(adId, eventId, data);
            } else {
                FullscreenAdController::HandleAdEvent(unit, adId, eventId, data);
            }
        });
    if (listenerFirst) plugin.CallStatic("SetAdEventListener", listener);
    plugin.CallStatic(showMethod, Id(), HtmlPath(), contents);
    if (!listenerFirst) plugin.CallStatic("SetAdEventListener", listener);
}

// Handles the plug-in's verdict on a show request. A failure raises ShowFailed and counts no
// impression.
void WebViewAd::OnAdExecuted(bool success) {
    if (!success) {
        ShowFailed.Invoke();
        OnShowFailed();
        return;
    }
    // A repeated "shown" event raises Shown again, but the impression is counted once per ad
    // object.
    if (!impressionTracked_) {
        impressionTracked_ = true;
        Impress();
    }
    Shown.Invoke();
}

void WebViewAd::AfterClick(bool) {
    Clicked.Invoke();
}

void FullscreenWebViewAd::Show() {
    if (!CheckUsable()) return;
    engine::Json placeholders = engine::Json::object();
    placeholders["$asset_path_0$"] = "file://" + VideoPath();
    placeholders[CrossPromoConfigNode::VideoPauseJsCallString] = "";
    SendToWebView(pluginClass_, showMethod_, placeholders, false);
}

// Ends the ad in a queued call and not at once. The captured shared pointer keeps the ad alive
// until then, which matters because HandleAdEvent erases it from `activeAds` right after calling
// this.
void FullscreenWebViewAd::Hide() {
    auto self = std::static_pointer_cast<FullscreenWebViewAd>(shared_from_this());
    engine::MainThreadDispatcher::Enqueue([self] { self->Finish(); });
}

// Hidden is raised before Destroy, so its handlers run while this ad is not yet destroyed by this
// step. RewardedAd uses the opposite order.
void FullscreenWebViewAd::Finish() {
    Hidden.Invoke();
    Destroy();
}

InterstitialAd::InterstitialAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
                               DisplayedAdInfo info)
    : FullscreenWebViewAd(service, AdUnit::Interstitial, std::move(id), std::move(htmlPath), std::move(videoPath),
                          std::move(info), kInterstitialClass, "ShowInterstitial") {}

RewardedAd::RewardedAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
                       DisplayedAdInfo info)
    : FullscreenWebViewAd(service, AdUnit::Rewarded, std::move(id), std::move(htmlPath), std::move(videoPath),
                          std::move(info), kRewardedClass, "ShowRewarded") {}

// The result is stored first because Hide just queues the end of the ad; Finish reads it when the
// queued call runs.
void RewardedAd::HideWithResult(bool grantReward) {
    pendingGrant_ = grantReward;
    FullscreenWebViewAd::Hide();
}

// The ad is destroyed before its handlers run, so they must not show it again. GrantReward is set
// before both events, letting a plain Hidden handler read the outcome too; HiddenWithResult comes
// first.
void RewardedAd::Finish() {
    Destroy();
    GrantReward = pendingGrant_;
    HiddenWithResult.Invoke(GrantReward);
    Hidden.Invoke();
}

namespace {
// Shared by all banners, so the plug-in's Initialize is called at the first accepted Show and not
// again until the reset clears the flag.
bool bannerPluginInitialized = false;
ENGINE_RUN_RESET([] { bannerPluginInitialized = false; });
}  // namespace

BannerAd::BannerAd(CrossPromoService* service, std::string id, std::string htmlPath, std::string videoPath,
                   DisplayedAdInfo info)
    : WebViewAd(service, AdUnit::Banner, std::move(id), std::move(htmlPath), std::move(videoPath), std::move(info)) {}

void BannerAd::Show() {
    if (!CheckUsable()) return;
    // A refused banner raises ShowFailed and leaves before the plug-in is touched or the ad is
    // marked as shown. Without a service the check is skipped.
    if (Service() && Service()->IsFullscreenAdCurrentlyDisplayed()) {
        Log::Warning("[CP] Attempted to show a banner on top of a fullscreen ad. Cannot show a banner over the fullscreen ad.");
        ShowFailed.Invoke();
        return;
    }
    if (!bannerPluginInitialized) {
        bannerPluginInitialized = true;
        engine::AndroidJavaClass(PluginClass).CallStatic("Initialize");
    }
    engine::Json placeholders = engine::Json::object();
    placeholders["$asset_path_0$"] = "file://" + VideoPath();
    SendToWebView(PluginClass, "ShowBanner", placeholders, true);
}

// Hidden is raised here straight after the plug-in call. The plug-in's own "hidden" event is just
// logged by HandleAdEvent, so handlers are not called twice for one hide.
void BannerAd::Hide() {
    Log::Info("[CP] Hide banner");
    CrossPromoAd::Hide();
    engine::AndroidJavaClass(PluginClass).CallStatic("HideBanner");
    Hidden.Invoke();
}

void BannerAd::Destroy() {
    // Makes a second Destroy do nothing. UnloadBanner carries no banner id, so it must not be
    // repeated for an ad that is already gone. The ad stays in `activeAds` until the "unloaded"
    // event removes it.
    if (IsDestroyed()) return;
    CrossPromoAd::Destroy();
    engine::AndroidJavaClass(PluginClass).CallStatic("UnloadBanner");
}

void BannerAd::Click() {
    Log::Info("CP Banner has been clicked.");
    WebViewAd::Click();
}

BannerController* BannerController::controller = nullptr;

void BannerController::Initialize() {
    controller = this;
    GetSupportedBannerSize();
}

void BannerController::Deinitialize() {
    // Clears the pointer just when it still names this controller, so that ending an old one after
    // a new one was initialized does not cut the new one off.
    if (controller == this) controller = nullptr;
}

std::pair<float, float> BannerController::supportedBannerSize{0, 0};

std::pair<float, float> BannerController::GetSupportedBannerSize() {
    // A size of 0 by 0 means not set yet; the first call, made from Initialize, stores 320 by 50
    // and later calls return the stored pair.
    if (supportedBannerSize.first == 0 && supportedBannerSize.second == 0) supportedBannerSize = {320, 50};
    return supportedBannerSize;
}

std::shared_ptr<CrossPromoAd> BannerController::MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info) {
    Log::InfoFormat("[CP] Add banner id to banners. Id: {0}.", id);
    return std::make_shared<BannerAd>(service_, id, ad.localHostAssetUrl(), ad.localContentAssetUrl(), std::move(info));
}

// Routes a banner event to its ad. An unknown id or an ad of another type gives a null `banner`,
// and the events that need one are then logged and dropped. The local shared pointer keeps the
// banner alive while its handlers run.
void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    Log::InfoFormat("[CP] Native callback from banner ad. adId: {0}, eventId: {1}, data: {2}.", adId, eventId, data);
    if (!controller) {
        Log::Error("[CP] Banner event received, but the controller is not set!");
        return;
    }
    auto& banners = controller->activeAds;
    auto found = banners.find(adId);
    auto banner = found == banners.end() ? nullptr : std::dynamic_pointer_cast<BannerAd>(found->second);
    auto missing = [&](const char* event) {
        Log::WarningFormat("[CP] Couldn't match banner on {0} event! Id: {1}.", event, adId);
    };
    if (eventId == "click") {
        if (!banner) return missing("click");
        banner->Click();
    } else if (eventId == "shown") {
        if (!banner) return missing("shown");
        // `data` carries the outcome of the show: "true" means shown, other text means failed.
        banner->OnBannerExecuted(ParseWebViewBool(data));
    } else if (eventId == "hidden") {
        Log::InfoFormat("[CP] Banner with id {0} hidden.", adId);
    } else if (eventId == "override") {
        Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
        if (!banner) return missing("overriden");
        // Destroy is not used here, since it would send UnloadBanner, which names no banner, at a
        // time when another banner has been shown.
        banner->MarkDestroyed();
    } else if (eventId == "unloaded") {
        if (!banner) return missing("unload");
        Log::InfoFormat("[CP] Remove banner from banners. Id: {0}.", adId);
        // The entry is removed on the plug-in's confirmation, so events sent between Destroy and
        // this point can still be matched by id.
        banners.erase(found);
    } else {
        Log::ErrorFormat("[CP] Unrecognized ad event {0} for banner with id {1} and data: {2}.", eventId, adId, data);
    }
}

// One class serves both fullscreen units, so each unit has its own slot, chosen by
// SupportedAdUnit.
FullscreenAdController* FullscreenAdController::interstitial = nullptr;
FullscreenAdController* FullscreenAdController::rewarded = nullptr;

std::shared_ptr<CrossPromoAd> FullscreenAdController::MakeAd(const std::string& id, const AdData& ad,
                                                             DisplayedAdInfo info) {
    if (SupportedAdUnit() == AdUnit::Rewarded)
        return std::make_shared<RewardedAd>(service_, id, ad.localHostAssetUrl(), ad.localContentAssetUrl(), std::move(info));
    return std::make_shared<InterstitialAd>(service_, id, ad.localHostAssetUrl(), ad.localContentAssetUrl(), std::move(info));
}

// The conditional yields the slot itself, not a copy, so the assignment registers this controller
// for its unit. A later controller for the same unit replaces it.
void FullscreenAdController::Initialize() {
    (SupportedAdUnit() == AdUnit::Rewarded ? rewarded : interstitial) = this;
}

void FullscreenAdController::Deinitialize() {
    auto& instance = SupportedAdUnit() == AdUnit::Rewarded ? rewarded : interstitial;
    // As with banners, a slot already taken over by a newer controller is left alone, while this
    // controller's display flag is cleared in either case.
    if (instance == this) instance = nullptr;
    isCurrentlyDisplayingFullscreenAd_ = false;
}

// Routes an interstitial or rewarded event to its ad, using the slot and the `activeAds` of the
// given unit. Events for an id that is no longer listed are logged and change nothing.
void FullscreenAdController::HandleAdEvent(AdUnit unit, const std::string& adId, const std::string& eventId,
                                           const std::string& data) {
    const bool isRewarded = unit == AdUnit::Rewarded;
    const char* kind = isRewarded ? "rewarded" : "interstitial";
    FullscreenAdController* controller = isRewarded ? rewarded : interstitial;
    if (!controller) {
        Log::Error(isRewarded ? "[CP] Rewarded event received, but the controller is not set!"
                              : "[CP] Interstitial event received, but the controller is not set!");
        return;
    }
    auto found = controller->activeAds.find(adId);
    auto ad = found == controller->activeAds.end() ? nullptr
                                                    : std::dynamic_pointer_cast<FullscreenWebViewAd>(found->second);
    // Rewarded ads may report their end under either of two names; for an interstitial
    // "OnAdHidden" falls through to the unrecognized branch.
    const bool hidden = eventId == "hidden" || (isRewarded && eventId == "OnAdHidden");
    if (eventId == "click") {
        if (!ad) return Log::Warning(std::string("Received a 'clicked' event for ") + kind + " which is no longer available.");
        ad->Click();
    } else if (eventId == "shown") {
        if (!ad) return Log::Warning(std::string("Received an 'executed' event for ") + kind + " which is no longer available.");
        const bool success = ParseWebViewBool(data);
        // Updated before the ad's handlers run, so code reacting to Shown or ShowFailed already
        // sees the right state. A failed show clears the flag.
        controller->isCurrentlyDisplayingFullscreenAd_ = success;
        ad->OnAdExecuted(success);
    } else if (hidden) {
        if (!ad) return Log::Warning(std::string("Received a 'hidden' event for ") + kind + " which is no longer available.");
        if (auto reward = std::dynamic_pointer_cast<RewardedAd>(ad)) {
            // For a rewarded ad `data` says whether the reward was earned; empty or other text
            // than "true" means no reward.
            reward->HideWithResult(ParseWebViewBool(data));
        } else {
            ad->Hide();
        }
        // Hiding just queued the ad's end, so `found` is still valid here, and by the time Hidden
        // is raised the ad has left the list and the flag is down.
        controller->activeAds.erase(found);
        controller->isCurrentlyDisplayingFullscreenAd_ = false;
    } else {
        Log::ErrorFormat("[CP] Unrecognized ad event {0} for {1} with id {2} and data: {3}.", eventId, kind, adId, data);
    }
}

}  // namespace Velloran::CrossPromo
