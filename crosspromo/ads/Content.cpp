/*
 * Builds, looks up, checks and copies the pair of assets, treating a missing key and a null asset
 * alike.
 */
#include "crosspromo/ads/Content.h"

namespace Velloran::CrossPromo {

Content::Content(std::shared_ptr<Asset> htmlAsset, std::shared_ptr<Asset> videoAsset) {
    Assets[HtmlAssetKey] = std::move(htmlAsset);
    Assets[VideoAssetKey] = std::move(videoAsset);
}

std::shared_ptr<Asset> Content::Find(const std::string& key) const {
    auto it = Assets.find(key);
    return it == Assets.end() ? nullptr : it->second;
}

// The video is required, the html optional: a null html asset passes, one with an empty remote
// address fails.
bool Content::IsValid() const {
    if (Assets.empty()) return false;
    const auto video = VideoAsset();
    if (!video || video->RemoteUri.empty()) return false;
    const auto html = HtmlAsset();
    return !(html && html->RemoteUri.empty());
}

std::map<std::string, std::string> Content::RemoteAssets() const {
    std::map<std::string, std::string> remote;
    for (const auto& [key, asset] : Assets)
        if (asset) remote[key] = asset->RemoteUri;
    return remote;
}

Content Content::Clone() const {
    Content copy;
    copy.Assets.clear();
    // Each asset is copied with its LocalUri, so a file already downloaded counts for the copy
    // too.
    for (const auto& [key, asset] : Assets) copy.Assets[key] = asset ? std::make_shared<Asset>(*asset) : nullptr;
    return copy;
}

}  // namespace Velloran::CrossPromo
