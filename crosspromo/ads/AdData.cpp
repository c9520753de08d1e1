/*
 * Turns a server entry into an ad, tells whether its files are ready, adds asset parameters to
 * tracking addresses and flattens the ad into a record for display and logging. Nearly all asset
 * questions go through CurrentContent and CurrentAsset, which follow ContentIndex, so rotating the
 * content changes the answers of the readiness and address methods together. Missing content or
 * assets show up as null pointers or empty strings, not as errors.
 */
#include "crosspromo/ads/AdData.h"

#include "framework/applinks/HttpUtility.h"

namespace Velloran::CrossPromo {

AdData AdData::FromWaterfallEntry(const WaterfallEntry& entry) {
    AdData ad;
    ad.internalIdentifier = entry.internalId;
    ad.name = entry.displayName;
    ad.impressionUrlsRaw = entry.impressionUrls;
    ad.clickUrlsRaw = entry.clickUrls;
    ad.creationId = entry.creationId;
    ad.mediaType = entry.mediaType;
    ad.appStoreProductPageId = entry.appStoreProductPageId;
    ad.alternativeClickUrl = entry.alternativeClickUrl;
    ad.bundleId = entry.bundleId;
    ad.appStoreId = entry.appStoreId;
    ad.useDefaultPage = entry.useDefaultPage;
    ad.storeUrl = entry.storeUrl;
    ad.webUrl = entry.webUrl;
    ad.utmSource = entry.utmSource;
    ad.vendorBundleId = entry.vendorBundleId;
    ad.contents.reserve(entry.contents.size());
    for (const Content& content : entry.contents) ad.contents.push_back(content.Clone());
    // Entries without usable contents may still carry plain asset addresses. One content is then
    // built from the host address and the video address, with a null video if the map has none. If
    // both sources are empty the ad has no current content and neither readiness check passes.
    if (!ad.CurrentContent() && !entry.contentAssetsUrl.empty()) {
        auto video = entry.contentAssetsUrl.find(Content::VideoAssetKey);
        ad.contents.assign(1, Content(std::make_shared<Asset>(entry.hostAssetUrl),
                                      video == entry.contentAssetsUrl.end() ? nullptr
                                                                            : std::make_shared<Asset>(video->second)));
    }
    if (ad.vendorBundleId.empty()) ad.vendorBundleId = kGooglePlayVendor;
    return ad;
}

// Gives null for an empty list or an index outside it, so callers must check. The pointer refers
// into the contents vector and is no longer valid once that vector is changed.
const Content* AdData::CurrentContent() const {
    if (contents.empty() || ContentIndex < 0 || ContentIndex >= static_cast<int>(contents.size())) return nullptr;
    return &contents[static_cast<std::size_t>(ContentIndex)];
}

Content* AdData::CurrentContent() {
    // The cast to const picks the const overload; without it this method would call itself
    // endlessly. Dropping const again is valid because the object is not const here.
    return const_cast<Content*>(static_cast<const AdData*>(this)->CurrentContent());
}

void AdData::RotateContent() {
    ++ContentIndex;
    // Wraps from the last content to the first: with 3 contents, index 2 becomes 3 % 3 = 0. The
    // check for an empty list avoids a division by zero.
    if (!contents.empty()) ContentIndex %= static_cast<int>(contents.size());
}

// Null can mean no current content, no such key or a key stored with a null asset, and callers
// treat these alike.
std::shared_ptr<Asset> AdData::CurrentAsset(const char* key) const {
    const Content* content = CurrentContent();
    if (!content) return nullptr;
    auto it = content->Assets.find(key);
    return it == content->Assets.end() ? nullptr : it->second;
}

bool AdData::HostAssetReady() const {
    const auto html = CurrentAsset(Content::HtmlAssetKey);
    // Needed before the next line: without content the asset is null as well, and the ad would
    // count as ready.
    if (!CurrentContent()) return false;
    // No page, or one without a remote address, means there is nothing to download. Otherwise the
    // ad is ready once the local address has been filled in.
    if (!html || html->RemoteUri.empty()) return true;
    return !html->LocalUri.empty();
}

bool AdData::ContentAssetReady() const {
    if (!CurrentContent()) return false;
    const auto video = CurrentAsset(Content::VideoAssetKey);
    // Same rule as for the host page, so an ad without a video does not wait for one.
    if (!video || video->RemoteUri.empty()) return true;
    return !video->LocalUri.empty();
}

// This and the next three getters give an empty string both for a missing asset and for an address
// not set yet.
std::string AdData::remoteHostAssetUrl() const {
    const auto asset = CurrentAsset(Content::HtmlAssetKey);
    return asset ? asset->RemoteUri : std::string();
}
std::string AdData::remoteContentAssetUrl() const {
    const auto asset = CurrentAsset(Content::VideoAssetKey);
    return asset ? asset->RemoteUri : std::string();
}
std::string AdData::localHostAssetUrl() const {
    const auto asset = CurrentAsset(Content::HtmlAssetKey);
    return asset ? asset->LocalUri : std::string();
}
std::string AdData::localContentAssetUrl() const {
    const auto asset = CurrentAsset(Content::VideoAssetKey);
    return asset ? asset->LocalUri : std::string();
}

std::optional<std::vector<std::string>> AdData::WithAssetParams(
    const std::optional<std::vector<std::string>>& raw) const {
    const auto video = CurrentAsset(Content::VideoAssetKey);
    // Without a list, a video or its asset info the input goes back unchanged, so an absent list
    // stays absent and does not become an empty one.
    if (!raw || !video || !video->assetInfo) return raw;
    // The values come from the server and are encoded so that they cannot add parameters of
    // their own to the tracking address.
    const std::string suffix = std::string("&") + AssetIdParam + "=" + HttpUtility::UrlEncode(video->assetInfo->assetId) +
                               "&" + AssetUnitFormatParam + "=" +
                               HttpUtility::UrlEncode(video->assetInfo->originalName);
    std::vector<std::string> links;
    links.reserve(raw->size());
    for (const std::string& address : *raw) links.push_back(address + suffix);
    return links;
}

// The tracking lists are taken through ClickUrls() and ImpressionUrls(), not from the raw fields.
// alreadyClicked, alreadyImpressed, schemaUri and isInstalled are not set here and keep their
// defaults.
DisplayedAdInfo DisplayedAdInfo::FromAdData(const AdData& ad, const std::string& placement) {
    DisplayedAdInfo info;
    info.placementIdentifier = placement;
    info.creationId = ad.creationId;
    info.promotedAppId = ad.internalIdentifier;
    info.promotedAppName = ad.name;
    info.clickTrackingUrls = ad.ClickUrls();
    info.impressionTrackingUrls = ad.ImpressionUrls();
    info.promotedMediaType = ad.mediaType;
    info.appStoreProductPageId = ad.appStoreProductPageId;
    info.alternativeClickUrl = ad.alternativeClickUrl;
    info.bundleId = ad.bundleId;
    info.vendorBundleId = ad.vendorBundleId;
    info.appStoreId = ad.appStoreId;
    info.useDefaultPage = ad.useDefaultPage;
    info.storeUrl = ad.storeUrl;
    info.webUrl = ad.webUrl;
    info.utmSource = ad.utmSource;
    return info;
}

namespace {

void Put(std::string& out, const char* name, const std::string& value) {
    out += name;
    out += ": ";
    out += value;
    out += ", ";
}
void Put(std::string& out, const char* name, bool value) {
    // The explicit std::string matters: a bare literal converts to bool more readily than to
    // std::string, so this overload would call itself without end.
    Put(out, name, std::string(value ? "True" : "False"));
}
void Put(std::string& out, const char* name, const std::optional<std::vector<std::string>>& list) {
    // An absent list prints as "name: (null), ", while an empty one prints as "name [ ], ", so the
    // log tells them apart. Two entries give "name [ a, b], ".
    if (!list) return Put(out, name, std::string("(null)"));
    out += name;
    out += " [ ";
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out += ", ";
        out += (*list)[i];
    }
    out += "], ";
}

}  // namespace

// The type of each field selects the Put overload. Every entry ends with a comma and a space, so
// the finished text does too.
std::string DisplayedAdInfo::ToString() const {
    std::string out;
    Put(out, "placementIdentifier", placementIdentifier);
    Put(out, "creationId", creationId);
    Put(out, "promotedAppId", promotedAppId);
    Put(out, "promotedAppName", promotedAppName);
    Put(out, "clickTrackingUrls", clickTrackingUrls);
    Put(out, "impressionTrackingUrls", impressionTrackingUrls);
    Put(out, "promotedMediaType", promotedMediaType);
    Put(out, "appStoreProductPageId", appStoreProductPageId);
    Put(out, "alternativeClickUrl", alternativeClickUrl);
    Put(out, "bundleId", bundleId);
    Put(out, "vendorBundleId", vendorBundleId);
    Put(out, "appStoreId", appStoreId);
    Put(out, "useDefaultPage", useDefaultPage);
    Put(out, "storeUrl", storeUrl);
    Put(out, "webUrl", webUrl);
    Put(out, "utmSource", utmSource);
    Put(out, "alreadyClicked", alreadyClicked);
    Put(out, "alreadyImpressed", alreadyImpressed);
    Put(out, "schemaUri", schemaUri);
    Put(out, "isInstalled", isInstalled);
    return out;
}

}  // namespace Velloran::CrossPromo
