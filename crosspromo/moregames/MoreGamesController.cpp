/*
 * Takes one more-games page from download to close. Initialize registers the controller,
 * SetMoreGamesData stores the game records and starts the download, GetAdForPlacement creates the
 * ad, and Show on that ad hands the local page to the plug-in. The plug-in reports back through
 * the static HandleAdEvent, which finds the controller through the static pointer, checks the ad
 * id and passes the data to the matching handler. Those handlers look games up in adInfos and
 * record clicks and impressions there. Downloads and clicks may finish after the controller is
 * gone, so they hold a weak_ptr to alive_ and stop once it no longer locks.
 */
#include "crosspromo/moregames/MoreGamesController.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/tracking/ClickTracking.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "crosspromo/webview/WebViewAds.h"
#include "engine/net/Uri.h"
#include "framework/assets/AssetsService.h"
#include "framework/logging/Log.h"
#include "framework/utility/Json.h"

namespace Velloran::CrossPromo {

namespace {

constexpr const char* P = MoreGamesController::LogPreamble;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lower-cased so that hosts can be compared with ==. Both sides of the check in
// IsAllowedPageAddress go through here.
std::string HostOf(const std::string& address) {
    return Lower(engine::Uri::Host(address));
}

// The type is optional and stays empty when absent or not a string, but a click without a string
// platformId is rejected, since no game could be looked up for it. Passing false to parse yields a
// discarded value for malformed text instead of an exception.
std::optional<MoreGamesClickCallbackData> ReadClick(const std::string& data) {
    const engine::Json json = engine::Json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    MoreGamesClickCallbackData read;
    if (json.contains("type") && json["type"].is_string()) read.type = json["type"].get<std::string>();
    if (!json.contains("platformId") || !json["platformId"].is_string()) return std::nullopt;
    read.platformId = json["platformId"].get<std::string>();
    return read;
}

// Follows the same pattern as ReadClick: type is optional, platformIds is required and may be an
// empty array.
std::optional<MoreGamesImpressionCallbackData> ReadImpression(const std::string& data) {
    const engine::Json json = engine::Json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    MoreGamesImpressionCallbackData read;
    if (json.contains("type") && json["type"].is_string()) read.type = json["type"].get<std::string>();
    if (!json.contains("platformIds") || !json["platformIds"].is_array()) return std::nullopt;
    for (const auto& id : json["platformIds"]) {
        // One entry that is not a string rejects the whole event, including ids already read.
        if (!id.is_string()) return std::nullopt;
        // Bounds the work one event can cause. With 150 string ids, the first 100 are kept and the
        // rest are dropped without an error.
        if (read.platformIds.size() >= MoreGamesController::kMaxGames) break;
        read.platformIds.push_back(id.get<std::string>());
    }
    return read;
}

// Accepts "true" and "false" in any letter case, such as "True". Other text, "1" included, gives
// no value, so the caller can tell an unreadable result from a reported failure.
std::optional<bool> ParseBool(const std::string& text) {
    const std::string lower = Lower(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// A file whose size cannot be read counts as over the limit. The error_code overload reports that
// failure through error instead of throwing inside the download callback.
bool UnderLimit(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return !error && bytes <= AssetsDownloadManager::kMaxAssetBytes;
}

// The live controller as the running click sees it: gone when the controller goes.
engine::Task<void> HandleClick(std::weak_ptr<bool> alive, MoreGamesController* self, std::shared_ptr<ClickTarget> target,
                               std::string productId, bool installed) {
    // The call in OnClick discards the task, so exceptions are caught and logged here rather than
    // left for a caller to collect.
    try {
        auto found = self->adInfos.find(productId);
        if (found == self->adInfos.end()) {
            Log::ErrorFormat("{0} Could not find click target for {1}.", P, productId);
            co_return;
        }
        // Works on a copy because the co_await below may suspend, and SetMoreGamesData can clear
        // adInfos meanwhile, which would leave the iterator and its record dangling.
        DisplayedAdInfo info = found->second;
        info.isInstalled = installed;
        Log::InfoFormat("{0} Will await HandleClick {1}.", P, productId);
        const bool opened = co_await target->ExecuteClick(AdUnit::MoreGames, info);
        // The controller may have been destroyed during the wait. self must not be touched until
        // this lock has succeeded.
        if (!alive.lock()) co_return;
        // Set only when ExecuteClick reported success, so a click that did not open leaves the
        // flag as it was.
        if (opened) info.alreadyClicked = true;
        self->adInfos[productId] = info;
    } catch (const std::exception& e) {
        Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleClickTracking for product {3}.", P,
                         typeid(e).name(), e.what(), productId);
    }
}

}  // namespace

// Asks the registered controller to show its currentAd; this object is not passed along. A
// destroyed ad throws first, so it cannot open a page whose events would go to its successor. With
// no registered controller the call does nothing.
void MoreGames::Show() {
    if (isDestroyed) throw std::runtime_error("Ad is already destroyed, cannot reuse");
    if (MoreGamesController* controller = MoreGamesController::Instance()) controller->ShowMoreGames();
}

void MoreGames::InvokeShown() {
    Log::InfoFormat("MoreGames invoking shown {0}", uid);
    Shown.Invoke();
}

void MoreGames::InvokeHidden() {
    Log::InfoFormat("MoreGames invoking hidden {0}", uid);
    Hidden.Invoke();
}

void MoreGames::InvokeShowFailed() {
    Log::InfoFormat("MoreGames invoking show failed {0}", uid);
    ShowFailed.Invoke();
}

MoreGamesController* MoreGamesController::controller = nullptr;

MoreGamesController::MoreGamesController(CrossPromoService* service) : service_(service) {}

// A controller initialized later may already have taken over the static pointer, so it is cleared
// only while it still points here. Running downloads and clicks are cut off when the alive_ member
// is released, because they test whether their weak_ptr still locks.
MoreGamesController::~MoreGamesController() {
    *alive_ = false;
    if (controller == this) controller = nullptr;
}

// Must run before the page is shown or downloaded: Show and HandleAdEvent reach the controller
// through the static pointer, clicks need clickTarget_, and an empty host list refuses every page
// address.
void MoreGamesController::Initialize() {
    controller = this;
    clickTarget_ = std::make_shared<ClickTarget>();
    clickTarget_->Initialize();
    allowedPageHosts = {HostOf(WaterfallSource::CrossPromoWaterfallSourceConfigNode::ProductionServerUrl),
                        HostOf(WaterfallSource::CrossPromoWaterfallSourceConfigNode().bannerHtmlContainer)};
    // dynamic_cast of a null pointer gives null, so a missing service, a missing source and a
    // source of another type end the same way: the two hosts above remain the whole list.
    if (auto* source = dynamic_cast<WaterfallSource::CrossPromoWaterfallSource*>(
            service_ ? service_->WaterfallsSource() : nullptr))
        allowedPageHosts.push_back(HostOf(source->ServiceUrl()));
}

// Once the static pointer is cleared, late plug-in events are dropped in HandleAdEvent and Show no
// longer reaches this controller.
void MoreGamesController::Deinitialize() {
    if (controller == this) controller = nullptr;
    isCurrentlyDisplayingFullscreenAd_ = false;
}

bool MoreGamesController::IsAllowedPageAddress(const std::string& address) const {
    if (Lower(address.substr(0, 8)) != "https://") return false;
    const std::string host = HostOf(address);
    if (host.empty()) return false;
    for (const std::string& allowed : allowedPageHosts)
        if (!allowed.empty() && host == allowed) return true;
    return false;
}

// Replaces the page and the game records together. An empty address returns before anything is
// changed, so the previous page and records stay usable.
void MoreGamesController::SetMoreGamesData(const std::string& contentUrl,
                                           const std::map<std::string, DisplayedAdInfo>& newAdInfos) {
    if (contentUrl.empty()) {
        Log::ErrorFormat("{0} Empty content url!", P);
        return;
    }
    // Holds the remote address until the download succeeds. IsAvailable therefore turns true at
    // once, while ShowMoreGames also waits for pageDownloaded and fails the show until then.
    hostHtmlLocalPath = contentUrl;
    pageDownloaded = false;
    adInfos.clear();
    for (const auto& [id, info] : newAdInfos) {
        // std::map iterates in key order, so when more than kMaxGames records arrive, those with
        // the smallest ids are kept.
        if (adInfos.size() >= kMaxGames) break;
        adInfos[id] = info;
    }
    const auto assets = service_ ? service_->Downloads().AssetsService() : nullptr;
    if (!assets) return;

    std::string address = contentUrl;
    if (Lower(address.substr(0, 7)) == "http://") address = "https://" + address.substr(7);
    if (!IsAllowedPageAddress(address)) {
        Log::ErrorFormat("{0} Could not download asset {1} with error {2} status code {3}.", P, address,
                         "the page is not on an allowed https host", 0);
        return;
    }
    // The callbacks capture this weak_ptr beside the raw this pointer and must lock it before they
    // use any member.
    std::weak_ptr<bool> alive = alive_;
    assets->DownloadTemporaryResource(
        address, 0, {},
        [this, alive, address](std::shared_ptr<AssetFileDownloadRequest> request) {
            if (!alive.lock()) return;
            if (!UnderLimit(request->DestinationPath)) {
                Log::ErrorFormat("{0} Could not download asset {1} with error {2} status code {3}.", P, address,
                                 "the page is larger than the limit", request->StatusCode);
                return;
            }
            // The path is switched and the flag raised only after the size check, so a rejected
            // file is not shown and pageDownloaded stays false.
            hostHtmlLocalPath = request->DestinationPath;
            pageDownloaded = true;
            Log::InfoFormat("{0} Successfully downloaded html {1}.", P, hostHtmlLocalPath);
        },
        [alive, address](std::shared_ptr<AssetFileDownloadRequest> request) {
            if (!alive.lock()) return;
            Log::ErrorFormat("{0} Could not download asset {1} with error {2} status code {3}.", P, request->FileUrl,
                             request->Error, request->StatusCode);
        });
}

// The placement name plays no part: callers share one ad until it is destroyed, and the next
// request then creates another with a new uid. That uid later ties the plug-in's events to the ad.
std::shared_ptr<IAd> MoreGamesController::GetAdForPlacement(const std::string&) {
    if (hostHtmlLocalPath.empty()) {
        Log::InfoFormat(
            "{0} Field hostHtmlLocalPath is null, MoreGames is not available, this can happen if MoreGames queue failed "
            "to download, or if MoreGames are disabled in the waterfall source (check if UseMoreGames is true).",
            P);
        return nullptr;
    }
    if (currentAd && !currentAd->isDestroyed) return currentAd;
    currentAd = std::make_shared<MoreGames>(NewGuid());
    return currentAd;
}

// Without a service or filter a game counts as not installed.
bool MoreGamesController::IsInstalled(const std::string& productId) const {
    IAdFilter* filter = service_ ? service_->AdFilter() : nullptr;
    if (!filter) return false;
    AdFilterArgs args;
    // The one product id fills both fields, so the filter can match it in either form.
    args.bundleId = args.numericId = productId;
    return !filter->IsTargetAppNotInstalled(args);
}

// Builds the text handed to the page, joined with ", " in id order: with "a" and "c" installed out
// of "a", "b" and "c", it returns "a, c". It is empty when none is installed.
std::string MoreGamesController::CheckLocalFilter() const {
    std::string installed;
    for (const auto& [productId, info] : adInfos) {
        if (!IsInstalled(productId)) continue;
        if (!installed.empty()) installed += ", ";
        installed += productId;
    }
    return installed;
}

// Needs an ad from GetAdForPlacement and a finished download. A missing download raises ShowFailed
// and leaves isDisplaying_ false, so the same ad can be shown later.
void MoreGamesController::ShowMoreGames() {
    if (isDisplaying_) {
        Log::WarningFormat(
            "{0} The More Games ad is already being displayed. Calling {1} method while it is displayed won't do "
            "anything.",
            P, "ShowMoreGames");
        return;
    }
    if (!currentAd) {
        Log::ErrorFormat("{0} currentAd==null", P);
        return;
    }
    // Only the downloaded copy of the page is shown, never the remote address.
    if (hostHtmlLocalPath.empty() || !pageDownloaded) {
        Log::ErrorFormat("{0} Asset not downloaded, aborting", P);
        currentAd->InvokeShowFailed();
        return;
    }
    // Set before the plug-in is called, so that a second Show is turned away while the page is
    // still opening. isCurrentlyDisplayingFullscreenAd_ follows only when the plug-in reports
    // success.
    isDisplaying_ = true;
    engine::Json transfer = engine::Json::object();
    transfer[WhitelistKey] = CheckLocalFilter();
    const std::string json = transfer.dump();
    Log::InfoFormat("{0} Opening MoreGames, about to Call native, path={1}.", P, hostHtmlLocalPath);
    Log::InfoFormat("{0} Transfer content {1}.", P, json);
    const engine::AndroidJavaClass plugin(PluginClass);
    plugin.CallStatic("ShowMoreGames", currentAd->uid, hostHtmlLocalPath, json);
    plugin.CallStatic("SetAdEventListener", std::make_shared<AndroidCallbackHandler>(&MoreGamesController::HandleAdEvent));
    PageOpened().Invoke(adInfos.size());
}

// The event is a function-local static, created on first use and independent of any controller, so
// subscriptions survive a change of controller.
MulticastEvent<std::size_t>& MoreGamesController::PageOpened() {
    static MulticastEvent<std::size_t> event;
    return event;
}

// Static because the plug-in's listener is given a plain function without an object. Events that
// arrive with no registered controller are dropped silently.
void MoreGamesController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    MoreGamesController* self = controller;
    if (!self) return;
    Log::InfoFormat("{0} More Games callback eventId:{1} data:{2}  adId:{3}.", P, eventId, data, adId);
    // Only the page on screen speaks for its ad.
    if (!self->currentAd || self->currentAd->uid != adId) {
        Log::WarningFormat("{0} Ignored event {1} for ad {2}, which is not on screen.", P, eventId, adId);
        return;
    }
    if (eventId == "click") {
        self->OnClick(data);
    } else if (eventId == "hidden") {
        self->OnHidden();
    } else if (eventId == "impression") {
        self->OnImpression(data);
    } else if (eventId == "shown") {
        // Unreadable data is logged and changes no state, rather than being taken for a failed
        // show.
        if (const auto result = ParseBool(data)) {
            self->OnShown(*result);
        } else {
            Log::ErrorFormat("{0} Shown error parsing parameter {1}.", P, data);
        }
    } else {
        Log::ErrorFormat("{0} Unrecognized event {1} for ad {2} with data {3}.", P, eventId, adId, data);
    }
}

void MoreGamesController::OnShown(bool success) {
    Log::InfoFormat("{0} More Games shown with result of {1}.", P, success ? "True" : "False");
    if (success) {
        if (currentAd) currentAd->InvokeShown();
        isCurrentlyDisplayingFullscreenAd_ = true;
        return;
    }
    // The ad is neither destroyed nor released after a failed show, so GetAdForPlacement keeps
    // returning it and it can be tried again.
    if (currentAd) currentAd->InvokeShowFailed();
    isDisplaying_ = false;
    isCurrentlyDisplayingFullscreenAd_ = false;
}

void MoreGamesController::OnHidden() {
    isDisplaying_ = false;
    Log::InfoFormat("{0} OnHidden isTemporaryHide={1}.", P, "False");
    // The local shared_ptr keeps the ad alive while its Hidden handlers run, even if one of them
    // causes currentAd to be replaced.
    if (auto ad = currentAd) {
        ad->InvokeHidden();
        // A closed ad is used up: calling Show on it again throws, and the next GetAdForPlacement
        // creates a new one.
        ad->isDestroyed = true;
    }
    currentAd.reset();
    isCurrentlyDisplayingFullscreenAd_ = false;
}

void MoreGamesController::OnClick(const std::string& data) {
    Log::InfoFormat("{0} Registered click {1}.", P, data);
    const auto click = ReadClick(data);
    if (!click) {
        Log::ErrorFormat("{0} error deserializing callback data {1}.", P, data);
        return;
    }
    // Looked up now rather than taken from the stored record, since the game may have been
    // installed since the page opened. The count test skips the filter for ids the page was not
    // given.
    const bool installed = adInfos.count(click->platformId) && IsInstalled(click->platformId);
    (void)HandleClick(alive_, this, clickTarget_, click->platformId, installed);
    // Raised for each readable click, whether or not its game is in adInfos or the target opens.
    if (currentAd) currentAd->InvokeClick();
}

void MoreGamesController::OnImpression(const std::string& data) {
    Log::InfoFormat("{0} Registered impression {1}.", P, data);
    const auto impression = ReadImpression(data);
    if (!impression) {
        Log::ErrorFormat("{0} Encountered error deserializing callback data {1}.", P, data);
        return;
    }
    // front() is undefined on an empty vector, hence the test before it.
    Log::InfoFormat("{0} Impression data count = {1} first item {2}.", P, impression->platformIds.size(),
                    impression->platformIds.empty() ? std::string() : impression->platformIds.front());
    for (const std::string& id : impression->platformIds) {
        // The try block sits inside the loop so that a failure for one game does not stop the
        // impressions of the games after it.
        try {
            auto found = adInfos.find(id);
            if (found == adInfos.end()) {
                Log::ErrorFormat("{0} Could not find analytics data for {1}.", P, id);
                continue;
            }
            // The page may report a game more than once. For "a", "a", "b", the second "a" is
            // skipped and two impressions are executed.
            if (found->second.alreadyImpressed) continue;
            if (service_) service_->ExecuteImpression(AdUnit::MoreGames, found->second, true);
            // Set after ExecuteImpression, so if that throws, the game stays uncounted and a later
            // event can try again.
            found->second.alreadyImpressed = true;
        } catch (const std::exception& e) {
            Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleImpressionTracking {3}.", P,
                             typeid(e).name(), e.what(), id);
        }
    }
}

}  // namespace Velloran::CrossPromo
