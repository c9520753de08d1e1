/*
 * Drives the cross-promotion service from a waterfall reply through its per-unit queues and file
 * downloads to the ads it hands out. The main fixture records download requests and completes them
 * only when a test says so, which lets a test look at the state before and after files arrive. A
 * derived fixture fetches real files from the fake server instead. Tests start the service first,
 * then finish or await downloads, and only then expect an ad. The rest check refused sources and
 * the reading of the service's config.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CrossPromoFixture.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/platform/Application.h"
#include "framework/config/ConfigTools.h"

namespace Velloran::CrossPromo::testing {

namespace {

using engine::LogType;

// A filter that counts just the listed bundle ids as installed. An empty list lets every ad
// through, and CanShowAd gives the same answer as the installation check.
class InstalledApps : public IAdFilter {
public:
    std::vector<std::string> installed;
    void Initialize() override {}
    void Deinitialize() override {}
    bool CanShowAd(const AdFilterArgs& args) override { return IsTargetAppNotInstalled(args); }
    std::string GetIosSchema(const AdFilterArgs&) override { return {}; }
    bool IsTargetAppNotInstalled(const AdFilterArgs& args) override {
        return std::find(installed.begin(), installed.end(), args.bundleId) == installed.end();
    }
};

class CrossPromoServiceTest : public CrossPromoTest {
protected:
    // The base runs first because the fake server is used right after it. The config node and the
    // assets provider are handed over before any test calls Initialize, so the service never
    // starts with its defaults.
    void SetUp() override {
        CrossPromoTest::SetUp();
        FakeServerWaterfallSource::AskServer(*node_, *server_);
        service_.UseConfigNode(node_);
        service_.Downloads().UseAssetsService([this] { return assets_; });
    }
    // The service stops first, while the fake source and the server it was using are still in
    // place.
    void TearDown() override {
        service_.Deinitialize();
        FakeServerWaterfallSource::Forget();
        CrossPromoTest::TearDown();
    }
    // Waits until the rewarded controller has become available, which is not the same as having an
    // ad: no file has been finished at this point, so IsAdAvailable can still be false.
    void Start() {
        service_.Initialize();
        ASSERT_TRUE(DriveUntil([&] { return service_.GetAdUnitController(AdUnit::Rewarded)->IsAvailable(); }));
    }
    void FinishDownloads() {
        // Completes only requests not completed by an earlier call. The size is read on each pass,
        // so a request made in response to a finished one is completed in the same call.
        for (std::size_t i = finished_; i < assets_->calls.size(); ++i) assets_->Finish(i, 16);
        finished_ = assets_->calls.size();
    }
    // Needs a non-null ad that is a CrossPromoAd, because the cast's result is used without a
    // check.
    static DisplayedAdInfo InfoOf(const std::shared_ptr<IAd>& ad) {
        return std::dynamic_pointer_cast<CrossPromoAd>(ad)->currentlyDisplayedAdInfo();
    }

    std::shared_ptr<CrossPromoConfigNode> node_ = std::make_shared<CrossPromoConfigNode>();
    std::shared_ptr<RecordingAssets> assets_ = std::make_shared<RecordingAssets>();
    // Index of the first recorded request that FinishDownloads has not completed yet.
    std::size_t finished_ = 0;
    CrossPromoService service_;
};

TEST_F(CrossPromoServiceTest, QueuesServeDownloadedAdsInWaterfallOrder) {
    Start();
    EXPECT_EQ(Logged(LogType::Log, "[CP] INITIALIZED!"), 1u);
    // The waterfall is known but its files are not here, so both the availability check and GetAd
    // must refuse.
    EXPECT_FALSE(service_.IsAdAvailable(AdUnit::Rewarded));
    EXPECT_EQ(service_.GetAd(AdUnit::Rewarded), nullptr);

    FinishDownloads();
    ASSERT_TRUE(service_.IsAdAvailable(AdUnit::Rewarded));
    auto first = service_.GetAd(AdUnit::Rewarded);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InfoOf(first).promotedAppId, "com.velloran.rewarded0");
    // Asking again gives the same ad: fetching does not move the queue, an impression does.
    EXPECT_EQ(InfoOf(service_.GetAd(AdUnit::Rewarded)).promotedAppId, "com.velloran.rewarded0");
    // Another placement is served from the default queue but keeps its own name.
    EXPECT_EQ(InfoOf(service_.GetAd(AdUnit::Rewarded, "shop")).placementIdentifier, "shop");

    first->Impress();
    // The next ad's files are asked for only now; until they arrive the queue wraps to the first.
    EXPECT_EQ(InfoOf(service_.GetAd(AdUnit::Rewarded)).promotedAppId, "com.velloran.rewarded0");
    // Completes the files requested after the impression, which lets the queue move on from
    // rewarded0 to rewarded1.
    FinishDownloads();
    EXPECT_EQ(InfoOf(service_.GetAd(AdUnit::Rewarded)).promotedAppId, "com.velloran.rewarded1");
}

TEST_F(CrossPromoServiceTest, AnInstalledTargetIsNeverServedNorDownloaded) {
    auto filter = std::make_shared<InstalledApps>();
    filter->installed = {"com.velloran.interstitial0", "com.velloran.interstitial1"};
    // Set before the start so that the filter already applies when the first downloads are chosen.
    // The two listed ids cover the whole interstitial queue, leaving nothing to fall back to.
    service_.SetAdFilter(filter);
    Start();
    FinishDownloads();
    // The unit's name is part of the fake files' addresses, so its absence from each request shows
    // that no interstitial file was asked for.
    for (const auto& call : assets_->calls) EXPECT_EQ(call->FileUrl.find("interstitial"), std::string::npos);
    EXPECT_FALSE(service_.IsAdAvailable(AdUnit::Interstitial));
    EXPECT_EQ(service_.GetAd(AdUnit::Interstitial), nullptr);
    // Rewarded ads stay available, which shows that the filter blocks by target and does not shut
    // the service down.
    EXPECT_TRUE(service_.IsAdAvailable(AdUnit::Rewarded));
}

TEST_F(CrossPromoServiceTest, AvailabilityAndGetAdAgreeWhenThePageAddressIsMissing) {
    Start();
    WaterfallEntry entry;
    entry.targetPlacement = "default";
    entry.internalId = "com.velloran.novideo";
    // The page is null and only the video is given. With the video finished, the page is the only
    // thing that can keep the interstitial back.
    entry.contents.emplace_back(nullptr, std::make_shared<Asset>(server_->Url("/assets/video.mp4")));
    auto* interstitial = service_.GetAdUnitController(AdUnit::Interstitial);
    interstitial->SetWaterfallsData({entry});
    FinishDownloads();
    EXPECT_FALSE(service_.IsAdAvailable(AdUnit::Interstitial));
    EXPECT_EQ(service_.GetAd(AdUnit::Interstitial), nullptr);
    // The embedded square needs no page.
    service_.GetAdUnitController(AdUnit::EmbeddedSquare)->SetWaterfallsData({entry});
    // No download is finished after this queue is set, so the square has to become ready from the
    // video completed above.
    EXPECT_TRUE(service_.IsAdAvailable(AdUnit::EmbeddedSquare));
    EXPECT_NE(service_.GetAd(AdUnit::EmbeddedSquare), nullptr);
}

TEST_F(CrossPromoServiceTest, BannersDropMp4Videos) {
    Start();
    // The video address doubles as the internal id, so the entries left in the queue can be told
    // apart.
    auto entryWith = [](const std::string& video) {
        WaterfallEntry entry;
        entry.targetPlacement = "default";
        entry.internalId = video;
        entry.contents.emplace_back(std::make_shared<Asset>("https://a/h.html"), std::make_shared<Asset>(video));
        return entry;
    };
    auto* banner = dynamic_cast<AdUnitControllerBase*>(service_.GetAdUnitController(AdUnit::Banner));
    banner->SetWaterfallsData({entryWith("https://a/v.mp4?x=1"), entryWith("https://a/v.MP4"), entryWith("https://a/i.png")});
    const AdQueue* queue = banner->QueueFor("default");
    ASSERT_NE(queue, nullptr);
    // The first entry goes because its path ends in .mp4, with the query "?x=1" ignored. The match
    // is case-sensitive, so v.MP4 stays together with the picture, which makes two.
    ASSERT_EQ(queue->queue.size(), 2u);
    EXPECT_EQ(queue->queue[0]->internalIdentifier, "https://a/v.MP4");
}

// Covers an empty name, a name no type has, and an existing type that is not a waterfall source.
// Each must end in an error line and a service that answers calmly that it has no ad.
TEST_F(CrossPromoServiceTest, AWrongOrMissingSourceLeavesTheServiceUninitialised) {
    struct Case {
        std::string source, message;
    } cases[] = {
        {"", "The waterfall source is not set!"},
        {"Velloran.CrossPromo.NoSuchSource", "The waterfall source instance type is not assignable to IWaterfallsSource!"},
        {"Velloran.CrossPromo.CrossPromoConfigNode", "is not assignable"},
    };
    for (const auto& c : cases) {
        CrossPromoService service;
        auto node = std::make_shared<CrossPromoConfigNode>();
        node->waterfallsSource = c.source;
        service.UseConfigNode(node);
        service.Initialize();
        EXPECT_FALSE(service.IsInitialized()) << c.source;
        // The log is shared by all rounds, hence at least one match and not an exact count.
        EXPECT_GE(Logged(LogType::Error, c.message), 1u) << c.source;
        EXPECT_FALSE(service.IsAdAvailable(AdUnit::Rewarded));
    }
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 0);
    // A unit outside the enum throws; it does not come back as a null controller.
    EXPECT_THROW(service_.GetAdUnitController(static_cast<AdUnit>(9)), std::out_of_range);
}

// The service fetching its ads' files from the fake server through the framework's assets service.
class CrossPromoServiceDownloadTest : public CrossPromoServiceTest {
protected:
    void SetUp() override {
        CrossPromoServiceTest::SetUp();
        // Replaces the recorder that the base fixture installed, so this must come after the base
        // SetUp.
        files_ = std::make_unique<FakeServerAssets>();
        files_->Serve(service_);
    }
    void TearDown() override {
        files_.reset();
        CrossPromoServiceTest::TearDown();
    }
    // The first ad of the unit's default queue.
    AdData& FirstAd(AdUnit unit) {
        auto* controller = dynamic_cast<AdUnitControllerBase*>(service_.GetAdUnitController(unit));
        // Call this only after Start: the queue pointer is used unchecked, and at(0) throws when
        // the queue is empty.
        return *controller->QueueFor("default")->queue.at(0);
    }
    std::unique_ptr<FakeServerAssets> files_;
};

TEST_F(CrossPromoServiceDownloadTest, AdsBecomeReadyWithTheServersFilesAndAMissingFileLeavesItsAdOut) {
    server_->SetPictureFile("banner", 0, "gone.png");  // the first banner's picture is not on the server
    Start();
    // A failed download also stops being active, so this wait ends even though one picture can
    // never arrive.
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return service_.Downloads().ActiveDownloads() == 0; }));

    // A cached file is named by the checksum of its remote address plus an extension, so the local
    // name can be worked out from the address alone.
    const auto cachedAs = [](const std::string& remote, const std::string& local, const char* extension) {
        const std::filesystem::path path(local);
        EXPECT_EQ(path.filename().string(), ConfigTools::GetChecksum(remote) + extension) << remote;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << remote;
    };
    struct Case {
        AdUnit unit;
        const char* content;  // extension of the creative's file
        bool page;  // a page that frames the creative
    } cases[] = {
        {AdUnit::Rewarded, ".mp4", true},
        {AdUnit::Interstitial, ".mp4", true},
        {AdUnit::EmbeddedSquare, ".mp4", false},
        {AdUnit::InteractiveIcon, ".png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_TRUE(service_.IsAdAvailable(c.unit));
        const AdData& ad = FirstAd(c.unit);
        cachedAs(ad.remoteContentAssetUrl(), ad.localContentAssetUrl(), c.content);
        if (c.page) cachedAs(ad.remoteHostAssetUrl(), ad.localHostAssetUrl(), ".html");
    }
    EXPECT_EQ(InfoOf(service_.GetAd(AdUnit::Rewarded)).promotedAppId, "com.velloran.rewarded0");

    EXPECT_FALSE(FirstAd(AdUnit::Banner).ContentAssetReady());
    // Banners load one ad in advance by default. The first banner's failure therefore leaves no
    // other banner with files, although the queue holds more.
    EXPECT_FALSE(service_.IsAdAvailable(AdUnit::Banner));
    EXPECT_EQ(service_.GetAd(AdUnit::Banner), nullptr);
    // Exactly one error line, which names the full address including its query.
    EXPECT_EQ(Logged(LogType::Error, "[CP] Could not download asset " + server_->Url("/assets/gone.png?i=banner0") +
                                         " with error HTTP 404 status code 404"),
              1u);
}

TEST(CrossPromoConfig, ReadsEachUnitsConfigurationAndTheEditorBehaviour) {
    CrossPromoConfigNode node;
    const engine::TypeInfo* type = engine::TypeRegistry::Find<CrossPromoConfigNode>();
    ASSERT_NE(type, nullptr);
    // Reads into a node that already holds its defaults, so whatever the JSON leaves out must
    // survive.
    engine::TypeRegistry::FromJson(*type, &node, engine::Json::parse(R"({
        "bannerConfiguration": {"defaultPlacementIdentifier": "top"},
        "rewardedConfiguration": {"adsDownloadedInAdvance": 3},
        "embeddedSquareConfiguration": {"behaviourOnClick": 2},
        "editorEventBehaviour": 2})"));
    EXPECT_EQ(node.bannerConfiguration.defaultPlacementIdentifier, "top");
    // The banner object was given with another field only. The default of 1 staying in place shows
    // that nested objects are filled field by field, not replaced.
    EXPECT_EQ(node.bannerConfiguration.adsDownloadedInAdvance, 1);
    EXPECT_EQ(node.rewardedConfiguration.adsDownloadedInAdvance, 3);
    EXPECT_EQ(node.interactiveIconsConfiguration.defaultPlacementIdentifier, "default");
    // The square's own default is 2, unlike the banner's 1, and setting its click behaviour must
    // not disturb it.
    EXPECT_EQ(node.embeddedSquareConfiguration.adsDownloadedInAdvance, 2);
    EXPECT_EQ(node.embeddedSquareConfiguration.behaviourOnClick, EmbeddedSquareBehaviourOnClick::Hide);
    EXPECT_EQ(node.editorEventBehaviour, EditorEventBehaviour::DoNotSendEvents);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
