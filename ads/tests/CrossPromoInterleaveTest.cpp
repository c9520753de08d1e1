// The interstitial mechanism's interleave of cross-promotion interstitials with the network's:
// every N-th show, a cap on those turns, and the fallback when the network has nothing ready.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include <fstream>

#include "TempDir.h"
#include "framework/assets/AssetsService.h"
#include "ads/core/Lumkit.h"
#include "ads/mechanisms/InterstitialMechanism.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/CrossPromoSims.h"

using namespace Fernwick::Brisklite;
using namespace Velloran::CrossPromo;

namespace {

class NetworkInterstitials : public AdsProvider {
public:
#define QUIET_EVENT(Name, Kind)                    \
    Id Add##Name(Kind) override { return ++ids; } \
    void Remove##Name(Id) override {}
    QUIET_EVENT(InterstitialShowFailed, Handler)
    QUIET_EVENT(InterstitialClosed, Handler)
    QUIET_EVENT(InterstitialLoaded, Handler)
    QUIET_EVENT(InterstitialLoadFailed, Handler)
    QUIET_EVENT(InterstitialShown, TextHandler)
    QUIET_EVENT(InterstitialClicked, Handler)
    QUIET_EVENT(InterstitialLoadRequested, Handler)
    QUIET_EVENT(RewardedAvailable, Handler)
    QUIET_EVENT(RewardedUnavailable, Handler)
    QUIET_EVENT(RewardedShown, TextHandler)
    QUIET_EVENT(RewardedCompleted, Handler)
    QUIET_EVENT(RewardedShowFailed, TextHandler)
    QUIET_EVENT(RewardedCanceled, Handler)
    QUIET_EVENT(RewardedClicked, Handler)
    QUIET_EVENT(RewardedShowStarted, Handler)
    QUIET_EVENT(BannerDisplayed, Handler)
    QUIET_EVENT(BannerHidden, Handler)
    QUIET_EVENT(BannerLoadFailed, Handler)
    QUIET_EVENT(BannerClicked, TextHandler)
#undef QUIET_EVENT
    void Initialize(bool) override {}
    void SetConsent(bool) override {}
    void PrepareInterstitial() override {}
    bool IsInterstitialReady(const std::string&) override { return ready; }
    void ShowInterstitial(const std::string&) override { ++shows; }
    bool IsRewardedReady(const std::string&) override { return false; }
    bool IsRewardedShowing() override { return false; }
    void ShowVideoForCoin(const std::string&) override {}
    void ShowBanner() override {}
    void HideBanner() override {}

    bool ready = true;
    int shows = 0;
    Id ids = 0;
};

// Every download of an ad's files succeeds at once with a small file.
class ReadyAssets : public Velloran::CoreService, public Velloran::IAssetsService {
public:
    std::shared_ptr<Velloran::AssetFileDownloadRequest> DownloadTemporaryResource(const std::string& url, uint32_t,
                                                                                std::function<void(float)>,
                                                                                RequestCallback succeeded,
                                                                                RequestCallback) override {
        auto request = std::make_shared<Velloran::AssetFileDownloadRequest>();
        request->FileUrl = url;
        request->DestinationPath = (dir.path() / ("f" + std::to_string(count++))).string();
        std::ofstream(request->DestinationPath) << "x";
        succeeded(request);
        return request;
    }
    bool IsTemporaryResourceUpToDate(const std::string&, uint32_t) override { return false; }
    std::string GetCachedTemporaryResourcePath(const std::string&) override { return {}; }
    void DeleteTemporaryResource(const std::string&) override {}

    engine::testing::TempDir dir;
    int count = 0;
};

class CrossPromoInterleaveTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", adstests::FakeRemoteConfigService::TypeName});
        service_ = std::make_shared<CrossPromoService>();
        service_->UseConfigNode(std::make_shared<CrossPromoConfigNode>());
        service_->Downloads().UseAssetsService([this] { return assets_; });
        Lumkit::UseCrossPromoService(service_);
    }
    void TearDown() override {
        service_.reset();
        AdsTest::TearDown();
    }
    // Cross-promotion interstitials, downloaded and ready.
    void FillCrossPromo(int count) {
        std::vector<WaterfallEntry> entries;
        for (int i = 0; i < count; ++i) {
            WaterfallEntry entry;
            entry.targetPlacement = "default";
            entry.internalId = "com.velloran.interstitial" + std::to_string(i);
            entry.contents.emplace_back(std::make_shared<Asset>("https://a/h" + std::to_string(i) + ".html"),
                                        std::make_shared<Asset>("https://a/v" + std::to_string(i) + ".png"));
            entries.push_back(std::move(entry));
        }
        service_->GetAdUnitController(AdUnit::Interstitial)->SetWaterfallsData(entries);
    }
    InterstitialMechanism* Make(const Velloran::RemoteConfigMap& config) {
        auto* mechanism = engine::GameObject::Create("InterstitialMechanism")->AddComponent<InterstitialMechanism>();
        mechanism->Initialize();
        adstests::FakeRemoteConfigService::Running()->Load(config);
        mechanism->AttachProvider(&network_);
        return mechanism;
    }
    static size_t CrossPromoShows() {
        return engine::sim::WebViewSim::Get().CallsOf(engine::sim::WebViewSim::InterstitialClass).size();
    }
    std::shared_ptr<CrossPromoService> service_;
    std::shared_ptr<ReadyAssets> assets_ = std::make_shared<ReadyAssets>();
    NetworkInterstitials network_;
};

TEST_F(CrossPromoInterleaveTest, EveryThirdShowIsACrossPromotionOneWhileTheNetworkIsReady) {
    FillCrossPromo(2);
    InterstitialMechanism* mechanism = Make({{"ZoviInterstitialInterval", "3"}});
    ASSERT_TRUE(mechanism->HoldsCrossPromoAd());
    std::string order;
    for (int i = 0; i < 4; ++i) {
        const int network = network_.shows;
        const size_t crossPromo = CrossPromoShows();
        mechanism->ShowInterstitial("Level");
        order += network_.shows > network ? "N" : CrossPromoShows() > crossPromo ? "C" : "-";
    }
    EXPECT_EQ(order, "NNCN");
}

TEST_F(CrossPromoInterleaveTest, TheCapEndsTheCrossPromotionTurnsAndFallbacks) {
    FillCrossPromo(2);
    InterstitialMechanism* mechanism = Make({{"ZoviInterstitialInterval", "1"}, {"ZoviInterstitialMaxNumber", "1"}});
    std::string order;
    auto show = [&] {
        const int network = network_.shows;
        const size_t crossPromo = CrossPromoShows();
        mechanism->ShowInterstitial("Level");
        order += network_.shows > network ? "N" : CrossPromoShows() > crossPromo ? "C" : "-";
    };
    show();
    show();
    network_.ready = false;
    show();  // a fallback is held to the cap too
    EXPECT_EQ(order, "CN-");
}

TEST_F(CrossPromoInterleaveTest, WithoutANetworkAdTheCrossPromotionOneIsTheFallbackAndANegativeIntervalHasNone) {
    FillCrossPromo(1);
    network_.ready = false;
    InterstitialMechanism* mechanism = Make({});
    EXPECT_TRUE(mechanism->IsReady("Level"));
    const size_t before = CrossPromoShows();
    mechanism->ShowInterstitial("Level");
    EXPECT_GT(CrossPromoShows(), before);

    TearDown();
    SetUp();
    FillCrossPromo(1);
    network_.ready = false;
    mechanism = Make({{"ZoviInterstitialInterval", "-1"}});
    int failed = 0;
    mechanism->Failed.Add([&] { ++failed; });
    EXPECT_FALSE(mechanism->HoldsCrossPromoAd());
    EXPECT_FALSE(mechanism->IsReady("Level"));
    mechanism->ShowInterstitial("Level");
    EXPECT_EQ(failed, 0);
    StepFrames(1);
    EXPECT_EQ(failed, 1);
}

}  // namespace
