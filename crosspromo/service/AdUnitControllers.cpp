#include "crosspromo/service/AdUnitControllers.h"

#include <algorithm>
#include <random>

#include "crosspromo/service/CrossPromoService.h"
#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

std::string NewGuid() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[random() & 15];
    }
    return id;
}

namespace {

bool HasMp4Extension(const std::string& address) {
    std::string path = address.substr(0, address.find_first_of("?#"));
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && path.substr(dot) == ".mp4";
}

}  // namespace

CrossPromoAd::CrossPromoAd(CrossPromoService* service, AdUnit unit, std::string id, std::string htmlPath,
                           std::string videoPath, DisplayedAdInfo info)
    : service_(service),
      unit_(unit),
      id_(std::move(id)),
      htmlPath_(std::move(htmlPath)),
      videoPath_(std::move(videoPath)),
      info_(std::move(info)) {}

void CrossPromoAd::Show() {
    if (destroyed_) {
        Log::Warning("[CP] This ad has been destroyed and cannot be shown. Ask the service for a new one.");
        return;
    }
    shown_ = true;
}

namespace {
engine::Task<void> RunClick(std::shared_ptr<CrossPromoAd> ad, CrossPromoService* service, std::function<void(bool)> done) {
    try {
        const bool opened = co_await service->ExecuteClickAsync(ad->Unit(), ad->currentlyDisplayedAdInfo());
        done(opened);
    } catch (const std::exception& e) {
        Log::ErrorFormat("[CP] Exception during click: {0}.", e.what());
    }
}
}  // namespace

void CrossPromoAd::Click() {
    if (destroyed_ || !service_) return;
    auto self = shared_from_this();
    (void)RunClick(self, service_, [self](bool opened) {
        self->info_.alreadyClicked = opened;
        self->AfterClick(opened);
    });
}

void CrossPromoAd::Hide() {
    shown_ = false;
}

void CrossPromoAd::Destroy() {
    shown_ = false;
    destroyed_ = true;
}

void CrossPromoAd::Impress() {
    if (destroyed_ || info_.alreadyImpressed) return;
    info_.alreadyImpressed = true;
    if (service_) service_->ExecuteImpression(unit_, info_, true);
}

bool AdQueue::TargetInstalled(const AdData& ad) const {
    IAdFilter* filter = service_ ? service_->AdFilter() : nullptr;
    return filter && !filter->IsTargetAppNotInstalled({ad.internalIdentifier, ad.internalIdentifier, "", "", ad.name});
}

bool AdQueue::IsReady(int index, bool requireHostContent, bool requireAssetContent, bool remember) {
    const AdData& ad = *queue[static_cast<std::size_t>(index)];
    if (requireHostContent && ad.remoteHostAssetUrl().empty()) return false;
    if (requireAssetContent && ad.remoteContentAssetUrl().empty()) return false;
    if (TargetInstalled(ad)) return false;
    if (ad.ContentAssetReady() && ad.HostAssetReady()) return true;
    if (remember) notReadyElements.push_back(index);
    return false;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
    std::lock_guard lock(queueLock);
    const int size = static_cast<int>(queue.size());
    if (!isAnyAdReady) {
        for (int i = 0; i < size && !isAnyAdReady; ++i) isAnyAdReady = IsReady(i, requireHostContent, requireAssetContent, false);
        if (!isAnyAdReady) return nullptr;
    }
    if (currentAdIndex >= size) currentAdIndex = 0;
    for (auto it = notReadyElements.begin(); it != notReadyElements.end(); ++it) {
        const int index = *it;
        if (index < size && IsReady(index, requireHostContent, requireAssetContent, false)) {
            notReadyElements.erase(it);
            Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", index + 1, size);
            return queue[static_cast<std::size_t>(index)];
        }
    }
    for (int step = 0; step < size; ++step) {
        const bool remembered =
            std::find(notReadyElements.begin(), notReadyElements.end(), currentAdIndex) != notReadyElements.end();
        if (!remembered && IsReady(currentAdIndex, requireHostContent, requireAssetContent, true)) {
            Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", currentAdIndex + 1, size);
            return queue[static_cast<std::size_t>(currentAdIndex)];
        }
        currentAdIndex = (currentAdIndex + 1) % size;
    }
    return nullptr;
}

void AdQueue::Advance() {
    {
        std::lock_guard lock(queueLock);
        if (queue.empty()) return;
        if (currentAdIndex >= static_cast<int>(queue.size())) currentAdIndex = 0;
        queue[static_cast<std::size_t>(currentAdIndex)]->RotateContent();
        ++currentAdIndex;
    }
    QueueNextAdForDownload();
}

void AdQueue::StartDownloadingAssets(int count) {
    Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", placementId);
    std::size_t size;
    {
        std::lock_guard lock(queueLock);
        size = queue.size();
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), size); ++i)
        QueueNextAdForDownload();
}

void AdQueue::QueueNextAdForDownload() {
    std::shared_ptr<AdData> next;
    {
        std::lock_guard lock(queueLock);
        const int size = static_cast<int>(queue.size());
        for (int step = 0; step < size; ++step) {
            const auto& ad = queue[static_cast<std::size_t>((std::max(currentAdIndex, 0) + step) % size)];
            if (ad->ContentAssetReady() && ad->HostAssetReady()) continue;
            // An ad whose current files were asked for already needs nothing more: the next one is taken,
            // so that several ads are fetched in advance.
            if (requested_.count({ad.get(), ad->ContentIndex})) continue;
            if (TargetInstalled(*ad)) continue;
            next = ad;
            requested_.insert({ad.get(), ad->ContentIndex});
            break;
        }
    }
    if (!next || !service_) return;
    auto& downloads = const_cast<CrossPromoService*>(service_)->Downloads();
    if (!next->ContentAssetReady() && !next->remoteContentAssetUrl().empty())
        downloads.QueueAssetDownload(next->remoteContentAssetUrl(), true, next, 2);
    if (!next->HostAssetReady() && !next->remoteHostAssetUrl().empty())
        downloads.QueueAssetDownload(next->remoteHostAssetUrl(), false, next, 2);
}

MulticastEvent<AdUnit, int>& AdUnitControllerBase::Filled() {
    static MulticastEvent<AdUnit, int> event;
    return event;
}

std::string AdUnitControllerBase::DefaultPlacement() const {
    const AdUnitConfiguration* configuration = service_ ? service_->GetAdUnitConfiguration(SupportedAdUnit()) : nullptr;
    return configuration ? configuration->defaultPlacementIdentifier : std::string("default");
}

AdQueue* AdUnitControllerBase::QueueFor(const std::string& placement) {
    auto it = placementQueues.find(placement);
    if (it == placementQueues.end()) it = placementQueues.find(DefaultPlacement());
    return it == placementQueues.end() ? nullptr : it->second.get();
}

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
    placementQueues.clear();
    for (const WaterfallEntry& entry : Filter(entries)) {
        auto& queue = placementQueues[entry.targetPlacement];
        if (!queue) queue = std::make_unique<AdQueue>(entry.targetPlacement, service_);
        queue->queue.push_back(std::make_shared<AdData>(AdData::FromWaterfallEntry(entry)));
    }
    const AdUnitConfiguration* configuration = service_ ? service_->GetAdUnitConfiguration(SupportedAdUnit()) : nullptr;
    const int inAdvance = configuration ? configuration->adsDownloadedInAdvance : 1;
    for (auto& [placement, queue] : placementQueues) queue->StartDownloadingAssets(inAdvance);
    isAvailable_ = true;
    int queued = 0;
    for (const auto& [placement, queue] : placementQueues) queued += static_cast<int>(queue->queue.size());
    Filled().Invoke(SupportedAdUnit(), queued);
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
    if (!isAvailable_) return false;
    AdQueue* queue = QueueFor(placement);
    return queue && queue->IsNextAdAvailable(RequiresHostContent(), RequiresAssetContent());
}

std::shared_ptr<IAd> AdUnitControllerBase::GetAdForPlacement(const std::string& placement) {
    if (!isAvailable_) return nullptr;
    AdQueue* queue = QueueFor(placement);
    if (!queue) return nullptr;
    const auto ad = queue->GetNextReadyQueueElement(RequiresHostContent(), RequiresAssetContent());
    if (!ad) return nullptr;
    auto shown = MakeAd(NewGuid(), *ad, DisplayedAdInfo::FromAdData(*ad, placement));
    if (TracksActiveAds()) activeAds[shown->Id()] = shown;
    Log::InfoFormat("[CP] Created {0} ad with content at index {1} out of {2}.", ToString(SupportedAdUnit()),
                    ad->ContentIndex + 1, ad->contents.size());
    return shown;
}

std::shared_ptr<CrossPromoAd> AdUnitControllerBase::MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info) {
    return std::make_shared<CrossPromoAd>(service_, SupportedAdUnit(), id, ad.localHostAssetUrl(), ad.localContentAssetUrl(),
                                          std::move(info));
}

void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
    if (placement.empty()) {
        Exceptions::Throw(std::invalid_argument("Value cannot be null. (Parameter 'placement')"));
        return;
    }
    auto it = placementQueues.find(placement);
    if (it != placementQueues.end()) it->second->Advance();
}

std::vector<WaterfallEntry> BannerController::Filter(const std::vector<WaterfallEntry>& entries) const {
    std::vector<WaterfallEntry> kept;
    for (WaterfallEntry entry : entries) {
        if (!entry.contents.empty()) {
            std::erase_if(entry.contents, [](const Content& content) {
                const auto video = content.VideoAsset();
                return video && HasMp4Extension(video->RemoteUri);
            });
            if (entry.contents.empty()) continue;
        } else {
            auto video = entry.contentAssetsUrl.find(Content::VideoAssetKey);
            if (video != entry.contentAssetsUrl.end() && HasMp4Extension(video->second)) continue;
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

}  // namespace Velloran::CrossPromo
