/*
 * Runs cross-promotion as a whole: it reads the configuration, creates the waterfall source by
 * type name, starts the controllers and routes ads, impressions and clicks between them. Requests
 * for an ad go to the controller of its unit, found by the unit's number. Impressions raise a
 * shared event, may advance the queue and then pass along the sorted targets, while clicks go to
 * one click target. Initialize has to run before impressions or clicks reach a target, and
 * Deinitialize drops the configuration.
 */
#include "crosspromo/service/CrossPromoService.h"

#include <algorithm>
#include <stdexcept>

#include "crosspromo/icons/InteractiveIcons.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/LocalAdFilter.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/JsonRecord.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo {

VELLORAN_JSON_RECORD(AdUnitConfiguration, defaultPlacementIdentifier, adsDownloadedInAdvance)
VELLORAN_JSON_RECORD(EmbeddedSquareAdUnitConfiguration, defaultPlacementIdentifier, adsDownloadedInAdvance,
                     behaviourOnClick, nextVideoDelay)

VELLORAN_REGISTER(CrossPromoConfigNode, "Velloran.CrossPromo.CrossPromoConfigNode", ConfigNode) {
    using N = CrossPromoConfigNode;
    // These names also form the paths of the patch list below, so a field renamed here must be
    // renamed there too.
    type.Field("waterfallsSource", &N::waterfallsSource)
        .Field("embeddedSquareConfiguration", &N::embeddedSquareConfiguration)
        .Field("bannerConfiguration", &N::bannerConfiguration)
        .Field("interstitialConfiguration", &N::interstitialConfiguration)
        .Field("rewardedConfiguration", &N::rewardedConfiguration)
        .Field("moreGamesConfiguration", &N::moreGamesConfiguration)
        .Field("interactiveIconsConfiguration", &N::interactiveIconsConfiguration)
        .Field("iosSchemaTranslationUrl", &N::iosSchemaTranslationUrl)
        .Field("maximumConcurrentDownloads", &N::maximumConcurrentDownloads)
        .Field("editorEventBehaviour", &N::editorEventBehaviour);
}

namespace {
// A remote patch may tune how many ads each unit keeps ready, the square video's click behaviour
// and delay, and the download cap; never the waterfall source or any address.
[[maybe_unused]] const bool kCrossPromoPatchKeysLimited = [] {
    // Each path is a field of the node, followed for nested settings by a slash and the field
    // inside it. A new setting stays out of reach of patches until its path is added.
    ConfigTools::LimitPatchKeys(CrossPromoConfigNode::ConfigKey,
                                {"embeddedSquareConfiguration/adsDownloadedInAdvance",
                                 "embeddedSquareConfiguration/behaviourOnClick",
                                 "embeddedSquareConfiguration/nextVideoDelay",
                                 "bannerConfiguration/adsDownloadedInAdvance",
                                 "interstitialConfiguration/adsDownloadedInAdvance",
                                 "rewardedConfiguration/adsDownloadedInAdvance",
                                 "moreGamesConfiguration/adsDownloadedInAdvance",
                                 "interactiveIconsConfiguration/adsDownloadedInAdvance",
                                 "maximumConcurrentDownloads"});
    // The value itself is unused; initialising the constant is what makes the call run during
    // static initialisation.
    return true;
}();
}  // namespace

VELLORAN_REGISTER(IWaterfallsSource, "Velloran.CrossPromo.IWaterfallsSource") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(WaterfallSource::CrossPromoWaterfallSource,
                  "Velloran.CrossPromo.WaterfallSource.CrossPromoWaterfallSource", IWaterfallsSource) {}
VELLORAN_REGISTER(IImpressionTarget, "Velloran.CrossPromo.IImpressionTarget") {
    Declare(type).Interface();
}
// Initialize finds impression targets by listing the types registered under IImpressionTarget, so
// registration alone is enough to add another one.
VELLORAN_REGISTER(DefaultImpressionTarget, "Velloran.CrossPromo.DefaultImpressionTarget", IImpressionTarget) {}

// Each slot is the numeric value of its AdUnit, which GetAdUnitController uses as the index:
// Rewarded is 3, so its controller must sit in slot 3. Reordering either side alone would hand out
// the wrong controller.
CrossPromoService::CrossPromoService() {
    controllers_[0] = std::make_unique<EmbeddedSquareAdController>(this);
    controllers_[1] = std::make_unique<BannerController>(this);
    controllers_[2] = std::make_unique<InterstitialController>(this);
    controllers_[3] = std::make_unique<RewardedController>(this);
    controllers_[4] = std::make_unique<MoreGamesController>(this);
    controllers_[5] = std::make_unique<InteractiveIconsController>(this);
    adFilter_ = std::make_shared<LocalAdFilter>();
}

CrossPromoService::~CrossPromoService() {
    Deinitialize();
}

void CrossPromoService::Initialize() {
    Log::Info("[CP] INITIALIZING...");
    // A node set through UseConfigNode wins over the framework's configuration. If neither exists,
    // a default node is used; its source name is empty, so the start ends at the check below.
    if (!node_) {
        if (auto config = Core::Config()) node_ = config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigKey);
        if (!node_) node_ = std::make_shared<CrossPromoConfigNode>();
    }
    downloads_.MaximumActiveDownloads = node_->maximumConcurrentDownloads;
    if (node_->waterfallsSource.empty()) {
        Log::Error("Could not initialize Cross-Promotion service. The waterfall source is not set!");
        return;
    }
    // Only types compiled into the program can be named.
    waterfallsSource_ = ReflectionUtility::CreateInstanceAs<IWaterfallsSource>(
        ReflectionUtility::GetType(node_->waterfallsSource));
    if (!waterfallsSource_) {
        Log::Error(
            "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
            "IWaterfallsSource!");
        return;
    }
    // Set before the remaining steps because Deinitialize skips most of its teardown while this is
    // false; a start interrupted by an exception further down can then still be undone.
    isInitialized_ = true;
    instance_ = this;
    Log::Info("[CP] INITIALIZED!");
    for (const engine::TypeInfo* type :
         ReflectionUtility::GetInheritingTypes(*ReflectionUtility::TypeOf<IImpressionTarget>()))
        if (auto target = ReflectionUtility::CreateInstanceAs<IImpressionTarget>(type)) {
            target->Initialize();
            impressionTargets.push_back(std::move(target));
        }
    // RunImpression asks the targets in this order. Equal priorities keep the order in which the
    // types were listed: 0, 10, 10 becomes 10, 10, 0, with the two tens as they were.
    std::stable_sort(impressionTargets.begin(), impressionTargets.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    if (adFilter_) adFilter_->Initialize();
    clickTarget_ = std::make_shared<ClickTarget>();
    clickTarget_->Initialize();
    // The controllers start before the waterfall source, which receives the lookup to them and may
    // fill them from then on.
    for (auto& controller : controllers_)
        if (controller) controller->Initialize();
    // The lookup holds a plain pointer to this service, so the source must not call it once the
    // service is destroyed.
    waterfallsSource_->Initialize([this](AdUnit unit) { return GetAdUnitController(unit); });
    if (auto* moreGamesSource = dynamic_cast<IMoreGamesWaterfallSource*>(waterfallsSource_.get())) {
        // The static cast is valid only because the constructor puts a MoreGamesController in slot
        // 4.
        moreGamesSource->AttachMoreGamesController(static_cast<MoreGamesController*>(controllers_[4].get()));
    } else {
        Log::Info("[CP] current waterfallSource does not support MoreGames");
    }
}

void CrossPromoService::Deinitialize() {
    // If another service was started later, it stays the current instance.
    if (instance_ == this) instance_ = nullptr;
    // The source is stopped ahead of the controllers it can reach. This line precedes the flag
    // check, and the destructor calls Deinitialize again, so a source must accept being ended more
    // than once.
    if (waterfallsSource_) waterfallsSource_->Deinitialize();
    if (!isInitialized_) return;
    for (auto& target : impressionTargets) target->Deinitialize();
    // Impressions still running hold their own copy of this list, so their targets stay alive
    // until they finish.
    impressionTargets.clear();
    if (clickTarget_) clickTarget_->Deinitialize();
    for (auto& controller : controllers_)
        if (controller) controller->Deinitialize();
    if (adFilter_) adFilter_->Deinitialize();
    downloads_.StopAllDownloads();
    // Pointers obtained from GetAdUnitConfiguration point into this node and must not be kept past
    // here. A later Initialize reads the configuration afresh.
    node_.reset();
    isInitialized_ = false;
}

IAdUnitController* CrossPromoService::GetAdUnitController(AdUnit unit) {
    const int index = static_cast<int>(unit);
    // An AdUnit can hold any 32-bit number through a cast, so the range is checked before it
    // becomes an index.
    if (index < 0 || index > 5) throw std::out_of_range("adUnit");
    return controllers_[static_cast<std::size_t>(index)].get();
}

const AdUnitConfiguration* CrossPromoService::GetAdUnitConfiguration(AdUnit unit) const {
    if (static_cast<int>(unit) < 0 || static_cast<int>(unit) > 5) throw std::out_of_range("adUnit");
    // Callers must expect null before a node is set and after Deinitialize.
    if (!node_) return nullptr;
    switch (unit) {
        case AdUnit::EmbeddedSquare: return &node_->embeddedSquareConfiguration;
        case AdUnit::Banner: return &node_->bannerConfiguration;
        case AdUnit::Interstitial: return &node_->interstitialConfiguration;
        case AdUnit::Rewarded: return &node_->rewardedConfiguration;
        case AdUnit::MoreGames: return &node_->moreGamesConfiguration;
        case AdUnit::InteractiveIcon: return &node_->interactiveIconsConfiguration;
    }
    return nullptr;
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit) {
    const AdUnitConfiguration* configuration = GetAdUnitConfiguration(unit);
    // Without a configuration the placement is empty and is still passed to the controller,
    // whereas IsAdAvailable answers false for an empty placement.
    return GetAd(unit, configuration ? configuration->defaultPlacementIdentifier : std::string());
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit, const std::string& placement) {
    IAdUnitController* controller = GetAdUnitController(unit);
    return controller ? controller->GetAdForPlacement(placement) : nullptr;
}

bool CrossPromoService::IsAdAvailable(AdUnit unit) {
    const AdUnitConfiguration* configuration = GetAdUnitConfiguration(unit);
    return IsAdAvailable(unit, configuration ? configuration->defaultPlacementIdentifier : std::string());
}

bool CrossPromoService::IsAdAvailable(AdUnit unit, const std::string& placement) {
    if (placement.empty()) return false;
    IAdUnitController* controller = GetAdUnitController(unit);
    return controller && controller->IsAdAvailableForPlacement(placement);
}

bool CrossPromoService::IsFullscreenAdCurrentlyDisplayed() const {
    // Controllers that don't implement the fullscreen interface give a null cast and are skipped.
    for (const auto& controller : controllers_)
        if (auto* fullscreen = dynamic_cast<const IFullscreenAdController*>(controller.get()))
            if (fullscreen->IsCurrentlyDisplayingFullscreenAd()) return true;
    return false;
}

bool CrossPromoService::CanShowAd(const AdFilterArgs& args) const {
    // Only the installed-app test of the filter is asked here, not its own CanShowAd. With no
    // filter set, every ad passes.
    return !adFilter_ || adFilter_->IsTargetAppNotInstalled(args);
}

namespace {

// The parameters are taken by value because the coroutine can outlive the call that started it.
// The first target to answer true ends the loop.
engine::Task<void> RunImpression(std::vector<std::shared_ptr<IImpressionTarget>> targets, AdUnit unit,
                                 DisplayedAdInfo info) {
    try {
        for (const auto& target : targets)
            if (co_await target->ExecuteImpression(unit, info)) break;
    } catch (const std::exception& e) {
        // Nobody awaits this task, so the error is logged here. An exception from one target also
        // keeps the later ones from being asked.
        Log::WarningFormat("[cp] Error when processing impression: {0}.", e.what());
    }
}

}  // namespace

// The event is static, so listeners hear the impressions of every service instance, and it is
// created on first use.
MulticastEvent<AdUnit, DisplayedAdInfo>& CrossPromoService::AdShown() {
    static MulticastEvent<AdUnit, DisplayedAdInfo> event;
    return event;
}

void CrossPromoService::ExecuteImpression(AdUnit unit, const DisplayedAdInfo& info, bool doAdvanceQueue) {
    // Listeners are told first, before the queue moves on, and even if advancing it then fails.
    AdShown().Invoke(unit, info);
    try {
        if (doAdvanceQueue)
            if (IAdUnitController* controller = GetAdUnitController(unit)) controller->AdvanceQueue(info.placementIdentifier);
    } catch (const std::exception& e) {
        Log::WarningFormat("[cp] Error when processing impression: {0}.", e.what());
        // A failed advance, such as an invalid unit, also keeps the impression from the targets.
        return;
    }
    // A list that is present but empty means there is nothing to track, so the targets are
    // skipped; an absent list still goes to them.
    if (info.impressionTrackingUrls && info.impressionTrackingUrls->empty()) return;
    (void)RunImpression(impressionTargets, unit, info);
}

engine::Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit unit, DisplayedAdInfo info) {
    // The local copy keeps the target alive while the click is awaited, even if the service lets
    // go of it. Before Initialize there is no target and the answer is false, the same as after an
    // exception.
    auto target = clickTarget_;
    if (!target) co_return false;
    try {
        co_return co_await target->ExecuteClick(unit, std::move(info));
    } catch (const std::exception& e) {
        Log::WarningFormat("[cp] Error when processing click: {0}.", e.what());
        co_return false;
    }
}

}  // namespace Velloran::CrossPromo
