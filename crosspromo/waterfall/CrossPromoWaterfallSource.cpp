/*
 * Asks the cross-promotion server for ads once advertising consent is settled, and turns its reply
 * into waterfall entries for the ad unit controllers. A consent status leads either straight to
 * the query with a zero identifier or through an asynchronous identifier fetch first. The JSON
 * reply is kept in a static cache shared by all sources, parsed into lastResponse_, split by ad
 * unit, and converted item by item before a controller receives the list. Work that outlives a
 * wait checks the shared alive_ flag before it touches the source again. Initialize must run
 * first, because it sets the controller lookup, the configuration and the application id that the
 * later steps need.
 */
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

#include "crosspromo/network/NetworkHandler.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/metadata/MetadataServices.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo {

// Gives the name used in log lines. The server's words for the same units differ and come from
// GetAdUnitTypeString, so the two must not be swapped. A value outside the enum is printed as its
// number.
std::string ToString(AdUnit unit) {
    switch (unit) {
        case AdUnit::EmbeddedSquare: return "EmbeddedSquare";
        case AdUnit::Banner: return "Banner";
        case AdUnit::Interstitial: return "Interstitial";
        case AdUnit::Rewarded: return "Rewarded";
        case AdUnit::MoreGames: return "MoreGames";
        case AdUnit::InteractiveIcon: return "InteractiveIcon";
    }
    return std::to_string(static_cast<int>(unit));
}

namespace WaterfallSource {

VELLORAN_REGISTER(CrossPromoWaterfallSourceConfigNode, "Velloran.CrossPromo.WaterfallSource.CrossPromoWaterfallSourceConfigNode",
                  ConfigNode) {
    using N = CrossPromoWaterfallSourceConfigNode;
    // The queryFor names are also listed as strings in the LimitPatchKeys call below. Renaming one
    // means changing both places, or the remote switch for that unit stops matching its field.
    type.Field("useProductionServer", &N::useProductionServer)
        .Field("customServerUrl", &N::customServerUrl)
        .Field("queryForBanners", &N::queryForBanners)
        .Field("queryForEmbeddedSquare", &N::queryForEmbeddedSquare)
        .Field("queryForInterstitials", &N::queryForInterstitials)
        .Field("queryForRewarded", &N::queryForRewarded)
        .Field("queryForMoreGames", &N::queryForMoreGames)
        .Field("queryForInteractiveIcons", &N::queryForInteractiveIcons)
        .Field("useDifferentAppIdInEditor", &N::useDifferentAppIdInEditor)
        .Field("applicationIdentifier", &N::applicationIdentifier)
        .Field("editorIdfa", &N::editorIdfa)
        .Field("bannerHtmlContainer", &N::bannerHtmlContainer)
        .Field("emulateTargetStore", &N::emulateTargetStore)
        .Field("emulatedTargetStore", &N::emulatedTargetStore);
}

namespace {

// A remote patch may switch the units asked for; never the server, the application or the store.
[[maybe_unused]] const bool kWaterfallPatchKeysLimited = [] {
    // Runs during static initialization. The bool has no meaning of its own; it gives the lambda a
    // variable to initialize so that the call is made.
    ConfigTools::LimitPatchKeys(CrossPromoWaterfallSourceConfigNode::ConfigKey,
                                {"queryForBanners", "queryForEmbeddedSquare", "queryForInterstitials", "queryForRewarded",
                                 "queryForMoreGames", "queryForInteractiveIcons"});
    return true;
}();

constexpr const char* P = CrossPromoWaterfallSource::LogPreamble;

bool IsHttpsAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 && address.size() > 8;
}

// Never returns null: without a config service or a stored node the caller gets a node with
// default values. Callers such as ServiceUrl and GetPlatformID dereference the result unchecked
// and rely on this.
std::shared_ptr<CrossPromoWaterfallSourceConfigNode> ReadNode() {
    if (auto config = Core::Config())
        if (auto node = config->GetDeserializedPropertyTree<CrossPromoWaterfallSourceConfigNode>(
                CrossPromoWaterfallSourceConfigNode::ConfigKey))
            return node;
    return std::make_shared<CrossPromoWaterfallSourceConfigNode>();
}

}  // namespace

// getenv returns null for an unset variable, and a std::string must not be built from null. Unset
// and set-but-empty therefore look the same to callers: an empty string.
std::string CrossPromoWaterfallSourceConfigNode::DeploymentServerUrl() {
    const char* value = std::getenv(ServerUrlVariable);
    return value ? std::string(value) : std::string();
}

// A custom address that is filled in hides the deployment's one, even when the custom one is not
// https. ServiceUrl keeps the same precedence but falls back to production where this returns
// false.
bool CrossPromoWaterfallSourceConfigNode::HasServer() const {
    return useProductionServer || IsHttpsAddress(customServerUrl.empty() ? DeploymentServerUrl() : customServerUrl);
}

// An explicit setting wins and is returned as it stands; the deployment's server is used only when
// it is https. With neither, the result is empty, and BuildContents passes that empty address on
// as the container asset.
std::string CrossPromoWaterfallSourceConfigNode::BannerHtmlContainer() const {
    if (!bannerHtmlContainer.empty()) return bannerHtmlContainer;
    const std::string deployed = DeploymentServerUrl();
    return IsHttpsAddress(deployed) ? deployed + "/templates/banner-container.html" : std::string();
}

// Precedence is the production flag, then the custom address, then the deployment's address when
// the custom one is empty. Each rejected choice ends at the production server, so a usable address
// is returned instead of an error.
std::string CrossPromoWaterfallSourceConfigNode::ServiceUrl() const {
    if (useProductionServer) return ProductionServerUrl;
    // A custom server left empty is the one the deployment names, when it names one.
    const std::string deployed = customServerUrl.empty() ? DeploymentServerUrl() : std::string();
    // This can be non-empty only when customServerUrl is empty, so a rejected deployment address
    // goes straight to production with no custom address left to try.
    if (!deployed.empty()) {
        if (IsHttpsAddress(deployed)) return deployed;
        Log::Warning("Custom server url is not an https address. Will use production server url instead.");
        return ProductionServerUrl;
    }
    // Reached with an empty custom address only when the deployment names no server either.
    if (customServerUrl.empty()) {
        Log::Warning("Custom server url is empty. Will use production server url instead.");
        return ProductionServerUrl;
    }
    if (!IsHttpsAddress(customServerUrl)) {
        Log::Warning("Custom server url is not an https address. Will use production server url instead.");
        return ProductionServerUrl;
    }
    return customServerUrl;
}

// These words must stay equal to those in GetAdUnitTypeString, which is used to find each unit's
// queue in the reply. More games is absent because it is requested separately through
// moreGamesWaterfallSource_.
std::vector<std::string> CrossPromoWaterfallSourceConfigNode::GetSupportedAdUnits() const {
    std::vector<std::string> units;
    if (queryForBanners) units.emplace_back("banner");
    if (queryForEmbeddedSquare) units.emplace_back("embedded");
    if (queryForRewarded) units.emplace_back("rewarded");
    if (queryForInterstitials) units.emplace_back("interstitial");
    if (queryForInteractiveIcons) units.emplace_back("interactiveIcons");
    return units;
}

std::string CrossPromoWaterfallSourceUtils::GetPlatformID() {
    // Store emulation applies in the editor and in Android debug builds; elsewhere the emulation
    // settings are ignored. The node is read afresh here because this static helper has no access
    // to a source's configNode_.
    if (engine::Application::isEditor() ||
        (engine::Application::isDebugBuild() && engine::Application::platform() == engine::RuntimePlatform::Android)) {
        const auto node = ReadNode();
        if (node->emulateTargetStore) {
            switch (node->emulatedTargetStore) {
                case EmulatedStore::GooglePlay: return "android";
                case EmulatedStore::AmazonApps: return "amazon";
                case EmulatedStore::SamsungGalaxy: return "samsung";
            }
            // Reached when the configured number matches none of the enum's cases. Throwing keeps
            // a bad setting from silently passing as Google Play.
            throw std::invalid_argument("Could not match store " +
                                        std::to_string(static_cast<int>(node->emulatedTargetStore)) + ".");
        }
    }
    // Without emulation, every platform other than iPhone reports "android", the editor included.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) return "ios";
    return "android";
}

// Lists the real platform first, then the emulated store if it differs, then the web. An Android
// debug build emulating Amazon gives android, amazon, web; without emulation the list is android,
// web, because the find keeps "android" from being added twice.
std::vector<std::string> CrossPromoWaterfallSourceUtils::GetSupportedClickTargets() {
    std::vector<std::string> targets{engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? "ios"
                                                                                                             : "android"};
    const std::string platform = GetPlatformID();
    if (std::find(targets.begin(), targets.end(), platform) == targets.end()) targets.push_back(platform);
    targets.emplace_back("web");
    return targets;
}

std::string CrossPromoWaterfallSourceUtils::GetVendorBundleId() {
    const std::string platform = GetPlatformID();
    if (platform == "amazon") return "com.amazon.venezia";
    if (platform == "samsung") return "com.sec.android.app.samsungapps";
    if (platform == "ios") return "com.apple.appstore";
    return "com.android.vending";
}

// The server's word for a unit, matched against queue.adUnit. MoreGames falls to "unknown", since
// it has no queue in this reply.
std::string CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit unit) {
    switch (unit) {
        case AdUnit::EmbeddedSquare: return "embedded";
        case AdUnit::Banner: return "banner";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Rewarded: return "rewarded";
        case AdUnit::InteractiveIcon: return "interactiveIcons";
        default: return "unknown";
    }
}

// The first queue with the unit's word wins if the server sends duplicates. The returned pointer
// refers into the reply, so it must not be used after that reply is replaced or destroyed; null
// means the unit has no queue.
const CrossPromoQueue* CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(const CrossPromoWaterfallResponse& reply,
                                                                         AdUnit unit) {
    const std::string word = GetAdUnitTypeString(unit);
    for (const auto& queue : reply.queues)
        if (queue.adUnit == word) return &queue;
    return nullptr;
}

// Ignores letter case and returns the first match or null, unlike OfFormat below, which compares
// exactly and collects every match. The pointer stays valid only while the vector is unchanged.
const QueueAsset* CrossPromoWaterfallSourceUtils::GetFromAssets(const std::vector<QueueAsset>& assets,
                                                                const std::string& format) {
    for (const auto& asset : assets)
        if (strcasecmp(asset.adUnitFormat.c_str(), format.c_str()) == 0) return &asset;
    return nullptr;
}

std::shared_ptr<Asset> CrossPromoWaterfallSourceUtils::CreateFromQueueModel(const QueueAsset& asset) {
    return std::make_shared<Asset>(asset.url, AssetInfo{asset.adUnitFormat, asset.assetId, asset.originalName, asset.size});
}

// A function-local static, so every source in the process shares one reply. An absent value and an
// empty string are both treated as nothing cached by QueryForAdUnitsQueue.
std::optional<std::string>& CrossPromoWaterfallSource::cachedWaterfallsResponse() {
    static std::optional<std::string> cached;
    return cached;
}

namespace {
// The cached reply belongs to no instance, so destroying a source does not clear it; this
// registered reset does.
ENGINE_RUN_RESET([] { CrossPromoWaterfallSource::cachedWaterfallsResponse().reset(); });
}  // namespace

CrossPromoWaterfallSource::CrossPromoWaterfallSource() = default;

// Coroutines still waiting hold their own copy of the flag, so they can read false after this
// object is gone and stop before using it. Unsubscribing keeps the consent service from calling
// back into a destroyed source.
CrossPromoWaterfallSource::~CrossPromoWaterfallSource() {
    *alive_ = false;
    if (consentService_ && consentSubscription_) consentService_->RemoveConsentChanged(consentSubscription_);
}

// The order matters: ProcessConsentStatus at the end can start a query at once, so the controller
// lookup, configuration, application id and more-games source must all be in place before it.
void CrossPromoWaterfallSource::Initialize(AdControllerLookup getAdController) {
    // The lambda looks at configNode_ each time it is called, not now, so it also yields a node
    // after Deinitialize has cleared the member.
    moreGamesWaterfallSource_ = std::make_unique<MoreGamesWaterfallSource>([this] { return configNode_ ? configNode_ : ReadNode(); });
    GetAdController = std::move(getAdController);
    if (!configNode_) configNode_ = ReadNode();
    const auto metadata = Core::GetService<IApplicationMetadataService>();
    // The store identifier is preferred; the engine's own identifier is the fallback. If both are
    // empty, QueryServiceForAds refuses to ask for ads.
    appId_ = metadata ? metadata->StoreApplicationIdentifier() : std::string();
    if (appId_.empty()) appId_ = engine::Application::identifier();
    idfv_.clear();
    // Lets the first status through even when it equals the value already in lastConsentStatus;
    // without this the equality test in ProcessConsentStatus could swallow it and no ads would be
    // requested.
    isFirstConsentCallback = true;

    consentService_ = Core::GetService<Privacy::IConsentService>();
    const auto advertisingId = Core::GetService<AdvertisingId::IAdvertisingIdService>();
    // Ads are still requested when either service is missing. The fetch checks lastConsentStatus
    // itself, so a real identifier is sent only if that field already says Granted.
    if (!consentService_ || !advertisingId) {
        Log::WarningFormat(
            "{0} Consent Service implementation is not available in project. App might be liable for using IDFA w/o "
            "consent.",
            P);
        StartIdfaFetch();
        return;
    }
    (void)advertisingId->GetAdvertisingIdInfoAsync();
    const auto consents = consentService_->GetConsents(Privacy::ConsentType::AdvertisingIdentifier);
    const auto status = consents.empty() ? Privacy::ConsentStatus::Unknown : consents.front().Status();
    std::weak_ptr<bool> alive = alive_;
    // The event names only the consent type, so the status is read again here. An empty consent
    // list counts as Unknown, which makes ProcessConsentStatus wait.
    consentSubscription_ = consentService_->AddConsentChanged([this, alive](Privacy::ConsentType type) {
        if (!alive.lock() || type != Privacy::ConsentType::AdvertisingIdentifier || !consentService_) return;
        const auto now = consentService_->GetConsents(Privacy::ConsentType::AdvertisingIdentifier);
        ProcessConsentStatus(now.empty() ? Privacy::ConsentStatus::Unknown : now.front().Status());
    });
    ProcessConsentStatus(status);
}

// Clearing configNode_ is what stops later work: QueryServiceForAds returns without it, and
// ProcessQueueResponse drops a reply that arrives afterwards. The next Initialize reads the node
// again.
void CrossPromoWaterfallSource::Deinitialize() {
    GetAdController = nullptr;
    configNode_.reset();
}

engine::Task<std::shared_ptr<IAdSignature>> CrossPromoWaterfallSource::GetSkAdNetworkSignatureAsync(
    const std::string&, AdUnit, uint16_t) {
    return engine::Task<std::shared_ptr<IAdSignature>>::FromResult(std::make_shared<SignResponse>());
}

std::string SignResponse::ToString() const {
    return engine::Json{{"promotedAppId", promotedAppId},
                        {"sourceAppId", sourceAppId},
                        {"nonce", nonce},
                        {"signature", signature},
                        {"campaignId", campaignId},
                        {"timestamp", timestamp},
                        {"adNetworkSourceIdentifier", adNetworkSourceIdentifier}}
        .dump();
}

// Works before Initialize and after Deinitialize too, by reading the configuration for this one
// call.
std::string CrossPromoWaterfallSource::ServiceUrl() const {
    return (configNode_ ? configNode_ : ReadNode())->ServiceUrl();
}

// Call this after Initialize, which creates the more-games source; earlier calls have no effect. A
// repeated Initialize builds a new source, so the controller must then be attached again.
void CrossPromoWaterfallSource::AttachMoreGamesController(IMoreGamesController* controller) {
    if (moreGamesWaterfallSource_) moreGamesWaterfallSource_->AttachController(controller);
}

// Decides whether and how ads are requested for a consent status. Repeats of the same status are
// dropped so that one change does not cause several queries; the first call after Initialize is
// exempt.
void CrossPromoWaterfallSource::ProcessConsentStatus(Privacy::ConsentStatus status) {
    if (status == lastConsentStatus && !isFirstConsentCallback) {
        Log::InfoFormat("{0} consent status not actually changed", P);
        return;
    }
    isFirstConsentCallback = false;
    lastConsentStatus = status;
    Log::InfoFormat("{0} Processing consent status change, new status is {1}.", P, Privacy::ToString(status));
    switch (status) {
        case Privacy::ConsentStatus::Unavailable:
            Log::WarningFormat(
                "{0} Advertising identifier consent is unavailable. Ads will be initialized without advertising "
                "identifier.",
                P);
            // Must be set before the query starts, because GetQuery copies idfa_ at that moment.
            // This also wipes an identifier left from an earlier grant.
            idfa_ = kZeroAdvertisingId;
            QueryServiceForAds();
            return;
        case Privacy::ConsentStatus::Granted:
            StartIdfaFetch();
            return;
        // Nothing is queried here. The consent subscription made in Initialize calls back once the
        // user has decided, and that call continues the work.
        case Privacy::ConsentStatus::Unknown:
            Log::InfoFormat("{0} Ads will not be initialized yet. Waiting for advertising identifier consent resolution...",
                            P);
            return;
        // Any other status, such as a refusal, still gets ads, but with the zero identifier.
        default:
            idfa_ = kZeroAdvertisingId;
            QueryServiceForAds();
            return;
    }
}

void CrossPromoWaterfallSource::StartIdfaFetch() {
    (void)GetIdfaAndRequestAds(alive_, this);
}

// Takes the alive flag by value and the source as a plain pointer, because the source may be
// destroyed during the wait. Exceptions are caught here since StartIdfaFetch discards the task and
// nobody else would see them.
engine::Task<void> CrossPromoWaterfallSource::GetIdfaAndRequestAds(std::shared_ptr<bool> alive,
                                                                  CrossPromoWaterfallSource* self) {
    try {
        const auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>();
        if (!service) {
            Log::Warning(std::string(P) +
                         " Advertisements service is not available in the project, and the advertising identifier "
                         "can't be fetched");
            self->idfa_ = kZeroAdvertisingId;
        } else {
            const AdvertisingId::AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
            // Must stay ahead of any use of self after the wait. The consent status is then read
            // from the live object, so consent withdrawn while the identifier was being fetched
            // leads to the zero identifier.
            if (!*alive) co_return;
            // The identifier is sent only while its consent is granted.
            const bool granted = self->lastConsentStatus == Privacy::ConsentStatus::Granted;
            if (!info.IsSupported) {
                Log::InfoFormat("{0} This platform does not support advertising identifier.", P);
                self->idfa_ = kZeroAdvertisingId;
            } else if (!info.ErrorMessage.empty()) {
                Log::ErrorFormat("{0} There was an error fetching advertising identifier {1}.", P, info.ErrorMessage);
                self->idfa_ = kZeroAdvertisingId;
            } else {
                // Both conditions are needed for a real identifier: consent Granted with an empty
                // Id gives zero, and so does a filled Id without the grant.
                self->idfa_ = granted && !info.Id.empty() ? info.Id : kZeroAdvertisingId;
            }
        }
        if (!*alive) co_return;
        self->QueryServiceForAds();
    } catch (const std::exception& e) {
        Log::ErrorFormat("{0} Error fetching Advertising Identifier. {1}.", P, e.what());
    }
}

void CrossPromoWaterfallSource::QueryServiceForAds() {
    Log::InfoFormat("{0} Querying service for ads ", P);
    if (appId_.empty()) {
        Log::WarningFormat("{0} App Id is not set . Won't query service for ads.", P);
        return;
    }
    // Null after Deinitialize, so a consent change that arrives then requests nothing.
    if (!configNode_) return;
    if (configNode_->queryForEmbeddedSquare || configNode_->queryForInterstitials || configNode_->queryForRewarded ||
        configNode_->queryForInteractiveIcons)
        (void)QueryForAdUnitsQueue(alive_, this, GetQuery());
    // More games has its own request and its own source, independent of the queue reply handled in
    // this class.
    if (configNode_->queryForMoreGames && moreGamesWaterfallSource_)
        moreGamesWaterfallSource_->QueryForMoreGames(appId_, idfa_, idfv_);
}

// Builds a snapshot of the request before the coroutine starts. It is passed on by value, so later
// changes to the source do not alter a request already under way.
CrossPromoWaterfallQuery CrossPromoWaterfallSource::GetQuery() const {
    CrossPromoWaterfallQuery query;
    query.productId = appId_;
    // The field is never left blank: an empty idfa_ is sent as the zero identifier.
    query.idfa = idfa_.empty() ? kZeroAdvertisingId : idfa_;
    query.userCountry = SystemLocaleProvider::RegionInfo().Name;
    query.userRegion = query.userCountry;
    query.resolution = {engine::Screen::width(), engine::Screen::height()};
    const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
    query.osType = platform;
    query.osVersion = engine::SystemInfo::operatingSystem();
    query.supportedClickTargets = CrossPromoWaterfallSourceUtils::GetSupportedClickTargets();
    if (configNode_) query.adUnits = configNode_->GetSupportedAdUnits();
    query.deviceModel = engine::SystemInfo::deviceModel();
    return query;
}

engine::Task<void> CrossPromoWaterfallSource::QueryForAdUnitsQueue(std::shared_ptr<bool> alive,
                                                                  CrossPromoWaterfallSource* self,
                                                                  CrossPromoWaterfallQuery query) {
    try {
        auto& cached = cachedWaterfallsResponse();
        // A reply already held is processed again without a request, even if the identifier has
        // changed since. An empty string, left by a failed or blank reply, does not count, so the
        // server is asked again.
        if (cached && !cached->empty()) {
            self->ProcessQueueResponse(*cached);
            co_return;
        }
        const std::string serverUrl = self->configNode_ ? self->configNode_->ServiceUrl()
                                                        : CrossPromoWaterfallSourceConfigNode::ProductionServerUrl;
        // Lives in the coroutine's frame and therefore lasts until the awaited request has
        // finished.
        NetworkHandler handler;
        const NetworkHandler::Reply reply =
            co_await handler.SendJsonPostAsync(serverUrl, CrossPromoWaterfallSourceConfigNode::QueueApiRoute, query, P);
        // Stored before the alive check because the cache is static: a reply that arrives after
        // its source was destroyed can still serve the next one. A failed request is stored as an
        // empty string.
        cachedWaterfallsResponse() = reply.value_or(std::string());
        if (!*alive) co_return;
        if (reply && !reply->empty()) self->ProcessQueueResponse(*reply);
    } catch (const std::exception& e) {
        Log::ErrorFormat("{0} Exception occured while querying for ads. Exception: {1}.", P, e.what());
    }
}

// Replaces lastResponse_, which ends the life of any queue pointer obtained from the previous
// reply. The queues are then handed out one ad unit at a time.
void CrossPromoWaterfallSource::ProcessQueueResponse(const std::string& text) {
    lastResponse_ = ParseWaterfallResponse(text, P);
    if (!lastResponse_) {
        Log::InfoFormat("{0} Queue response was successful, but the response body is null!", P);
        return;
    }
    // A differing application id is only logged; the reply is still used.
    if (lastResponse_->productId != appId_)
        Log::WarningFormat("{0} Queue response has a different app id than queried!. Queried: `{1}` Got: `{2}`", P, appId_,
                           lastResponse_->productId);
    // The source can be alive yet deinitialized, which the alive check in QueryForAdUnitsQueue
    // does not detect.
    if (!configNode_) {
        Log::WarningFormat(
            "{0} Service has been de-initialized before the response has arrived from the server, therefore it cannot "
            "be processed.",
            P);
        return;
    }
    const std::pair<AdUnit, bool> units[] = {
        {AdUnit::Banner, configNode_->queryForBanners},
        {AdUnit::EmbeddedSquare, configNode_->queryForEmbeddedSquare},
        {AdUnit::InteractiveIcon, configNode_->queryForInteractiveIcons},
        {AdUnit::Interstitial, configNode_->queryForInterstitials},
        {AdUnit::Rewarded, configNode_->queryForRewarded},
    };
    for (const auto& [unit, wanted] : units) {
        // A queue the server sends for a unit that is switched off is ignored.
        if (!wanted) continue;
        const CrossPromoQueue* queue = CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(*lastResponse_, unit);
        // A missing queue and an empty one are treated alike. The controller is not called in that
        // case, so it is not told to replace what it holds.
        if (queue && !queue->queue.empty()) {
            ProcessResponse(*queue, unit);
        } else {
            Log::WarningFormat("{0} No Fill. Response for {1} was successful, but the queue is empty.", P, ToString(unit));
        }
    }
}

void CrossPromoWaterfallSource::ProcessResponse(const CrossPromoQueue& queue, AdUnit unit) {
    Log::InfoFormat("{0} processing {1} response {2} count.", P, ToString(unit), queue.queue.size());
    // The lookup is null after Deinitialize, and it may also return null for a unit without a
    // controller; both end in the same error.
    IAdUnitController* controller = GetAdController ? GetAdController(unit) : nullptr;
    if (!controller) {
        Log::ErrorFormat("{0} Could not communicate with Ad Controller to set waterfalls data", P);
        return;
    }
    std::vector<WaterfallEntry> entries;
    for (const QueueItem& item : queue.queue) {
        // The try sits inside the loop so that one bad item does not cost the rest. With five
        // items, one throwing and one returning nothing, the controller receives three entries.
        try {
            if (auto entry = ConvertToWaterfallEntry(&item, unit)) entries.push_back(std::move(*entry));
        } catch (const std::exception& e) {
            Log::WarningFormat("{0} Malformed ad metadata. The ad will be skipped. Error: {1}", P, e.what());
        }
    }
    Log::InfoFormat("{0} {1} processing queue of items {2} found {3} waterfall items.", P, ToString(unit),
                    queue.queue.size(), entries.size());
    // Called even when every item was rejected, so the controller then gets an empty list, unlike
    // the no-fill case above.
    controller->SetWaterfallsData(entries);
}

namespace {

bool IsLandscape() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    return width != height && width > height;
}

// Matches the exact spelling and keeps the server's order, which the pairing in BuildContents
// depends on. The pointers refer into the given vector.
std::vector<const QueueAsset*> OfFormat(const std::vector<QueueAsset>& assets, const std::string& format) {
    std::vector<const QueueAsset*> chosen;
    for (const auto& asset : assets)
        if (asset.adUnitFormat == format) chosen.push_back(&asset);
    return chosen;
}

// The fallback is used only when the first format has no asset at all; the two are not mixed. One
// HD and three SD banners give just the HD one.
std::vector<const QueueAsset*> OfFormats(const std::vector<QueueAsset>& assets, const std::string& first,
                                         const std::string& fallback) {
    auto chosen = OfFormat(assets, first);
    return chosen.empty() ? OfFormat(assets, fallback) : chosen;
}

}  // namespace

// Chooses the assets that suit the unit and wraps each as a Content, whose first part is the page,
// if any, and whose second is the media. An empty result makes ConvertToWaterfallEntry skip the
// ad.
std::vector<Content> CrossPromoWaterfallSource::BuildContents(const QueueItem& item, AdUnit unit) {
    using Utils = CrossPromoWaterfallSourceUtils;
    std::vector<Content> contents;
    auto framed = [&](const std::vector<const QueueAsset*>& chosen) {
        // ProcessQueueResponse has already checked the node; this covers a conversion made without
        // Initialize, where the container address would otherwise be read through null.
        if (!configNode_) configNode_ = ReadNode();
        for (const QueueAsset* asset : chosen)
            contents.emplace_back(std::make_shared<Asset>(configNode_->BannerHtmlContainer()), Utils::CreateFromQueueModel(*asset));
    };
    auto paired = [&](const char* html, const char* video) {
        // The orientation is taken when the reply is processed, not when the ad is shown. A square
        // screen counts as portrait.
        const bool landscape = IsLandscape();
        auto pick = [&](const std::string& format) {
            std::vector<const QueueAsset*> chosen;
            // In landscape a name such as "videoRewardedFormatLandscape" is tried first, then the
            // plain one. Page and video each fall back on their own, and portrait never looks at
            // the landscape names.
            if (landscape) chosen = OfFormat(item.assets, format + "Landscape");
            if (chosen.empty()) chosen = OfFormat(item.assets, format);
            return chosen;
        };
        const auto htmls = pick(html);
        const auto videos = pick(video);
        // Pages and videos are matched by position, so the shorter list sets the count: three
        // pages and two videos give two contents, and the third page is dropped.
        for (std::size_t i = 0; i < std::min(htmls.size(), videos.size()); ++i)
            contents.emplace_back(Utils::CreateFromQueueModel(*htmls[i]), Utils::CreateFromQueueModel(*videos[i]));
    };
    switch (unit) {
        case AdUnit::EmbeddedSquare:
            // This format has no page, so the first part is null and the asset stands alone.
            for (const QueueAsset* asset : OfFormat(item.assets, "hdEmbeddedFormat"))
                contents.emplace_back(nullptr, Utils::CreateFromQueueModel(*asset));
            break;
        case AdUnit::Banner:
            framed(OfFormats(item.assets, "hdBannerFormat", "sdBannerFormat"));
            break;
        case AdUnit::InteractiveIcon:
            framed(OfFormats(item.assets, "bigInteractiveIconsFormat", "smallInteractiveIconsFormat"));
            break;
        case AdUnit::Interstitial:
            paired("htmlInterstitialFormat", "videoInterstitialFormat");
            break;
        case AdUnit::Rewarded:
            paired("htmlRewardedFormat", "videoRewardedFormat");
            break;
        default:
            break;
    }
    return contents;
}

// Returns nothing, after logging the reason, when the item cannot be shown or opened. Exceptions
// from the helpers are left to ProcessResponse, which skips the item.
std::optional<WaterfallEntry> CrossPromoWaterfallSource::ConvertToWaterfallEntry(const QueueItem* item, AdUnit unit) {
    if (!item) {
        Log::WarningFormat("{0} Malformed ad during processing. Queue returned missing element.", P);
        return std::nullopt;
    }
    WaterfallEntry entry;
    entry.targetPlacement = "default";
    entry.displayName = item->productName;
    if (item->assets.empty()) {
        Log::WarningFormat(
            "{0} Malformed ad during processing id: {1}. The ad does not contain assets, therefore it cannot be "
            "displayed and will be skipped.",
            P, item->productId);
        return std::nullopt;
    }
    entry.contents = BuildContents(*item, unit);
    if (entry.contents.empty()) {
        Log::WarningFormat("{0} The entry does not have video content! The entry will be skipped. ProductName: {1}. "
                           "ProductId: {2} ",
                           P, item->productName, item->productId);
        return std::nullopt;
    }
    // A single invalid content rejects the whole entry, not just that content.
    for (const Content& content : entry.contents) {
        if (!content.IsValid()) {
            Log::WarningFormat(
                "{0} The entry has malformed data. The entry will be skipped. ProductName: {1}. ProductId: {2}", P,
                item->productName, item->productId);
            return std::nullopt;
        }
    }
    const CrossPromoClickTarget& targets = item->clickTargets;
    // The App Store and web targets are optional: a missing one leaves an empty string and does
    // not reject the ad.
    entry.appStoreProductPageId = targets.appStore ? targets.appStore->productPageId : std::string();
    entry.webUrl = targets.web ? targets.web->url : std::string();
    if (item->analytics) {
        std::vector<std::string> impressions, clicks;
        for (const auto& link : item->analytics->onImpression) impressions.push_back(link.uri);
        for (const auto& link : item->analytics->onClick) clicks.push_back(link.uri);
        entry.impressionUrls = std::move(impressions);
        entry.clickUrls = std::move(clicks);
    }
    const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
    const CrossPromoStoreTarget* target = nullptr;
    // Needs both the platform and its own target. Anything else, including "ios" or "amazon"
    // without an Amazon target, goes to the Google Play branch, and the ad is skipped if that
    // target is missing too. The vendor id is set together with the target because the store link
    // is built from both.
    if (platform == "amazon" && targets.amazonStore) {
        target = &*targets.amazonStore;
        entry.vendorBundleId = "com.amazon.venezia";
    } else if (platform == "samsung" && targets.samsungStore) {
        target = &*targets.samsungStore;
        entry.vendorBundleId = "com.sec.android.app.samsungapps";
    } else {
        entry.vendorBundleId = "com.android.vending";
        if (!targets.googlePlay) {
            Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped! ProductName: {1}. ProductId: {2}",
                             P, item->productName, item->productId);
            return std::nullopt;
        }
        if (platform != "android")
            Log::InfoFormat(
                "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to Google "
                "Play Store.",
                P, platform);
        target = &*targets.googlePlay;
    }
    // The target cannot be null here: each branch above either set it or returned.
    entry.useDefaultPage = target->useDefaultPage;
    entry.storeUrl = target->url;
    // An ad without its own source tag gets the default one.
    entry.utmSource = target->utmSource.empty() ? DefaultUtm : target->utmSource;
    entry.bundleId = target->bundleId;
    entry.internalId = entry.bundleId;
    entry.mediaType = "app";
    Log::Info([&] { return std::string(P) + " converted waterfall entry " + entry.displayName + "."; });
    return entry;
}

}  // namespace WaterfallSource
}  // namespace Velloran::CrossPromo
