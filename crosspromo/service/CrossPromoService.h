// CrossPromoService: shows the maker's own ads for its other games. It owns one controller per ad
// unit, each keeping one ad queue per placement, filled by the waterfall source named in its
// configuration (created only from the compiled type registry). Main thread.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "crosspromo/ads/AssetsDownloadManager.h"
#include "crosspromo/service/AdUnitControllers.h"
#include "crosspromo/tracking/ClickTracking.h"
#include "framework/config/ConfigNode.h"

namespace Velloran::CrossPromo {

struct AdUnitConfiguration {
    std::string defaultPlacementIdentifier = "default";
    int adsDownloadedInAdvance = 1;
};

enum class EmbeddedSquareBehaviourOnClick : int { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };

struct EmbeddedSquareAdUnitConfiguration : AdUnitConfiguration {
    EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }
    EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
    float nextVideoDelay = 0.5f;
};

// One per unit; they add nothing to the shared fields.
struct BannerAdUnitConfiguration : AdUnitConfiguration {};
struct InterstitialConfiguration : AdUnitConfiguration {};
struct RewardedConfiguration : AdUnitConfiguration {};
struct MoreGamesConfiguration : AdUnitConfiguration {};
struct InteractiveIconsConfiguration : AdUnitConfiguration {};

// Accepted in the configuration; nothing reads it.
enum class EditorEventBehaviour : int { SendSuccessEvents = 0, SendFailedEvents = 1, DoNotSendEvents = 2 };

class CrossPromoConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "CrossPromo";
    static constexpr const char* VideoPauseJsCallString = "document.getElementById('main_video').pause();";

    std::string waterfallsSource;
    EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration;
    BannerAdUnitConfiguration bannerConfiguration;
    InterstitialConfiguration interstitialConfiguration;
    RewardedConfiguration rewardedConfiguration;
    MoreGamesConfiguration moreGamesConfiguration;
    InteractiveIconsConfiguration interactiveIconsConfiguration;
    std::string iosSchemaTranslationUrl;
    int maximumConcurrentDownloads = 3;
    EditorEventBehaviour editorEventBehaviour = EditorEventBehaviour::SendSuccessEvents;

    std::string Key() const override { return ConfigKey; }
};

// The unit an ad class belongs to (its kAdUnit); any other class is an argument error.
template <class T>
AdUnit AdUnitOf() {
    if constexpr (requires { T::kAdUnit; }) {
        return T::kAdUnit;
    } else {
        throw std::invalid_argument(std::string("Unsupported ad type: ") + typeid(T).name());
    }
}

class CrossPromoService {
public:
    CrossPromoService();
    ~CrossPromoService();

    void Initialize();
    void Deinitialize();
    bool IsInitialized() const { return isInitialized_; }
    // The service started last (none while no service is initialised): what scene components use.
    static CrossPromoService* Instance() { return instance_; }

    std::shared_ptr<IAd> GetAd(AdUnit unit);
    std::shared_ptr<IAd> GetAd(AdUnit unit, const std::string& placement);
    bool IsAdAvailable(AdUnit unit);
    bool IsAdAvailable(AdUnit unit, const std::string& placement);
    bool CanShowAd(const AdFilterArgs& args) const;
    bool IsFullscreenAdCurrentlyDisplayed() const;
    // Advances the unit's queue when asked, then hands the impression to the impression targets,
    // highest priority first, until one takes it. Fire and forget.
    void ExecuteImpression(AdUnit unit, const DisplayedAdInfo& info, bool doAdvanceQueue);
    // An ad was shown to the player (its impression executed).
    static MulticastEvent<AdUnit, DisplayedAdInfo>& AdShown();
    engine::Task<bool> ExecuteClickAsync(AdUnit unit, DisplayedAdInfo info);

    IAdUnitController* GetAdUnitController(AdUnit unit);

    // Typed forms: the ad class names its unit; the unit's default placement is used.
    template <class T>
    std::shared_ptr<T> GetAd() {
        return std::dynamic_pointer_cast<T>(GetAd(AdUnitOf<T>()));
    }
    template <class T>
    bool IsAdAvailable() {
        return IsAdAvailable(AdUnitOf<T>());
    }
    // `count` elements, each a fresh GetAd (null where none was ready).
    template <class T>
    std::vector<std::shared_ptr<T>> GetAdsInBulk(int count) {
        const AdUnit unit = AdUnitOf<T>();
        std::vector<std::shared_ptr<T>> ads;
        for (int i = 0; i < std::clamp(count, 0, kMaxBulkAds); ++i) ads.push_back(std::dynamic_pointer_cast<T>(GetAd(unit)));
        return ads;
    }
    static constexpr int kMaxBulkAds = 64;
    const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit unit) const;

    // Configuration given directly (tests, and hosts without the framework configuration).
    void UseConfigNode(std::shared_ptr<CrossPromoConfigNode> node) { node_ = std::move(node); }
    void SetAdFilter(std::shared_ptr<IAdFilter> filter) { adFilter_ = std::move(filter); }
    IAdFilter* AdFilter() const { return adFilter_.get(); }
    AssetsDownloadManager& Downloads() { return downloads_; }
    IWaterfallsSource* WaterfallsSource() const { return waterfallsSource_.get(); }

private:
    std::shared_ptr<CrossPromoConfigNode> node_;
    std::array<std::unique_ptr<IAdUnitController>, 6> controllers_;
    std::shared_ptr<IWaterfallsSource> waterfallsSource_;
    std::shared_ptr<IAdFilter> adFilter_;
    std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets;
    std::shared_ptr<IClickTarget> clickTarget_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AssetsDownloadManager downloads_;
    bool isInitialized_ = false;
    static inline CrossPromoService* instance_ = nullptr;
};

}  // namespace Velloran::CrossPromo
