// The ad queues of the cross-promotion units and their controllers: one queue per placement, in
// waterfall order, serving the next ad whose files are downloaded and whose target app is not
// installed; a few ads of each queue are downloaded in advance.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "crosspromo/ads/AssetsDownloadManager.h"
#include "crosspromo/service/AdUnits.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class CrossPromoService;

struct AdFilterArgs {
    std::string bundleId;
    std::string numericId;
    std::string advertisingIdentifier;
    std::string idfv;
    std::string name;
};

class IAdFilter {
public:
    virtual ~IAdFilter() = default;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual bool CanShowAd(const AdFilterArgs& args) = 0;
    virtual std::string GetIosSchema(const AdFilterArgs& args) = 0;
    virtual bool IsTargetAppNotInstalled(const AdFilterArgs& args) = 0;
};

// A shown cross-promotion ad: single use; once destroyed it refuses to show. Its impression
// advances its unit's queue.
class CrossPromoAd : public IAd, public std::enable_shared_from_this<CrossPromoAd> {
public:
    CrossPromoAd(CrossPromoService* service, AdUnit unit, std::string id, std::string htmlPath, std::string videoPath,
                 DisplayedAdInfo info);

    void Show() override;
    void Click() override;
    void Hide() override;
    void Destroy() override;
    void Impress() override;

    const std::string& Id() const { return id_; }
    const std::string& HtmlPath() const { return htmlPath_; }
    const std::string& VideoPath() const { return videoPath_; }
    DisplayedAdInfo& currentlyDisplayedAdInfo() { return info_; }
    bool IsShown() const { return shown_; }
    bool IsDestroyed() const { return destroyed_; }
    AdUnit Unit() const { return unit_; }
    CrossPromoService* Service() const { return service_; }

protected:
    void MarkShown() { shown_ = true; }
    // After the click target has handled a click (`opened`: what it answered).
    virtual void AfterClick(bool) {}

private:
    CrossPromoService* service_;
    AdUnit unit_;
    std::string id_, htmlPath_, videoPath_;
    DisplayedAdInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class AdQueue {
public:
    AdQueue(std::string placement, const CrossPromoService* service) : placementId(std::move(placement)), service_(service) {}

    std::string placementId;
    std::vector<std::shared_ptr<AdData>> queue;
    int currentAdIndex = 0;
    std::vector<int> notReadyElements;
    bool isAnyAdReady = false;

    std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
    bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
        return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
    }
    void Advance();
    void StartDownloadingAssets(int count);
    void QueueNextAdForDownload();

private:
    bool IsReady(int index, bool requireHostContent, bool requireAssetContent, bool remember);
    bool TargetInstalled(const AdData& ad) const;

    const CrossPromoService* service_;
    std::set<std::pair<const AdData*, int>> requested_;  // (ad, content) whose files were queued
    std::mutex queueLock;
};

class AdUnitControllerBase : public IAdUnitController {
public:
    explicit AdUnitControllerBase(CrossPromoService* service) : service_(service) {}

    bool IsAvailable() const override { return isAvailable_; }
    void Initialize() override {}
    void Deinitialize() override {}
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
    // The same readiness as GetAdForPlacement asks for, so an available ad can always be taken.
    bool IsAdAvailableForPlacement(const std::string& placement) override;
    void AdvanceQueue(const std::string& placement) override;

    virtual AdUnit SupportedAdUnit() const = 0;
    std::string DefaultPlacement() const;
    // A unit received its queues: the unit and the number of ads queued.
    static MulticastEvent<AdUnit, int>& Filled();
    AdQueue* QueueFor(const std::string& placement);

protected:
    // Which files an ad of this unit needs before it is served.
    virtual bool RequiresHostContent() const { return true; }
    virtual bool RequiresAssetContent() const { return true; }
    virtual std::vector<WaterfallEntry> Filter(const std::vector<WaterfallEntry>& entries) const { return entries; }
    virtual std::shared_ptr<CrossPromoAd> MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info);
    // Whether handed-out ads are kept by id for the plug-in's events.
    virtual bool TracksActiveAds() const { return true; }

    CrossPromoService* service_;
    std::map<std::string, std::unique_ptr<AdQueue>> placementQueues;
    std::map<std::string, std::shared_ptr<CrossPromoAd>> activeAds;
    bool isAvailable_ = false;
};

class EmbeddedSquareAdController : public AdUnitControllerBase {
public:
    using AdUnitControllerBase::AdUnitControllerBase;
    AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }

protected:
    bool RequiresHostContent() const override { return false; }
    bool TracksActiveAds() const override { return false; }
    std::shared_ptr<CrossPromoAd> MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info) override;
};

class BannerController : public AdUnitControllerBase {
public:
    using AdUnitControllerBase::AdUnitControllerBase;
    AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
    void Initialize() override;
    void Deinitialize() override;
    // Width and height of a banner; 320 by 50 once asked while still unset.
    static std::pair<float, float> supportedBannerSize;
    static std::pair<float, float> GetSupportedBannerSize();
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

protected:
    std::shared_ptr<CrossPromoAd> MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info) override;

private:
    static BannerController* controller;

protected:
    // Banners show images: entries whose creative is an ".mp4" video are dropped.
    std::vector<WaterfallEntry> Filter(const std::vector<WaterfallEntry>& entries) const override;
};

// Interstitial and rewarded ads: shown by the plug-in's web views, whose events come back through
// HandleAdEvent (on the main thread).
class FullscreenAdController : public AdUnitControllerBase, public IFullscreenAdController {
public:
    FullscreenAdController(CrossPromoService* service, AdUnit unit) : AdUnitControllerBase(service), unit_(unit) {}
    AdUnit SupportedAdUnit() const override { return unit_; }
    void Initialize() override;
    void Deinitialize() override;
    bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

    static void HandleAdEvent(AdUnit unit, const std::string& adId, const std::string& eventId, const std::string& data);

protected:
    std::shared_ptr<CrossPromoAd> MakeAd(const std::string& id, const AdData& ad, DisplayedAdInfo info) override;

private:
    static FullscreenAdController* interstitial;
    static FullscreenAdController* rewarded;
    AdUnit unit_;
    bool isCurrentlyDisplayingFullscreenAd_ = false;
};

class InterstitialController : public FullscreenAdController {
public:
    explicit InterstitialController(CrossPromoService* service) : FullscreenAdController(service, AdUnit::Interstitial) {}
};

class RewardedController : public FullscreenAdController {
public:
    explicit RewardedController(CrossPromoService* service) : FullscreenAdController(service, AdUnit::Rewarded) {}
};


}  // namespace Velloran::CrossPromo
