// One promoted game as an ad queue holds it (AdData), built from a waterfall entry; the snapshot
// that travels with a shown ad into impression and click handling (DisplayedAdInfo); and the
// tracking-link rule: the current creative's asset id and name are added to every click and
// impression address.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crosspromo/ads/Content.h"
#include "crosspromo/protocol/QueueProtocol.h"

namespace Velloran::CrossPromo {

class AdData {
public:
    static constexpr const char* AssetIdParam = "af_ad_id";
    static constexpr const char* AssetUnitFormatParam = "af_ad";
    static constexpr const char* kGooglePlayVendor = "com.android.vending";

    std::string internalIdentifier;
    std::string name;
    std::vector<Content> contents;
    int ContentIndex = 0;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    std::string appStoreId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    std::optional<std::vector<std::string>> impressionUrlsRaw;
    std::optional<std::vector<std::string>> clickUrlsRaw;

    static AdData FromWaterfallEntry(const WaterfallEntry& entry);

    // The content at ContentIndex; null without contents.
    const Content* CurrentContent() const;
    Content* CurrentContent();
    void RotateContent();

    bool HostAssetReady() const;
    bool ContentAssetReady() const;

    // The raw tracking addresses with the current video's asset parameters (percent-encoded) added.
    std::optional<std::vector<std::string>> ClickUrls() const { return WithAssetParams(clickUrlsRaw); }
    std::optional<std::vector<std::string>> ImpressionUrls() const { return WithAssetParams(impressionUrlsRaw); }

    std::string remoteHostAssetUrl() const;
    std::string remoteContentAssetUrl() const;
    std::string localHostAssetUrl() const;
    std::string localContentAssetUrl() const;

private:
    std::optional<std::vector<std::string>> WithAssetParams(const std::optional<std::vector<std::string>>& raw) const;
    std::shared_ptr<Asset> CurrentAsset(const char* key) const;
};

struct DisplayedAdInfo {
    std::string placementIdentifier;
    std::string creationId;
    std::string promotedAppId;
    std::string promotedAppName;
    std::optional<std::vector<std::string>> clickTrackingUrls;
    std::optional<std::vector<std::string>> impressionTrackingUrls;
    std::string promotedMediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    std::string appStoreId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    bool alreadyClicked = false;
    bool alreadyImpressed = false;
    std::string schemaUri;
    bool isInstalled = false;

    static DisplayedAdInfo FromAdData(const AdData& ad, const std::string& placement);
    std::string ToString() const;
};

}  // namespace Velloran::CrossPromo
