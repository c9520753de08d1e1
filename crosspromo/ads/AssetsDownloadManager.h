// AssetsDownloadManager: fetches the files of queued ads into the framework's temporary cache
// (through IAssetsService, whose cache files are named by a hash of the address), a few at a time,
// lowest priority value first. One request serves every ad that uses the same address; a file
// that several ads wait for moves forward. Requests stay for the life of the manager, failed ones
// too, so an address is never downloaded twice. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "crosspromo/ads/AdData.h"
#include "framework/assets/IAssetsService.h"

namespace Velloran::CrossPromo {

struct AssetRequest {
    std::string remoteUrl;
    std::string localUrl;
    bool isContent = false;
    bool isBeingDownloaded = false;
    std::vector<std::weak_ptr<AdData>> elements;
    float priority = 0;
};

class AssetsDownloadManager {
public:
    using ServiceLookup = std::function<std::shared_ptr<IAssetsService>()>;
    // A downloaded file larger than this is dropped and counts as failed (as does one that is
    // missing).
    static constexpr std::uintmax_t kMaxAssetBytes = 16u << 20;

    // The assets service comes from the framework's service facade unless given.
    explicit AssetsDownloadManager(ServiceLookup lookup = {});

    int MaximumActiveDownloads = 3;
    void UseAssetsService(ServiceLookup lookup) { lookup_ = std::move(lookup); }
    // The assets service downloads go through (none without the framework's).
    std::shared_ptr<IAssetsService> AssetsService() const { return lookup_ ? lookup_() : nullptr; }

    void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& ad,
                            float priority);
    void StopAllDownloads();
    bool IsQueued(const std::string& remoteUrl) const;
    // The priority value of a waiting request (0 when none waits).
    float QueuedPriority(const std::string& remoteUrl) const;
    int ActiveDownloads() const { return activeDownloads; }

private:
    void StartNextDownload();
    void OnSucceeded(const std::shared_ptr<AssetFileDownloadRequest>& download);
    void OnFailed(const std::shared_ptr<AssetFileDownloadRequest>& download);
    static void SetLocalPath(AdData& ad, bool isContent, const std::string& path);

    ServiceLookup lookup_;
    mutable std::mutex requestLock;
    std::map<std::string, std::shared_ptr<AssetRequest>> requests_;
    std::vector<std::shared_ptr<AssetRequest>> queue_;  // waiting, any order; taken lowest first
    int activeDownloads = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velloran::CrossPromo
