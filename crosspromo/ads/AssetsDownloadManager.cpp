/*
 * Runs each address through a waiting list, a limited number of running downloads and a final
 * hand-out of the local path to the ads that asked for it. The map of requests remembers addresses
 * already seen, while the queue holds just those still waiting; both share one lock. Queueing an
 * ad and the end of a download each try to start one more, so a freed slot is refilled without a
 * timer. Success passes through a size check that can still turn it into a failure.
 */
#include "crosspromo/ads/AssetsDownloadManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/assets/AssetsService.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

// Without a given lookup the framework is asked anew at each use, so a service registered after
// construction is still found.
AssetsDownloadManager::AssetsDownloadManager(ServiceLookup lookup) : lookup_(std::move(lookup)) {
    if (!lookup_) lookup_ = [] { return Core::GetService<IAssetsService>(); };
}

// Writes to the content that is current at the time of the call. Does nothing for an ad without
// contents or without an asset under the key.
void AssetsDownloadManager::SetLocalPath(AdData& ad, bool isContent, const std::string& path) {
    Content* content = ad.CurrentContent();
    if (!content) return;
    auto it = content->Assets.find(isContent ? Content::VideoAssetKey : Content::HtmlAssetKey);
    if (it != content->Assets.end() && it->second) it->second->LocalUri = path;
}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& ad, float priority) {
    {
        std::lock_guard lock(requestLock);
        auto found = requests_.find(remoteUrl);
        if (found != requests_.end()) {
            AssetRequest& request = *found->second;
            request.elements.push_back(ad);
            // The file is already here: no download will report back for this ad, so it gets the
            // path now.
            if (!request.localUrl.empty()) {
                if (ad) SetLocalPath(*ad, isContent, request.localUrl);
            } else if (!request.isBeingDownloaded) {
                // Halving moves a shared file forward, as lower values go first: waiting at 8 and
                // asked for again at 6, it becomes min(4, 3) = 3.
                request.priority = std::min(request.priority / 2, priority / 2);
            }
        } else {
            auto request = std::make_shared<AssetRequest>();
            request->remoteUrl = remoteUrl;
            request->isContent = isContent;
            request->elements.push_back(ad);
            request->priority = priority;
            requests_[remoteUrl] = request;
            queue_.push_back(std::move(request));
        }
    }
    // Called after the lock is released, because StartNextDownload takes the same non-recursive
    // mutex.
    StartNextDownload();
}

// Drops waiting requests; downloads already running go on and still report back.
void AssetsDownloadManager::StopAllDownloads() {
    std::lock_guard lock(requestLock);
    queue_.clear();
}

bool AssetsDownloadManager::IsQueued(const std::string& remoteUrl) const {
    std::lock_guard lock(requestLock);
    return std::any_of(queue_.begin(), queue_.end(), [&](const auto& r) { return r->remoteUrl == remoteUrl; });
}

float AssetsDownloadManager::QueuedPriority(const std::string& remoteUrl) const {
    std::lock_guard lock(requestLock);
    for (const auto& request : queue_)
        if (request->remoteUrl == remoteUrl) return request->priority;
    return 0;
}

void AssetsDownloadManager::StartNextDownload() {
    // Looked up before a request is taken, so that without a service the queue stays as it is.
    const auto service = lookup_();
    if (!service) return;  // nothing is downloaded without the framework's assets service
    std::shared_ptr<AssetRequest> next;
    {
        std::lock_guard lock(requestLock);
        if (activeDownloads >= MaximumActiveDownloads || queue_.empty()) return;
        // Among equal priorities the one queued first wins, since min_element returns the first
        // smallest.
        auto lowest = std::min_element(queue_.begin(), queue_.end(),
                                       [](const auto& a, const auto& b) { return a->priority < b->priority; });
        next = *lowest;
        queue_.erase(lowest);
        next->isBeingDownloaded = true;
        ++activeDownloads;
    }
    // The callbacks may come after the manager is gone; the expired pointer then keeps them from
    // touching this.
    std::weak_ptr<bool> alive = alive_;
    service->DownloadTemporaryResource(
        next->remoteUrl, 1, nullptr,
        [this, alive](std::shared_ptr<AssetFileDownloadRequest> download) {
            if (alive.lock()) OnSucceeded(download);
        },
        [this, alive](std::shared_ptr<AssetFileDownloadRequest> download) {
            if (alive.lock()) OnFailed(download);
        });
}

void AssetsDownloadManager::OnSucceeded(const std::shared_ptr<AssetFileDownloadRequest>& download) {
    // A file that is not there (or cannot be measured) makes no ad ready, nor does one over the limit.
    std::error_code error;
    // The overload with an error code reports a missing file through it instead of throwing.
    const auto bytes = std::filesystem::file_size(download->DestinationPath, error);
    // A file of exactly 16777216 bytes still passes.
    if (error || bytes > kMaxAssetBytes) {
        if (const auto service = lookup_()) service->DeleteTemporaryResource(download->FileUrl);
        download->Error = error ? "the downloaded file cannot be read"
                                : "the file is larger than the limit of " + std::to_string(kMaxAssetBytes) + " bytes";
        // OnFailed frees the slot and starts the next download, so returning here keeps the count
        // from dropping twice.
        OnFailed(download);
        return;
    }
    Log::InfoFormat("[CP] Received asset {0} {1}", download->FileUrl, download->DestinationPath);
    {
        std::lock_guard lock(requestLock);
        auto found = requests_.find(download->FileUrl);
        if (found == requests_.end()) {
            Log::WarningFormat("[CP] Could not find matching request for url {0}", download->FileUrl);
        } else {
            AssetRequest& request = *found->second;
            request.localUrl = download->DestinationPath;
            // Ads are held weakly: one discarded while its file was loading is skipped.
            for (const auto& element : request.elements)
                if (auto ad = element.lock()) SetLocalPath(*ad, request.isContent, request.localUrl);
        }
        --activeDownloads;
    }
    StartNextDownload();
}

// The request keeps its empty localUrl, so ads waiting for it get no path.
void AssetsDownloadManager::OnFailed(const std::shared_ptr<AssetFileDownloadRequest>& download) {
    --activeDownloads;
    Log::ErrorFormat("[CP] Could not download asset {0} with error {1} status code {2}", download->FileUrl,
                     download->Error, download->StatusCode);
    StartNextDownload();
}

}  // namespace Velloran::CrossPromo
