// CrossPromoWaterfallSource: the supplier of the cross-promotion service's ads. Once the consent to
// use the advertising identifier is known it asks the cross-promotion server once for a queue of
// promoted apps per ad unit, turns every item into a WaterfallEntry and hands each unit's entries
// to that unit's controller. The reply text stays cached for the process. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/protocol/QueueProtocol.h"
#include "crosspromo/service/AdUnits.h"
#include "crosspromo/waterfall/MoreGamesWaterfallSource.h"
#include "framework/config/ConfigNode.h"
#include "framework/privacy/IConsentService.h"

namespace Velloran::CrossPromo::WaterfallSource {

enum class EmulatedStore : int { GooglePlay = 0, AmazonApps = 1, SamsungGalaxy = 2 };

class CrossPromoWaterfallSourceConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "CrossPromoWaterfallSourceConfigNode";
    static constexpr const char* ConfigNodeKey = ConfigKey;
    static constexpr const char* ProductionServerUrl = "https://crosspromo.velloran.games";
    static constexpr const char* QueueApiRoute = "/api/runtime/queue";
    static constexpr const char* MoreGamesApiRoute = "/api/runtime/MoreGamesQueue";
    static constexpr const char* SkAdNSignatureApiRoute = "api/get-skad-signature";
    static constexpr const char* WhitelistsApiRoute = "api/Whitelists/{productId}";

    bool useProductionServer = true;
    std::string customServerUrl;
    bool queryForBanners = true;
    bool queryForEmbeddedSquare = true;
    bool queryForInterstitials = true;
    bool queryForRewarded = true;
    bool queryForMoreGames = false;
    bool queryForInteractiveIcons = true;
    bool useDifferentAppIdInEditor = false;
    std::string applicationIdentifier;
    std::string editorIdfa = "11122233-0000-0000-0000-000000000000";
    std::string bannerHtmlContainer = "https://crosspromo-assets.velloran.games/templates/banner-container.html";
    bool emulateTargetStore = false;
    EmulatedStore emulatedTargetStore = EmulatedStore::GooglePlay;

    std::string Key() const override { return ConfigKey; }
    // The production server, or the custom one when asked for; a custom address that is empty or
    // not https falls back to production with a warning.
    std::string ServiceUrl() const;
    std::string MoreGamesServiceUrl() const { return ServiceUrl(); }
    // The deployment's cross-promotion server (the environment's CROSSPROMO_URL; "" when unset),
    // used when the custom server is left empty.
    static constexpr const char* ServerUrlVariable = "CROSSPROMO_URL";
    static std::string DeploymentServerUrl();
    // Whether a server is named: the production one, or an https custom or deployment one.
    bool HasServer() const;
    // The page that frames banner and icon pictures: the configured one, or when that is left
    // empty, the deployment server's "/templates/banner-container.html" (none without one).
    std::string BannerHtmlContainer() const;
    std::vector<std::string> GetSupportedAdUnits() const;
};

class CrossPromoWaterfallSourceUtils {
public:
    static std::string GetPlatformID();
    static std::vector<std::string> GetSupportedClickTargets();
    static std::string GetVendorBundleId();
    static std::string GetAdUnitTypeString(AdUnit unit);
    static const CrossPromoQueue* GetQueueForAdUnit(const CrossPromoWaterfallResponse& reply, AdUnit unit);
    static const QueueAsset* GetFromAssets(const std::vector<QueueAsset>& assets, const std::string& format);
    static std::shared_ptr<Asset> CreateFromQueueModel(const QueueAsset& asset);
};

struct SignResponse : IAdSignature {
    std::string promotedAppId, sourceAppId, nonce, signature;
    uint16_t campaignId = 0;
    int64_t timestamp = 0;
    std::string adNetworkSourceIdentifier;

    std::string Signature() const override { return signature; }
    std::string Nonce() const override { return nonce; }
    int64_t Timestamp() const override { return timestamp; }
    uint16_t CampaignId() const override { return campaignId; }
    std::string PromotedAppId() const override { return promotedAppId; }
    std::string PromotingAppId() const override { return sourceAppId; }
    // The record as JSON, keys being the field names.
    std::string ToString() const;
};

class CrossPromoWaterfallSource : public IWaterfallsSource, public IMoreGamesWaterfallSource {
public:
    static constexpr const char* LogPreamble = "[CPWaterfallSource]";
    static constexpr const char* DefaultUtm = "fernwick_crosspromo";

    CrossPromoWaterfallSource();
    ~CrossPromoWaterfallSource() override;

    void Initialize(AdControllerLookup getAdController) override;
    void Deinitialize() override;
    engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                            AdUnit adUnit,
                                                                            uint16_t fidelityType) override;
    void AttachMoreGamesController(IMoreGamesController* controller) override;
    // The server this source asks (its configuration's, or the production server).
    std::string ServiceUrl() const;

    CrossPromoWaterfallQuery GetQuery() const;
    void ProcessConsentStatus(Privacy::ConsentStatus status);
    void ProcessQueueResponse(const std::string& text);
    std::optional<WaterfallEntry> ConvertToWaterfallEntry(const QueueItem* item, AdUnit unit);

    // The configuration node in use (tests and the game host may give one before Initialize).
    void UseConfigNode(std::shared_ptr<CrossPromoWaterfallSourceConfigNode> node) { configNode_ = std::move(node); }
    const std::string& appId() const { return appId_; }
    const std::optional<CrossPromoWaterfallResponse>& lastResponse() const { return lastResponse_; }
    MoreGamesWaterfallSource* moreGamesWaterfallSource() const { return moreGamesWaterfallSource_.get(); }

    // The reply text kept for the process (none until the first reply).
    static std::optional<std::string>& cachedWaterfallsResponse();

private:
    void QueryServiceForAds();
    void StartIdfaFetch();
    static engine::Task<void> GetIdfaAndRequestAds(std::shared_ptr<bool> alive, CrossPromoWaterfallSource* self);
    static engine::Task<void> QueryForAdUnitsQueue(std::shared_ptr<bool> alive, CrossPromoWaterfallSource* self,
                                                   CrossPromoWaterfallQuery query);
    void ProcessResponse(const CrossPromoQueue& queue, AdUnit unit);
    std::vector<Content> BuildContents(const QueueItem& item, AdUnit unit);

    AdControllerLookup GetAdController;
    std::shared_ptr<CrossPromoWaterfallSourceConfigNode> configNode_;
    std::string idfa_ = kZeroAdvertisingId;
    std::string idfv_;
    std::string appId_;
    Privacy::ConsentStatus lastConsentStatus = Privacy::ConsentStatus::Unknown;
    bool isFirstConsentCallback = true;
    std::optional<CrossPromoWaterfallResponse> lastResponse_;
    std::unique_ptr<MoreGamesWaterfallSource> moreGamesWaterfallSource_;
    std::shared_ptr<Privacy::IConsentService> consentService_;
    HandlerId consentSubscription_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velloran::CrossPromo::WaterfallSource
