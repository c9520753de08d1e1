/*
 * Builds the more-games query, sends it or reuses the cached reply text, and turns the reply into
 * one displayed-ad record per promoted app. QueryForMoreGames stores the query and starts
 * FetchContent, which passes the reply text to OnContentFetched. That step parses it, picks a
 * store per app through GetAndroidStoreTarget and pushes the result to the controller. A
 * controller attached after the reply gets the stored result from AttachController, so the two may
 * come in either order. The cached text is shared by all instances, while the parsed response
 * belongs to one.
 */
#include "crosspromo/waterfall/MoreGamesWaterfallSource.h"

#include <stdexcept>

#include "crosspromo/network/NetworkHandler.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "framework/logging/Log.h"
#include "framework/metadata/MetadataServices.h"

namespace Velloran::CrossPromo::WaterfallSource {

namespace {

constexpr const char* WaterfallP = MoreGamesWaterfallSource::LogPreamble;

// The cache is a function static that outlives each source, so it needs an explicit reset; after
// it the next query goes to the server again.
ENGINE_RUN_RESET([] { MoreGamesWaterfallSource::cachedWaterfallsResponse().reset(); });

}  // namespace

MoreGamesWaterfallSource::MoreGamesWaterfallSource(NodeLookup node) : node_(std::move(node)) {}

// A running FetchContent holds its own reference to this flag, so it can still read it after the
// source is gone and learn that `self` must not be touched.
MoreGamesWaterfallSource::~MoreGamesWaterfallSource() {
    *alive_ = false;
}

std::optional<std::string>& MoreGamesWaterfallSource::cachedWaterfallsResponse() {
    static std::optional<std::string> cached;
    return cached;
}

void MoreGamesWaterfallSource::QueryForMoreGames(const std::string& appId, const std::string& idfa,
                                                 const std::string& idfv) {
    const auto node = node_ ? node_() : nullptr;
    CrossPromoWaterfallQuery query;
    query.productId = appId;
    // An empty identifier is sent as the zero advertising id, while an empty idfv leaves its field
    // unset.
    query.idfa = idfa.empty() ? kZeroAdvertisingId : idfa;
    if (!idfv.empty()) query.idfv = idfv;
    query.userCountry = query.userRegion = SystemLocaleProvider::RegionInfo().Name;
    query.osType = CrossPromoWaterfallSourceUtils::GetPlatformID();
    query.supportedClickTargets = CrossPromoWaterfallSourceUtils::GetSupportedClickTargets();
    query.adUnits = {"moreGames"};
    query.resolution = {engine::Screen::width(), engine::Screen::height()};
    query.deviceModel = engine::SystemInfo::deviceModel();
    // Stored before the fetch starts, because FetchContent sends `self->lastQuery_` and not a
    // parameter.
    lastQuery_ = query;
    const std::string serverUrl = node ? node->MoreGamesServiceUrl() : CrossPromoWaterfallSourceConfigNode::ProductionServerUrl;
    (void)FetchContent(alive_, this, serverUrl, CrossPromoWaterfallSourceConfigNode::MoreGamesApiRoute);
}

engine::Task<void> MoreGamesWaterfallSource::FetchContent(std::shared_ptr<bool> alive, MoreGamesWaterfallSource* self,
                                                          std::string serverUrl, std::string apiRoute) {
    try {
        auto& cached = cachedWaterfallsResponse();
        // An empty cached text counts as no cache, so a request that failed earlier is tried
        // again.
        if (cached && !cached->empty()) {
            self->OnContentFetched(*cached);
            co_return;
        }
        NetworkHandler handler;
        const NetworkHandler::Reply reply = co_await handler.SendJsonPostAsync(serverUrl, apiRoute, self->lastQuery_, WaterfallP);
        // Written before the alive check, so a reply that arrives after the source was destroyed
        // still serves the next one. A failed request stores an empty string.
        cachedWaterfallsResponse() = reply.value_or(std::string());
        if (!*alive) co_return;
        if (reply && !reply->empty()) self->OnContentFetched(*reply);
    } catch (const std::exception& e) {
        Log::ErrorFormat("{0} Exception occured while querying for ads (More Games). Exception: {1}.", WaterfallP, e.what());
    }
}

// Text that is not JSON or not an object is logged and dropped, leaving the earlier response and
// entries as they were. A missing clickTargets or analytics object throws instead, and
// FetchContent catches and logs it.
void MoreGamesWaterfallSource::OnContentFetched(const std::string& text) {
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Log::ErrorFormat("{0} Error deserializing response. Error message: {1}.", WaterfallP, "the reply is not JSON");
        return;
    }
    if (!json.is_object()) {
        Log::ErrorFormat("{0} Error on parsing response. Response is null.", WaterfallP);
        return;
    }
    if (!json.contains("clickTargets") || !json["clickTargets"].is_object() || !json.contains("analytics") ||
        !json["analytics"].is_object())
        throw std::runtime_error("the reply has no clickTargets or analytics object");
    MoreGamesResponse response;
    if (json.contains("htmlUrl") && json["htmlUrl"].is_string()) response.htmlUrl = json["htmlUrl"].get<std::string>();
    for (const auto& [key, value] : json["clickTargets"].items()) {
        // Bounds what one reply can add. Values that are not objects are skipped and do not count
        // towards the limit.
        if (response.clickTargets.size() >= kMaxQueueItems) break;
        if (value.is_object()) response.clickTargets[key] = value.get<CrossPromoClickTarget>();
    }
    for (const auto& [key, value] : json["analytics"].items())
        if (value.is_object() && response.clickTargets.count(key)) response.analytics[key] = value.get<CrossPromoAnalytics>();
    response_ = response;

    // A reply processed again (the query answered from the cache) replaces the entries it gave.
    std::map<std::string, DisplayedAdInfo> infos;
    for (const auto& [key, target] : response.clickTargets) {
        DisplayedAdInfo info;
        // Both lists are made present but empty, so an app without analytics has empty lists, not
        // absent ones.
        info.clickTrackingUrls.emplace();
        info.impressionTrackingUrls.emplace();
        if (auto analytics = response.analytics.find(key); analytics != response.analytics.end()) {
            for (const auto& link : analytics->second.onClick) info.clickTrackingUrls->push_back(link.uri);
            for (const auto& link : analytics->second.onImpression) info.impressionTrackingUrls->push_back(link.uri);
        }
        const CrossPromoStoreTarget* store = GetAndroidStoreTarget(key, target, info.vendorBundleId);
        // An app without a usable store is left out of the entries, though its target stays in
        // `response_`.
        if (!store) continue;
        info.bundleId = store->bundleId;
        info.useDefaultPage = store->useDefaultPage;
        info.storeUrl = store->url;
        info.utmSource = store->utmSource;
        infos[key] = std::move(info);
    }
    adInfos_ = std::move(infos);
    if (controller_) controller_->SetMoreGamesData(response.htmlUrl, adInfos_);
}

// The device's own store wins, then Google Play. On "samsung" with just a googlePlay target the
// result is that target with "com.android.vending"; with just an amazonStore target it is null and
// `vendorBundleId` is left unchanged. The returned pointer points into `clickTarget`, so it is
// valid no longer than that object.
const CrossPromoStoreTarget* MoreGamesWaterfallSource::GetAndroidStoreTarget(const std::string& bundleId,
                                                                           const CrossPromoClickTarget& clickTarget,
                                                                           std::string& vendorBundleId) {
    const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
    if (platform == "amazon" && clickTarget.amazonStore) {
        vendorBundleId = "com.amazon.venezia";
        return &*clickTarget.amazonStore;
    }
    if (platform == "samsung" && clickTarget.samsungStore) {
        vendorBundleId = "com.sec.android.app.samsungapps";
        return &*clickTarget.samsungStore;
    }
    if (!clickTarget.googlePlay) {
        Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped!. ProductId: {1}", WaterfallP,
                         bundleId);
        return nullptr;
    }
    if (platform != "android")
        Log::InfoFormat(
            "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to Google "
            "Play Store.",
            WaterfallP, platform);
    vendorBundleId = "com.android.vending";
    return &*clickTarget.googlePlay;
}

void MoreGamesWaterfallSource::AttachController(IMoreGamesController* newController) {
    controller_ = newController;
    // Nothing is pushed before a reply was parsed; passing null detaches the controller.
    if (response_ && controller_) controller_->SetMoreGamesData(response_->htmlUrl, adInfos_);
}

}  // namespace Velloran::CrossPromo::WaterfallSource
