// The records of the cross-promotion server's queue route: the request body the app sends, the
// reply with one queue of promoted apps per ad unit, and the waterfall entry the waterfall source
// hands to the ad-unit controllers. JSON keys are the field names; a missing key in a reply leaves
// its field at the default. The JSON facade reads and writes them through to_json / from_json.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/ads/Content.h"
#include "engine/core/TypeRegistry.h"

namespace Velloran::CrossPromo {

struct CrossPromoStoreTarget {
    std::string url;
    bool useDefaultPage = false;
    std::string bundleId;
    std::string utmSource;
};

struct CrossPromoAppStoreTarget {
    std::string url;
    bool useDefaultPage = false;
    std::string appleId;
    std::string productPageId;
};

struct CrossPromoWebTarget {
    std::string url;
};

struct CrossPromoClickTarget {
    std::optional<CrossPromoAppStoreTarget> appStore;
    std::optional<CrossPromoWebTarget> web;
    std::optional<CrossPromoStoreTarget> googlePlay;
    std::optional<CrossPromoStoreTarget> amazonStore;
    std::optional<CrossPromoStoreTarget> samsungStore;
};

struct CrossPromoAnalyticsLink {
    std::string uri;
    std::string method;
};

struct CrossPromoAnalytics {
    std::vector<CrossPromoAnalyticsLink> onClick;
    std::vector<CrossPromoAnalyticsLink> onImpression;
};

void to_json(engine::Json& json, const CrossPromoStoreTarget& value);
void from_json(const engine::Json& json, CrossPromoStoreTarget& value);
void to_json(engine::Json& json, const CrossPromoAppStoreTarget& value);
void from_json(const engine::Json& json, CrossPromoAppStoreTarget& value);
void to_json(engine::Json& json, const CrossPromoWebTarget& value);
void from_json(const engine::Json& json, CrossPromoWebTarget& value);
void to_json(engine::Json& json, const CrossPromoClickTarget& value);
void from_json(const engine::Json& json, CrossPromoClickTarget& value);
void to_json(engine::Json& json, const CrossPromoAnalytics& value);
void from_json(const engine::Json& json, CrossPromoAnalytics& value);

// The value a waterfall source hands to a unit's controller; ads are built from it.
struct WaterfallEntry {
    std::string internalId;
    std::string targetPlacement;
    std::string hostAssetUrl;
    std::map<std::string, std::string> contentAssetsUrl;
    std::vector<Content> contents;
    std::string displayName;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string appStoreId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    std::optional<std::vector<std::string>> impressionUrls;
    std::optional<std::vector<std::string>> clickUrls;
};

// The body of an ad-network attribution signature request; its text form is its JSON.
struct SignRequest {
    std::string promotedAppId;
    std::string sourceAppId;
    std::string adUnit;
    std::string apiVersion = "2.1";
    uint16_t fidelityType = 0;

    std::string ToString() const;
};

void to_json(engine::Json& json, const SignRequest& value);
void from_json(const engine::Json& json, SignRequest& value);

// The fields every event body carries.
struct PayloadBase {
    std::string idfa;
    std::string idfv;
    std::string appId;

    virtual ~PayloadBase() = default;
    // The body as JSON; the derived bodies add their own keys.
    virtual engine::Json ToJson() const;
    std::string ToString() const;

protected:
    PayloadBase() = default;
    PayloadBase(const PayloadBase&) = default;
    PayloadBase& operator=(const PayloadBase&) = default;
};

// An event body about one promoted app.
struct EventPayload : PayloadBase {
    std::string eventType;
    std::string adUnitType;
    std::string promotedAppName;
    std::string promotedAppId;
    std::string promotedAppType;
    std::string clickTrackingUrl;
    std::string assetUrl;

    engine::Json ToJson() const override;
};

void to_json(engine::Json& json, const PayloadBase& value);
void from_json(const engine::Json& json, EventPayload& value);

namespace WaterfallSource {

inline constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

struct CrossPromoScreenResolution {
    int width = 0;
    int height = 0;
};

// The queue request body.
struct CrossPromoWaterfallQuery {
    std::string productId;
    std::string idfa = kZeroAdvertisingId;
    std::optional<std::string> idfv;
    std::optional<std::string> gaid;
    std::string userCountry;
    std::string userRegion;
    CrossPromoScreenResolution resolution;
    std::string osType;
    std::string osVersion;
    int deviceMemory = 0;
    std::optional<std::string> userAgent;
    std::vector<std::string> supportedClickTargets;
    std::vector<std::string> adUnits;
    std::string deviceModel;
};

struct QueueAsset {
    std::string url;
    std::string adUnitFormat;
    std::string assetId;
    std::string originalName;
    std::string size;
};

struct QueueItem {
    std::string productName;
    std::string productId;
    std::vector<QueueAsset> assets;
    CrossPromoClickTarget clickTargets;
    std::optional<CrossPromoAnalytics> analytics;
    std::string clickTarget;
};

struct CrossPromoQueue {
    std::string adUnit;
    std::vector<QueueItem> queue;
};

// The queue reply.
struct CrossPromoWaterfallResponse {
    std::string productId;
    std::vector<CrossPromoQueue> queues;
};

void to_json(engine::Json& json, const CrossPromoScreenResolution& value);
void from_json(const engine::Json& json, CrossPromoScreenResolution& value);
void to_json(engine::Json& json, const CrossPromoWaterfallQuery& value);
void from_json(const engine::Json& json, CrossPromoWaterfallQuery& value);
void to_json(engine::Json& json, const QueueAsset& value);
void from_json(const engine::Json& json, QueueAsset& value);
void to_json(engine::Json& json, const QueueItem& value);
void from_json(const engine::Json& json, QueueItem& value);
void to_json(engine::Json& json, const CrossPromoQueue& value);
void from_json(const engine::Json& json, CrossPromoQueue& value);
void to_json(engine::Json& json, const CrossPromoWaterfallResponse& value);
void from_json(const engine::Json& json, CrossPromoWaterfallResponse& value);

// Budgets of a reply: items read per queue and assets read per item; the rest is left out.
inline constexpr std::size_t kMaxQueueItems = 200;
inline constexpr std::size_t kMaxAssetsPerItem = 8;

// Reads a reply text; none (logged with `logPrefix`) when it is not JSON or not a reply object.
std::optional<CrossPromoWaterfallResponse> ParseWaterfallResponse(const std::string& text,
                                                                 const std::string& logPrefix);

}  // namespace WaterfallSource
}  // namespace Velloran::CrossPromo
