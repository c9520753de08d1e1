/*
 * Checks how waterfall sources turn consent, configuration and server replies into per-unit ad
 * entries and more-games records. A source builds a query, sends it to the fake server, converts
 * the reply and passes the result to controllers, which are recorders here. Replies are cached in
 * static state shared by all sources of a type, so fixtures clear it around each test. The last
 * fixture runs the source beside the real core and consent service to see which advertising
 * identifier leaves the device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "CrossPromoFixture.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/utility/Json.h"
#include "sims/PrivacySims.h"

namespace Velloran::CrossPromo::testing {
namespace {

using namespace WaterfallSource;
using Privacy::ConsentStatus;
using engine::LogType;

// Stores each delivery as its own list, so a unit that was never called can be told apart from one
// that was called with no entries.
class RecordingController : public IAdUnitController {
public:
    bool IsAvailable() const override { return !calls.empty(); }
    void Initialize() override {}
    void Deinitialize() override {}
    std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override { calls.push_back(entries); }
    bool IsAdAvailableForPlacement(const std::string&) override { return false; }
    void AdvanceQueue(const std::string&) override {}
    std::vector<std::vector<WaterfallEntry>> calls;
};

class CrossPromoWaterfallSourceTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        // The cached reply is static and outlives its source. Left in place, it would answer the
        // next test's query and no request would reach the server.
        CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
        // Portrait by default: the resolution is sent in the query, and the orientation decides
        // which videos are chosen.
        engine::Screen::SetResolution(1080, 1920);
        // Both settings are needed, since the custom address counts only while the production
        // server is switched off.
        node_->useProductionServer = false;
        node_->customServerUrl = server_->BaseUrl();
    }
    void TearDown() override {
        CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
        engine::Screen::Reset();
        CrossPromoTest::TearDown();
    }
    std::unique_ptr<CrossPromoWaterfallSource> MakeSource() {
        auto source = std::make_unique<CrossPromoWaterfallSource>();
        source->UseConfigNode(node_);
        return source;
    }
    AdControllerLookup Lookup() {
        // The unit's enum value is the index into the array. The pointers lead into the fixture,
        // so a source must not use them after the fixture is gone.
        return [this](AdUnit unit) -> IAdUnitController* { return &controllers_[static_cast<int>(unit)]; };
    }
    // Reads the first delivery only, and at(0) throws if the unit never received one.
    const std::vector<WaterfallEntry>& Entries(AdUnit unit) { return controllers_[static_cast<int>(unit)].calls.at(0); }

    std::shared_ptr<CrossPromoWaterfallSourceConfigNode> node_ = std::make_shared<CrossPromoWaterfallSourceConfigNode>();
    RecordingController controllers_[6];
};

TEST_F(CrossPromoWaterfallSourceTest, WithoutConsentServicesItQueriesOnceWithTheZeroIdAndFillsEveryUnit) {
    auto source = MakeSource();
    source->Initialize(Lookup());
    ASSERT_TRUE(DriveUntil([&] { return source->lastResponse().has_value(); }));
    EXPECT_EQ(Logged(LogType::Warning, "Consent Service implementation is not available in project."), 1u);
    // Asserted, not just expected, because the next line reads the first request.
    ASSERT_EQ(server_->CountOf("/api/runtime/queue"), 1);
    const auto query = Json::DeserializeFromString<CrossPromoWaterfallQuery>(server_->Requests()[0].body);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->productId, "com.velloran.glimmora");
    // With no consent service there is no permission to send a real identifier, so the all-zero
    // one goes out.
    EXPECT_EQ(query->idfa, kZeroAdvertisingId);
    // More games is absent from this list because it has a query and an endpoint of its own.
    EXPECT_EQ(query->adUnits, (std::vector<std::string>{"banner", "embedded", "rewarded", "interstitial", "interactiveIcons"}));
    EXPECT_EQ(query->supportedClickTargets, (std::vector<std::string>{"android", "web"}));
    EXPECT_EQ(query->resolution.width, 1080);

    for (AdUnit unit : {AdUnit::Banner, AdUnit::EmbeddedSquare, AdUnit::InteractiveIcon, AdUnit::Interstitial,
                        AdUnit::Rewarded})
        ASSERT_EQ(Entries(unit).size(), 2u) << ToString(unit);
    // The second entry is checked, so its values also show that the server's order is kept.
    const WaterfallEntry& rewarded = Entries(AdUnit::Rewarded)[1];
    EXPECT_EQ(rewarded.internalId, "com.velloran.rewarded1");
    EXPECT_EQ(rewarded.vendorBundleId, "com.android.vending");
    EXPECT_EQ(rewarded.utmSource, "fernwick_crosspromo");
    EXPECT_EQ(rewarded.mediaType, "app");
    EXPECT_EQ(rewarded.webUrl, "https://velloran.example/games/com.velloran.rewarded1");
    ASSERT_EQ(rewarded.contents.size(), 1u);
    EXPECT_EQ(rewarded.contents[0].HtmlAsset()->assetInfo->adUnitFormat, "htmlRewardedFormat");
    const WaterfallEntry& icon = Entries(AdUnit::InteractiveIcon)[0];
    // An icon's creative is a picture, so the page that frames it comes from the configured
    // container and not from the reply.
    EXPECT_EQ(icon.contents.at(0).HtmlAsset()->RemoteUri, node_->bannerHtmlContainer);
    // The array has a slot for more games, but the source does not deliver that unit through a
    // unit controller.
    EXPECT_TRUE(controllers_[static_cast<int>(AdUnit::MoreGames)].calls.empty());

    // A second source of the process answers from the cached reply.
    auto second = MakeSource();
    RecordingController other;
    second->Initialize([&](AdUnit) { return &other; });
    ASSERT_TRUE(DriveUntil([&] { return second->lastResponse().has_value(); }));
    // Still one request in total, although the second source has a complete response.
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 1);
}

// The source is never initialised, so the consent step can be driven by hand and the stages told
// apart by their log lines.
TEST_F(CrossPromoWaterfallSourceTest, ConsentStatusDecidesWhetherToQuery) {
    auto source = MakeSource();
    source->UseConfigNode(node_);
    source->ProcessConsentStatus(ConsentStatus::Unknown);
    EXPECT_EQ(Logged(LogType::Log, "Waiting for advertising identifier consent resolution..."), 1u);
    // Repeating a status is recognised and does nothing, which keeps one consent state from
    // starting two queries.
    source->ProcessConsentStatus(ConsentStatus::Unknown);
    EXPECT_EQ(Logged(LogType::Log, "[CPWaterfallSource] consent status not actually changed"), 1u);
    // Gives a wrongly scheduled request time to arrive before the count is taken.
    Advance(5);
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 0);
    // Denied queries with what is known; a source that was never started has no app id to ask for.
    source->ProcessConsentStatus(ConsentStatus::Denied);
    EXPECT_EQ(Logged(LogType::Warning, "[CPWaterfallSource] App Id is not set . Won't query service for ads."), 1u);
    source->ProcessConsentStatus(ConsentStatus::Unavailable);
    EXPECT_EQ(Logged(LogType::Warning, "Ads will be initialized without advertising identifier."), 1u);
    Advance(5);
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 0);
}

TEST_F(CrossPromoWaterfallSourceTest, OnlyBannersSendsNoRequestAndOtherRepliesAreProcessedWithAWarning) {
    // With these four off only banners remain, and banners alone do not cause a request.
    node_->queryForEmbeddedSquare = node_->queryForInterstitials = node_->queryForRewarded =
        node_->queryForInteractiveIcons = false;
    auto source = MakeSource();
    source->Initialize(Lookup());
    Advance(5);
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 0);

    node_->queryForRewarded = true;
    server_->SetQueueMode(QueueMode::OtherProductId);
    // A new source is needed because the query is made on Initialize. The first one delivered
    // nothing, so the recorders are still empty and Entries reads this reply.
    auto other = MakeSource();
    other->Initialize(Lookup());
    ASSERT_TRUE(DriveUntil([&] { return other->lastResponse().has_value(); }));
    // A reply for another app id only draws a warning; its entries are still delivered, as the
    // check below shows.
    EXPECT_EQ(Logged(LogType::Warning, "Queue response has a different app id than queried!. Queried: "
                                       "`com.velloran.glimmora` Got: `com.velloran.someothergame`"),
              1u);
    EXPECT_EQ(Entries(AdUnit::Rewarded).size(), 2u);
}

// Three ways to end up without ads. With no queue or an unreadable body the controller is not
// called at all. When items have no assets, each one is dropped and the controller receives an
// empty list.
TEST_F(CrossPromoWaterfallSourceTest, RepliesWithoutQueuesOrAssetsLeaveUnitsEmpty) {
    struct Case {
        QueueMode mode;
        std::string message;
        bool controllerCalled;
    } cases[] = {
        {QueueMode::NoQueues, "No Fill. Response for Rewarded was successful, but the queue is empty.", false},
        {QueueMode::ItemsWithoutAssets, "The ad does not contain assets, therefore it cannot be displayed", true},
        {QueueMode::BadJson, "Queue response was successful, but the response body is null!", false},
    };
    for (const auto& c : cases) {
        // Both the shared reply and the recorded calls are cleared, or a later round would see the
        // results of the one before.
        CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
        for (auto& controller : controllers_) controller.calls.clear();
        server_->SetQueueMode(c.mode);
        auto source = MakeSource();
        source->Initialize(Lookup());
        // Waits for the message because a bad body yields no response to wait for. The messages
        // differ in level, so the counts of both levels are added.
        ASSERT_TRUE(DriveUntil([&] { return Logged(LogType::Log, c.message) + Logged(LogType::Warning, c.message) > 0; }))
            << c.message;
        auto& rewarded = controllers_[static_cast<int>(AdUnit::Rewarded)].calls;
        EXPECT_EQ(!rewarded.empty(), c.controllerCalled) << c.message;
        if (!rewarded.empty()) {
            EXPECT_TRUE(rewarded[0].empty());
        }
    }
}

TEST_F(CrossPromoWaterfallSourceTest, ConversionPairsPagesWithVideosAndChoosesTheStoreTarget) {
    // Conversion works on a source that was never initialised, so no server is involved here.
    auto source = MakeSource();
    auto asset = [](const std::string& format, const std::string& url) { return QueueAsset{url, format, "", "", ""}; };
    QueueItem item;
    item.productName = "Other";
    item.productId = "com.velloran.other";
    // Two pages against one video per orientation, so one page is always left without a partner.
    item.assets = {asset("htmlInterstitialFormat", "https://a/h1"), asset("htmlInterstitialFormat", "https://a/h2"),
                   asset("videoInterstitialFormat", "https://a/v1"),
                   asset("videoInterstitialFormatLandscape", "https://a/vl")};
    item.clickTargets.googlePlay = CrossPromoStoreTarget{"https://play.google.com/x", true, "com.velloran.other", "utm"};

    auto portrait = source->ConvertToWaterfallEntry(&item, AdUnit::Interstitial);
    ASSERT_TRUE(portrait);
    // Pages and videos are paired in order: h1 goes with v1, and h2 has no video left, so it is
    // dropped. That leaves one content.
    ASSERT_EQ(portrait->contents.size(), 1u);
    EXPECT_EQ(portrait->contents[0].VideoAsset()->RemoteUri, "https://a/v1");
    EXPECT_EQ(portrait->utmSource, "utm");
    EXPECT_FALSE(portrait->clickUrls);

    // The orientation is looked up at each conversion, so the same source and item now yield the
    // landscape video vl with the same page h1.
    engine::Screen::SetResolution(1920, 1080);
    auto landscape = source->ConvertToWaterfallEntry(&item, AdUnit::Interstitial);
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->contents[0].HtmlAsset()->RemoteUri, "https://a/h1");
    EXPECT_EQ(landscape->contents[0].VideoAsset()->RemoteUri, "https://a/vl");

    // The square has its own formats, so the item's interstitial videos do not count for it.
    EXPECT_FALSE(source->ConvertToWaterfallEntry(&item, AdUnit::EmbeddedSquare));
    EXPECT_EQ(Logged(LogType::Warning, "The entry does not have video content!"), 1u);
    // Google Play was the only target the item had. Without it there is nowhere to send a click,
    // so the whole entry is rejected.
    item.clickTargets.googlePlay.reset();
    EXPECT_FALSE(source->ConvertToWaterfallEntry(&item, AdUnit::Interstitial));
    EXPECT_EQ(Logged(LogType::Error, "There is missing a click target. The entry will be skipped!"), 1u);
    // A null item is allowed and gives no entry.
    EXPECT_FALSE(source->ConvertToWaterfallEntry(nullptr, AdUnit::Interstitial));
}

// An address that is not https is not used as it stands; the production address takes its place.
TEST(CrossPromoWaterfallSourceConfig, CustomServerMustBeHttps) {
    CrossPromoWaterfallSourceConfigNode node;
    node.useProductionServer = false;
    node.customServerUrl = "http://cp.example";
    EXPECT_EQ(node.ServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);
    node.customServerUrl = "https://cp.example";
    EXPECT_EQ(node.ServiceUrl(), "https://cp.example");
    // An empty address looks first to the deployment's environment variable. This expectation
    // therefore holds only while that variable is unset.
    node.customServerUrl.clear();
    EXPECT_EQ(node.ServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing

namespace Velloran::CrossPromo::testing {
namespace {

// Keeps only the latest data but counts every call, so a test can tell a replacement from data
// that merely stayed the same.
class RecordingMoreGames : public IMoreGamesController {
public:
    void SetMoreGamesData(const std::string& contentUrl, const std::map<std::string, DisplayedAdInfo>& received) override {
        url = contentUrl;
        games = received;
        ++calls;
    }
    std::string url;
    std::map<std::string, DisplayedAdInfo> games;
    int calls = 0;
};

class MoreGamesWaterfallSourceTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        // This source has a static cache of its own, separate from the unit queues' cache, and it
        // must be emptied for the same reason.
        WaterfallSource::MoreGamesWaterfallSource::cachedWaterfallsResponse().reset();
        node_->useProductionServer = false;
        node_->customServerUrl = server_->BaseUrl();
    }
    void TearDown() override {
        WaterfallSource::MoreGamesWaterfallSource::cachedWaterfallsResponse().reset();
        CrossPromoTest::TearDown();
    }
    std::shared_ptr<WaterfallSource::CrossPromoWaterfallSourceConfigNode> node_ =
        std::make_shared<WaterfallSource::CrossPromoWaterfallSourceConfigNode>();
};

TEST_F(MoreGamesWaterfallSourceTest, TheReplyBecomesOneRecordPerGameAndAgainReplacesThem) {
    // The config is handed over as a function, so the source can ask for the node when it needs
    // it.
    WaterfallSource::MoreGamesWaterfallSource source([this] { return node_; });
    source.QueryForMoreGames("com.velloran.glimmora", "", "");
    ASSERT_TRUE(DriveUntil([&] { return source.ContentFetched(); }));
    EXPECT_EQ(server_->CountOf("/api/runtime/MoreGamesQueue"), 1);
    EXPECT_EQ(source.lastQuery().adUnits, (std::vector<std::string>{"moreGames"}));
    // Records are keyed by the game's bundle id, which is how the lookups below find them.
    ASSERT_EQ(source.adInfos().size(), 3u);
    const DisplayedAdInfo& game = source.adInfos().at("com.velloran.interstitial2");
    EXPECT_EQ(game.vendorBundleId, "com.android.vending");
    EXPECT_EQ(game.utmSource, "");
    // The list itself exists even when it has nothing in it, so the pointer can be followed here.
    EXPECT_TRUE(game.clickTrackingUrls->empty());  // no analytics entry for it
    EXPECT_EQ(source.adInfos().at("com.velloran.interstitial0").clickTrackingUrls->size(), 1u);

    RecordingMoreGames controller;
    // The content is already there, so attaching delivers it at once, without another query.
    source.AttachController(&controller);
    EXPECT_EQ(controller.calls, 1);
    EXPECT_EQ(controller.url, server_->Url("/assets/page.html?more"));
    // Asked again, the cached reply is processed again and replaces the entries.
    source.QueryForMoreGames("com.velloran.glimmora", "", "");
    ASSERT_TRUE(DriveUntil([&] { return controller.calls == 2; }));
    // Three and not six: the second pass builds the same records anew and does not add to the old
    // ones.
    EXPECT_EQ(controller.games.size(), 3u);
    EXPECT_EQ(server_->CountOf("/api/runtime/MoreGamesQueue"), 1);
}

TEST_F(MoreGamesWaterfallSourceTest, TheWaterfallSourceAsksOnlyWhenConfigured) {
    // Turns off the ordinary queue query, so more games is the only thing left that could be asked
    // for.
    node_->queryForEmbeddedSquare = node_->queryForInterstitials = node_->queryForRewarded =
        node_->queryForInteractiveIcons = false;
    // The silent round comes first, while the cache is empty. After an asking round a cached reply
    // would be available.
    for (bool asked : {false, true}) {
        node_->queryForMoreGames = asked;
        WaterfallSource::CrossPromoWaterfallSource source;
        source.UseConfigNode(node_);
        RecordingMoreGames controller;
        source.Initialize([](AdUnit) { return nullptr; });
        // Attached before time advances, so the controller is already waiting when the reply
        // arrives.
        source.AttachMoreGamesController(&controller);
        Advance(3);
        EXPECT_EQ(controller.calls, asked ? 1 : 0);
    }
    // Counts both rounds together: none from the first, one from the second.
    EXPECT_EQ(server_->CountOf("/api/runtime/MoreGamesQueue"), 1);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing

namespace Velloran::CrossPromo::testing {
namespace {

TEST(CrossPromoServerAddressTest, AnEmptyCustomServerIsTheOneTheDeploymentNamesWhenHttps) {
    using Node = WaterfallSource::CrossPromoWaterfallSourceConfigNode;
    struct Case {
        const char* deployed;  // null: unset
        std::string custom;
        bool hasServer;
        std::string url;
    };
    // In order: nothing configured, the deployment's https address, the same with http, and both
    // set. The http one is ignored as if unset, and an explicit custom address wins over the
    // variable.
    const std::vector<Case> cases = {
        {nullptr, "", false, Node::ProductionServerUrl},
        {"https://127.0.0.1:9443", "", true, "https://127.0.0.1:9443"},
        {"http://127.0.0.1:9443", "", false, Node::ProductionServerUrl},
        {"https://127.0.0.1:9443", "https://promo.example.com", true, "https://promo.example.com"},
    };
    for (const Case& c : cases) {
        // The variable belongs to the whole process, so each case sets or clears it itself and the
        // last step clears it for later tests.
        if (c.deployed) {
            ::setenv(Node::ServerUrlVariable, c.deployed, 1);
        } else {
            ::unsetenv(Node::ServerUrlVariable);
        }
        // Made after the variable is settled, so it cannot have picked up an earlier case's value.
        Node node;
        node.useProductionServer = false;
        node.customServerUrl = c.custom;
        // HasServer can be false while ServiceUrl still returns the production address, so a
        // non-empty address does not prove that a server was configured.
        EXPECT_EQ(node.HasServer(), c.hasServer) << (c.deployed ? c.deployed : "unset") << " " << c.custom;
        EXPECT_EQ(node.ServiceUrl(), c.url) << (c.deployed ? c.deployed : "unset") << " " << c.custom;
    }
    ::unsetenv(Node::ServerUrlVariable);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing

namespace Velloran::CrossPromo::testing {
namespace {

using engine::sim::AdvertisingIdSim;
using engine::sim::Reply;

// The waterfall source beside the framework's consent service and the advertising-identifier
// service over the simulated plug-in, as in the game: what the queue request carries is read from
// the body the fake server received.
class WaterfallSourceConsentTest : public CrossPromoWaterfallSourceTest {
protected:
    void SetUp() override {
        CrossPromoWaterfallSourceTest::SetUp();
        engine::EngineOptions options;
        options.persistentDataPath = (dir_.path() / "data").string();
        options.logToStderr = false;
        engine::Engine::Initialize(options);  // its resets forget the handler's client too
        engine::PlayerPrefs::UseMemoryStore();
        // Has to follow the engine's start, which clears the client. This one accepts the fake
        // server's certificate authority, without which the https requests would fail.
        WaterfallSource::NetworkHandler::UseClient(
            std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
        // The plug-in answers successfully unless a test changes this before the core starts.
        AdvertisingIdSim::Get().reply = {Reply::Succeed, true};
    }
    void TearDown() override {
        // The source goes before the core, whose consent and identifier services it works with.
        source_.reset();
        // The core may not be running: the case loop below tears down once before any core was
        // started.
        if (Core::IsInitialized()) Core::Deinitialize(nullptr);
        // The type source is global, so it is removed to keep later tests from starting these
        // services.
        Core::SetServiceTypeSource(nullptr);
        engine::Engine::Shutdown();
        engine::Resources::UnloadAll();
        CrossPromoWaterfallSourceTest::TearDown();
    }
    // Starts the core with the two services; `viewName` is the advertising-identifier consent's
    // view ("" leaves that consent unavailable), asked for as the core starts.
    void StartCore(const std::string& viewName) {
        // The view name is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        engine::Resources::InjectText(
            "Core/config", R"({"consent":{"consentTypeViewConfigurations":[{"consentType":2,"consentViewTypeName":")" +
                               viewName + R"(","askForConsentAutomatically":true}]}})");
        ConfigTools::LoadConfig(true);
        // Limits the core to the host, identifier and consent services, so nothing else can start
        // or send requests.
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{
                engine::TypeRegistry::Find("Velloran.IHostService"),
                engine::TypeRegistry::Find("Velloran.AdvertisingId.AndroidAdvertisingIdService"),
                engine::TypeRegistry::Find("Velloran.Privacy.ConsentService")};
        });
        Core::Initialize(nullptr);
        ASSERT_TRUE(Core::IsInitialized());
        // The source comes after the core because it looks for the consent service when it is
        // initialised. Without one it would query at once with the zero identifier.
        source_ = MakeSource();
        source_->Initialize(Lookup());
    }
    // Frames (the advertising identifier's answer comes through the host's main-thread queue),
    // each followed by a quarter second of the handler's clock, until `done` holds.
    bool Run(const std::function<bool()>& done, int frames = 240) {
        // The default of 240 frames allows 4 seconds of engine time and up to 60 seconds of the
        // handler's clock. Both must advance: the frames bring the identifier's answer, the clock
        // moves the request.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            engine::Engine::Step(1.0f / 60.0f);
            DriveUntil(done, 0.25);
        }
        // Asked once more because the last frame may have fulfilled the condition.
        return done();
    }
    // The advertising identifiers the queue requests carried.
    std::vector<std::string> SentIds() const {
        // Other paths and bodies that do not parse are skipped. Comparing the whole list therefore
        // checks the number of queue requests along with their identifiers.
        std::vector<std::string> ids;
        for (const auto& request : server_->Requests())
            if (request.path == "/api/runtime/queue")
                if (auto query = Json::DeserializeFromString<CrossPromoWaterfallQuery>(request.body)) ids.push_back(query->idfa);
        return ids;
    }
    // Joins the messages of every level, so a search for the identifier misses none that was
    // captured.
    std::string AllLogText() const {
        std::string text;
        for (const auto& m : log_->messages()) text += m.text + "\n";
        return text;
    }

    engine::testing::TempDir dir_;
    std::unique_ptr<CrossPromoWaterfallSource> source_;
};

TEST_F(WaterfallSourceConsentTest, OnlyAGrantedConsentSendsTheRealAdvertisingIdAndNoLogLineHoldsIt) {
    // Taken before the loop, because all three cases search the log for the real identifier,
    // including those that must not send it.
    const std::string realId = AdvertisingIdSim::Get().id;
    struct Case {
        const char* name;
        const char* view;
        bool limitAdTracking;
        std::string sentId;
    } cases[] = {
        {"granted", "Velloran.Privacy.AdvertisingIdentifierConsentView", false, realId},
        {"denied", "Velloran.Privacy.AdvertisingIdentifierConsentView", true, kZeroAdvertisingId},
        {"unavailable", "", false, kZeroAdvertisingId},
    };
    for (const Case& c : cases) {
        // Each case needs a new core, an empty reply cache and a server without earlier requests,
        // or the single identifier expected below would not be the case's own.
        TearDown();
        SetUp();
        // Set before the core starts, since the consent is asked for during the start. Limited ad
        // tracking is what turns the answer into a denial.
        AdvertisingIdSim::Get().limitAdTracking = c.limitAdTracking;
        StartCore(c.view);
        ASSERT_TRUE(Run([&] { return source_->lastResponse().has_value(); })) << c.name;
        // A list of one element: the right identifier, and no second request with another one.
        EXPECT_EQ(SentIds(), std::vector<std::string>{c.sentId}) << c.name;
        EXPECT_EQ(AllLogText().find(realId), std::string::npos) << c.name;
    }
}

TEST_F(WaterfallSourceConsentTest, NothingIsAskedWhileTheConsentIsUnknown) {
    // The plug-in holds its answer back, which leaves the consent unknown while the core and the
    // source are already running.
    AdvertisingIdSim::Get().reply = {Reply::Late, true};
    StartCore("Velloran.Privacy.AdvertisingIdentifierConsentView");
    // The condition is never true, so all 20 frames run and the handler gets 5 seconds in which it
    // could wrongly send something.
    Run([] { return false; }, 20);
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 0);
    EXPECT_EQ(Logged(LogType::Log, "Waiting for advertising identifier consent resolution..."), 1u);

    AdvertisingIdSim::Get().reply = {Reply::Succeed, true};  // the source's own fetch, once granted
    ASSERT_TRUE(AdvertisingIdSim::Get().late.DeliverLate());
    ASSERT_TRUE(Run([&] { return source_->lastResponse().has_value(); }));
    // One request only, with the real identifier, so the wait did not end in an earlier query with
    // the zero one.
    EXPECT_EQ(SentIds(), std::vector<std::string>{AdvertisingIdSim::Get().id});
    EXPECT_EQ(AllLogText().find(AdvertisingIdSim::Get().id), std::string::npos);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
