// The files of one creative: a content holds an "Html" asset (the page that frames it) and a
// "video" asset (the creative itself); either may be absent. An asset is ready once its file has
// been downloaded (LocalUri set).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Velloran::CrossPromo {

struct AssetInfo {
    std::string adUnitFormat;
    std::string assetId;
    std::string originalName;
    std::string size;
};

struct Asset {
    std::string LocalUri;
    std::string RemoteUri;
    std::optional<AssetInfo> assetInfo;

    Asset() = default;
    explicit Asset(std::string remoteUri, std::optional<AssetInfo> info = std::nullopt)
        : RemoteUri(std::move(remoteUri)), assetInfo(std::move(info)) {}
};

class Content {
public:
    static constexpr const char* HtmlAssetKey = "Html";
    static constexpr const char* VideoAssetKey = "video";

    Content() : Content(nullptr, nullptr) {}
    Content(std::shared_ptr<Asset> htmlAsset, std::shared_ptr<Asset> videoAsset);

    // Always holds both keys; a value may be null.
    std::map<std::string, std::shared_ptr<Asset>> Assets;

    std::shared_ptr<Asset> HtmlAsset() const { return Find(HtmlAssetKey); }
    std::shared_ptr<Asset> VideoAsset() const { return Find(VideoAssetKey); }
    // A video with a remote address, and no html asset without one.
    bool IsValid() const;
    // Asset key to remote address, for the assets that exist.
    std::map<std::string, std::string> RemoteAssets() const;
    // A copy whose assets are copies too (an ad's downloads never reach another ad's assets).
    Content Clone() const;

private:
    std::shared_ptr<Asset> Find(const std::string& key) const;
};

}  // namespace Velloran::CrossPromo
