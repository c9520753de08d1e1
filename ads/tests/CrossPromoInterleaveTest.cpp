// The mechanisms' interleave of cross-promotion ads with the network's: every N-th interstitial or
// video, a cap on those turns, the fallback when the network has nothing ready, the wait for a
// network show or the pre-fill delay, the availability check; and the banner's turns by its
// interval, the held cross-promotion banner's life, a network banner displayed late and the
// more-games page taking the banner down while it is open.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include <algorithm>
#include <cmath>
#include <fstream>

#include "TempDir.h"
#include "framework/assets/AssetsService.h"
#include "ads/core/Lumkit.h"
#include "ads/mechanisms/BannerMechanism.h"
#include "ads/mechanisms/InterstitialMechanism.h"
#include "ads/mechanisms/RewardedMechanism.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/CrossPromoSims.h"

using namespace Fernwick::Brisklite;
using namespace Velloran::CrossPromo;

namespace {

// The network's side: whether its interstitial and its video are ready, what it was asked to show,
// and its banner's displayed event.
class NetworkAds : public AdsProvider {
public:
// Gives a subscription a fresh id and drops the handler, so these events stay silent: the
// mechanisms can subscribe and unsubscribe, but hear nothing back from the network after a show.
// The displayed event of the banner is left out because a test raises it.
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
    QUIET_EVENT(BannerHidden, Handler)
    QUIET_EVENT(BannerLoadFailed, Handler)
    QUIET_EVENT(BannerClicked, TextHandler)
#undef QUIET_EVENT
    Id AddBannerDisplayed(Handler h) override { return bannerDisplayed.Add(std::move(h)); }
    void RemoveBannerDisplayed(Id id) override { bannerDisplayed.Remove(id); }
    void Initialize(bool) override {}
    void SetConsent(bool) override {}
    void PrepareInterstitial() override {}
    // The placement is ignored; one flag answers for every name asked about.
    bool IsInterstitialReady(const std::string&) override { return ready; }
    // A show just counts. No shown or closed event follows, so a network turn is over, as far as
    // these tests see it, when the call returns.
    void ShowInterstitial(const std::string&) override { ++shows; }
    bool IsRewardedReady(const std::string&) override { return rewardedReady; }
    bool IsRewardedShowing() override { return false; }
    void ShowVideoForCoin(const std::string&) override { ++videoShows; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }

    // The defaults differ: an interstitial is ready from the start and a video is not, so tests
    // that need the other state set it themselves. The object lives as long as the fixture, so
    // flags and counters survive a TearDown and SetUp within a test; compare counts before and
    // after.
    bool ready = true;
    bool rewardedReady = false;
    int shows = 0, videoShows = 0, bannerShows = 0, bannerHides = 0;
    Velloran::MulticastEvent<> bannerDisplayed;
    Id ids = 0;
};

// Every download of an ad's files succeeds at once with a small file.
class ReadyAssets : public Velloran::CoreService, public Velloran::IAssetsService {
public:
    // Success is reported inside the call, before the request is returned, so an ad filled by a
    // test is ready without stepping a frame. The failure callback is left unnamed, as it is not
    // used.
    std::shared_ptr<Velloran::AssetFileDownloadRequest> DownloadTemporaryResource(const std::string& url, uint32_t,
                                                                                std::function<void(float)>,
                                                                                RequestCallback succeeded,
                                                                                RequestCallback) override {
        auto request = std::make_shared<Velloran::AssetFileDownloadRequest>();
        request->FileUrl = url;
        request->DestinationPath = (dir.path() / ("f" + std::to_string(count++))).string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk when the success callback runs.
        std::ofstream(request->DestinationPath) << "x";
        succeeded(request);
        return request;
    }
    // Nothing is reported as up to date or cached, so no ad can be served from an earlier fill.
    bool IsTemporaryResourceUpToDate(const std::string&, uint32_t) override { return false; }
    std::string GetCachedTemporaryResourcePath(const std::string&) override { return {}; }
    void DeleteTemporaryResource(const std::string&) override {}

    engine::testing::TempDir dir;
    int count = 0;
};

// Holds the cross-promotion service outside the kit so that tests can fill its ad units directly,
// next to a network fake with flags for readiness. Most helpers tell who served a show by
// comparing call counts before and after it.
class CrossPromoInterleaveTest : public adstests::AdsTest {
protected:
    // The service needs the main thread id and a running core, so both are set first, and it goes
    // to Lumkit last, once its config node and its downloads are in place. The core starts with
    // the remote config fake and no consent service; the banner tests restart it with one.
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", adstests::FakeRemoteConfigService::TypeName});
        service_ = std::make_shared<CrossPromoService>();
        service_->UseConfigNode(std::make_shared<CrossPromoConfigNode>());
        service_->Downloads().UseAssetsService([this] { return assets_; });
        Lumkit::UseCrossPromoService(service_);
    }
    // The fixture lets go of the service before the core and the engine beneath it stop.
    void TearDown() override {
        service_.reset();
        AdsTest::TearDown();
    }
    // Cross-promotion interstitials, downloaded and ready.
    void FillCrossPromo(int count, AdUnit unit = AdUnit::Interstitial) {
        // The count sets how many shows can be served before the unit runs dry. The ids keep the
        // word interstitial for every unit; what matters is that they differ within one fill.
        std::vector<WaterfallEntry> entries;
        for (int i = 0; i < count; ++i) {
            WaterfallEntry entry;
            // The tests ask for "Level" or "Shop", so an entry for "default" has to serve
            // placements that have no entry of their own.
            entry.targetPlacement = "default";
            entry.internalId = "com.velloran.interstitial" + std::to_string(i);
            // An ad is a pair of files, and both must be downloaded before it is ready. The index
            // in the addresses keeps the files of two ads apart.
            entry.contents.emplace_back(std::make_shared<Asset>("https://a/h" + std::to_string(i) + ".html"),
                                        std::make_shared<Asset>("https://a/v" + std::to_string(i) + ".png"));
            entries.push_back(std::move(entry));
        }
        service_->GetAdUnitController(unit)->SetWaterfallsData(entries);
    }
    // The config is loaded after Initialize, so the mechanism has to take up values that arrive
    // later. The provider is attached last, because attaching starts the pre-fill delay, which
    // must already be known by then.
    InterstitialMechanism* Make(const Velloran::RemoteConfigMap& config) {
        auto* mechanism = engine::GameObject::Create("InterstitialMechanism")->AddComponent<InterstitialMechanism>();
        mechanism->Initialize();
        adstests::FakeRemoteConfigService::Running()->Load(config);
        mechanism->AttachProvider(&network_);
        return mechanism;
    }
    // Counts every call that reached the interstitial web view, not just shows, so its value means
    // something only as a difference around one show.
    static size_t CrossPromoShows() {
        return engine::sim::WebViewSim::Get().CallsOf(engine::sim::WebViewSim::InterstitialClass).size();
    }
    std::shared_ptr<CrossPromoService> service_;
    // Made once per fixture object, so it outlives a restart inside a test and its file numbers go
    // on rising.
    std::shared_ptr<ReadyAssets> assets_ = std::make_shared<ReadyAssets>();
    // The kit started over the consent service, its banner mechanism handed the network fake.
    BannerMechanism* StartKitBanner(const Velloran::RemoteConfigMap& config) {
        // SetUp's core lacks the consent service that the kit starts over, so it is stopped and a
        // new one started. The config is loaded after that, into the new core's service, and
        // before Bootstrap, so the banner interval is known when the first turn is chosen. The
        // result is null if the kit made no banner mechanism, which callers assert against.
        adstests::StopFrameworkCore();
        StartCore("{}", {"Velloran.IHostService", adstests::FakeRemoteConfigService::TypeName, adstests::FakeConsentService::TypeName});
        adstests::FakeRemoteConfigService::Running()->Load(config);
        Lumkit::Bootstrap();
        Lumkit::StartAds();
        BannerMechanism* banner = BannerMechanism::Instance();
        if (banner) banner->SetProvider(&network_);
        return banner;
    }
    // The ids of the cross-promotion banners shown so far, in order.
    static std::vector<std::string> CrossPromoBannersShown() {
        // A banner shown twice is listed twice, which lets a test tell a kept banner from a
        // replaced one by comparing neighbouring ids.
        std::vector<std::string> ids;
        for (const auto& call : engine::sim::WebViewSim::Get().CallsOf(engine::sim::WebViewSim::BannerClass))
            if (call.method == "ShowBanner") ids.push_back(call.args.at(0));
        return ids;
    }
    static size_t BannerCalls(const std::string& method) {
        size_t n = 0;
        for (const auto& call : engine::sim::WebViewSim::Get().CallsOf(engine::sim::WebViewSim::BannerClass))
            n += call.method == method;
        return n;
    }
    // The full-screen mechanisms, driven alike: a cross-promotion ("C") or network ("N") show, or
    // nothing ("-").
    enum class Kind { Interstitial, Rewarded };
    // Like Make but without a provider, so that a test can let time pass before Attach or leave
    // the provider out. The concrete type is needed for Initialize; the shared base is returned so
    // that one test body can drive both kinds.
    FullScreenAdMechanism* MakeUnattached(Kind kind, const Velloran::RemoteConfigMap& config) {
        FullScreenAdMechanism* mechanism = nullptr;
        if (kind == Kind::Interstitial) {
            auto* m = engine::GameObject::Create("InterstitialMechanism")->AddComponent<InterstitialMechanism>();
            m->Initialize();
            mechanism = m;
        } else {
            auto* m = engine::GameObject::Create("RewardedMechanism")->AddComponent<RewardedMechanism>();
            m->Initialize();
            mechanism = m;
        }
        adstests::FakeRemoteConfigService::Running()->Load(config);
        return mechanism;
    }
    // The casts here and in Ready and ShowOnce are unchecked: kind must be the one the mechanism
    // was made with.
    void Attach(Kind kind, FullScreenAdMechanism* mechanism) {
        if (kind == Kind::Interstitial)
            static_cast<InterstitialMechanism*>(mechanism)->AttachProvider(&network_);
        else
            static_cast<RewardedMechanism*>(mechanism)->AttachProvider(&network_);
    }
    // The ignore flag reaches the rewarded mechanism alone; an interstitial has no such parameter,
    // so passing true for it changes nothing.
    bool Ready(Kind kind, FullScreenAdMechanism* mechanism, bool ignoreAvailabilityCheck = false) {
        if (kind == Kind::Interstitial) return static_cast<InterstitialMechanism*>(mechanism)->IsReady("Level");
        return static_cast<RewardedMechanism*>(mechanism)->IsAvailable("Level", ignoreAvailabilityCheck);
    }
    void NetworkReady(Kind kind, bool ready) { (kind == Kind::Interstitial ? network_.ready : network_.rewardedReady) = ready; }
    // Returns who served one show. A network show is looked for first, then a new web view call
    // whose name starts with "Show"; loading calls do not count, so preparing the next ad is not
    // taken for a show. "-" means that neither side was asked.
    std::string ShowOnce(Kind kind, FullScreenAdMechanism* mechanism) {
        using engine::sim::WebViewSim;
        const char* webView = kind == Kind::Interstitial ? WebViewSim::InterstitialClass : WebViewSim::RewardedClass;
        auto crossPromoShows = [webView] {
            size_t n = 0;
            for (const auto& call : WebViewSim::Get().CallsOf(webView)) n += call.method.rfind("Show", 0) == 0;
            return n;
        };
        const int network = network_.shows + network_.videoShows;
        const size_t crossPromo = crossPromoShows();
        if (kind == Kind::Interstitial)
            static_cast<InterstitialMechanism*>(mechanism)->ShowInterstitial("Level");
        else
            static_cast<RewardedMechanism*>(mechanism)->ShowRewarded("Level");
        return network_.shows + network_.videoShows > network ? "N" : crossPromoShows() > crossPromo ? "C" : "-";
    }
    // Real seconds in frames of a quarter second.
    void Seconds(float seconds) {
        // A quarter second is exact in binary, so the clock gathers no rounding error: 20.5
        // seconds are 82 frames. Rounding to the nearest frame absorbs small errors in a computed
        // wait, and a wait of zero or less steps nothing.
        for (long i = 0; i < std::lround(seconds * 4); ++i) engine::Engine::Step(0.25f);
    }
    NetworkAds network_;
};

// With an interval of 3 the third show is the cross-promotion one and the fourth is the network's
// again, giving "NNCN". The assertion on the held ad matters, since without one the third turn
// could not be a "C".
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

// An interval of 1 makes every turn a cross-promotion one, and the cap of 1 ends that after the
// first. The second show goes to the network. For the third the network has nothing, and although
// a second cross-promotion ad was filled, the spent cap forbids the fallback, so the order is
// "CN-".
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

    // The engine is shut down here, so the mechanism made above is gone and the pointer has to be
    // set again before its next use.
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
    // The failure is reported in the next frame and not inside the call, so the caller's code
    // after ShowInterstitial runs before its handler.
    EXPECT_EQ(failed, 0);
    StepFrames(1);
    EXPECT_EQ(failed, 1);
}

// No provider is attached, so availability rests on the cross-promotion ad alone. The "hidden"
// event carries whether the reward was granted, and that flag decides between completed and
// canceled. Two ads are filled so that one is left to hold after the first is used.
TEST_F(CrossPromoInterleaveTest, ACrossPromotionVideoClosedWithItsRewardCompletesAndANewOneIsHeld) {
    using engine::sim::WebViewSim;
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "not granted");
        TearDown();
        SetUp();
        FillCrossPromo(2, AdUnit::Rewarded);
        // The tests that emit web view events initialize the unit's controller first; those that
        // only count calls do without it.
        service_->GetAdUnitController(AdUnit::Rewarded)->Initialize();
        auto* rewarded = engine::GameObject::Create("RewardedMechanism")->AddComponent<RewardedMechanism>();
        rewarded->Initialize();
        adstests::FakeRemoteConfigService::Running()->Load({{"ZoviRewardedInterval", "1"}});
        std::vector<std::string> events;
        rewarded->Shown.Add([&](const std::string& p) { events.push_back("shown " + p); });
        rewarded->Completed.Add([&] { events.push_back("completed"); });
        rewarded->Canceled.Add([&] { events.push_back("canceled"); });
        ASSERT_TRUE(rewarded->IsAvailable("Shop", false));
        rewarded->ShowRewarded("Shop");
        const auto calls = WebViewSim::Get().CallsOf(WebViewSim::RewardedClass);
        // Searches backwards for the latest show call. Its first argument is the ad's id, which
        // the emitted events must carry to reach this ad.
        const auto show = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) { return c.method == "ShowRewarded"; });
        ASSERT_NE(show, calls.rend());
        const std::string id = show->args.at(0);
        WebViewSim::Get().Emit(WebViewSim::RewardedClass, id, "shown", "true", false);
        WebViewSim::Get().Emit(WebViewSim::RewardedClass, id, "hidden", granted ? "true" : "false", false);
        // The events take effect as frames run, so the list is checked after the steps and not
        // straight after Emit.
        StepFrames(2);
        EXPECT_EQ(events, (std::vector<std::string>{"shown Shop", granted ? "completed" : "canceled"}));
        EXPECT_TRUE(rewarded->HoldsCrossPromoAd()) << "the next one is held at once";
    }
}

// Unlike interstitials, banners begin with the cross-promotion turn: with an interval of 3 the
// first and the fourth are its own, giving "CNNCN". The count of 5 is the first ShowBanner plus
// four renewals.
TEST_F(CrossPromoInterleaveTest, BannerTurnsFollowTheCrossPromotionIntervalAndAreRenewedAfterTheRefreshPeriod) {
    FillCrossPromo(3, AdUnit::Banner);
    BannerMechanism* banner = StartKitBanner({{"ZoviBannerInterval", "3"}});
    ASSERT_NE(banner, nullptr);
    std::string order;
    auto turn = [&](const std::function<void()>& show) {
        const int network = network_.bannerShows;
        const size_t crossPromo = CrossPromoBannersShown().size();
        show();
        order += network_.bannerShows > network ? "N" : CrossPromoBannersShown().size() > crossPromo ? "C" : "-";
    };
    turn([] { Lumkit::ShowBanner(); });
    for (int renewal = 0; renewal < 4; ++renewal) {
        // The next banner comes in the first frame after the period.
        const float shownAt = engine::Time::realtimeSinceStartup();
        // The outer turn records who took the renewal, while the inner loop steps single frames
        // until either side's count moves. The 30 second limit ends the loop if no renewal comes,
        // and the bounds on the wait then fail the test.
        turn([&] {
            const int network = network_.bannerShows;
            const size_t crossPromo = CrossPromoBannersShown().size();
            while (network_.bannerShows == network && CrossPromoBannersShown().size() == crossPromo &&
                   engine::Time::realtimeSinceStartup() - shownAt < 30)
                Seconds(0.25f);
        });
        const float waited = engine::Time::realtimeSinceStartup() - shownAt;
        // The period is 20 seconds and must be exceeded: after 80 frames the clock is at exactly
        // 20 and nothing happens, and frame 81, at 20.25, brings the next banner.
        EXPECT_GT(waited, 20.0f);
        EXPECT_LE(waited, 20.25f);
    }
    EXPECT_EQ(order, "CNNCN");
    EXPECT_EQ(banner->ShowCount(), 5);
    const auto shown = CrossPromoBannersShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]) << "the first was on screen longer than the period: destroyed, a new one asked for";
    EXPECT_EQ(BannerCalls("UnloadBanner"), 2u) << "each was on screen for a whole period";
}

// On-screen time adds up over several showings. After 15 seconds the hidden banner is kept and the
// next show uses the same id; another 10 make 25, past the 20 second period, so hiding destroys
// it. The third show then takes the second filled ad, with a new id.
TEST_F(CrossPromoInterleaveTest, AHeldCrossPromotionBannerIsDestroyedOnceItWasOnScreenLongerThanTheRefreshPeriod) {
    FillCrossPromo(2, AdUnit::Banner);
    BannerMechanism* banner = StartKitBanner({{"ZoviBannerInterval", "1"}});
    ASSERT_NE(banner, nullptr);
    Lumkit::ShowBanner();
    Seconds(15);
    Lumkit::HideBanner();
    EXPECT_TRUE(banner->HoldsCrossPromoBanner()) << "15 s of 20: kept for the next turn";
    EXPECT_EQ(BannerCalls("UnloadBanner"), 0u);

    Lumkit::ShowBanner();
    Seconds(10);
    Lumkit::HideBanner();
    EXPECT_FALSE(banner->HoldsCrossPromoBanner()) << "25 s in all";
    EXPECT_EQ(BannerCalls("UnloadBanner"), 1u);

    Lumkit::ShowBanner();
    const auto shown = CrossPromoBannersShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
}

// The interval of 2 gives the first turn to cross-promotion and the second to the network. A
// network banner that was loading can report its display during the first turn, and it has to be
// hidden again or two banners would be on screen. In its own turn the same event hides nothing.
TEST_F(CrossPromoInterleaveTest, TheCrossPromotionBannerTellsItsDisplayAndANetworkBannerDisplayedLateIsHidden) {
    FillCrossPromo(1, AdUnit::Banner);
    service_->GetAdUnitController(AdUnit::Banner)->Initialize();
    int displayed = 0;
    // The listener is added before the kit starts and must still be called afterwards.
    Lumkit::AddBannerDisplayedListener([&] { ++displayed; });
    BannerMechanism* banner = StartKitBanner({{"ZoviBannerInterval", "2"}});
    ASSERT_NE(banner, nullptr);
    Lumkit::ShowBanner();
    ASSERT_EQ(CrossPromoBannersShown().size(), 1u);
    engine::sim::WebViewSim::Get().Emit(engine::sim::WebViewSim::BannerClass, CrossPromoBannersShown()[0], "shown", "true",
                                        false);
    StepFrames(1);
    EXPECT_EQ(displayed, 1);

    int hides = network_.bannerHides;
    network_.bannerDisplayed.Invoke();
    EXPECT_EQ(network_.bannerHides, hides + 1) << "a cross-promotion turn: the network banner goes";

    // 82 frames carry the clock just past the 20 second period, so exactly one renewal has taken
    // place.
    Seconds(20.5f);
    ASSERT_EQ(network_.bannerShows, 1) << "the renewal is the network's turn";
    // Read again, because the change of turn may itself have hidden the network banner.
    hides = network_.bannerHides;
    network_.bannerDisplayed.Invoke();
    EXPECT_EQ(network_.bannerHides, hides);
}

// With "FALSE" a held cross-promotion ad stays back until the network has shown once. The first
// show finds the network empty and gives "-", the second is the network's, and the third may then
// fall back, so the order is "-NC". No time passes in this part, so a delay cannot be what opens
// the way.
TEST_F(CrossPromoInterleaveTest, ACrossPromotionAdThatMayNotComeFirstWaitsForANetworkShowOrThePreFillDelay) {
    struct Case {
        const char* name;
        Kind kind;
        Velloran::RemoteConfigMap config;
    };
    const std::vector<Case> networkFirst = {
        {"interstitial", Kind::Interstitial, {{"CpInterstitialPossibleFirst", "FALSE"}}},
        {"rewarded", Kind::Rewarded, {{"CpRewardedPossibleFirst", "FALSE"}}},
    };
    for (const Case& c : networkFirst) {
        SCOPED_TRACE(std::string("after a network show: ") + c.name);
        TearDown();
        SetUp();
        FillCrossPromo(1, c.kind == Kind::Interstitial ? AdUnit::Interstitial : AdUnit::Rewarded);
        FullScreenAdMechanism* mechanism = MakeUnattached(c.kind, c.config);
        Attach(c.kind, mechanism);
        NetworkReady(c.kind, false);
        EXPECT_FALSE(Ready(c.kind, mechanism, true));
        std::string order = ShowOnce(c.kind, mechanism);
        NetworkReady(c.kind, true);
        order += ShowOnce(c.kind, mechanism);
        NetworkReady(c.kind, false);
        EXPECT_TRUE(Ready(c.kind, mechanism, true));
        order += ShowOnce(c.kind, mechanism);
        EXPECT_EQ(order, "-NC");
    }

    // Only the exact "FALSE" holds the cross-promotion ad back.
    FillCrossPromo(1);
    // No restart is needed before this: the last round filled the rewarded unit, and this
    // mechanism is a new interstitial one.
    FullScreenAdMechanism* lowerCase = MakeUnattached(Kind::Interstitial, {{"CpInterstitialPossibleFirst", "false"}});
    Attach(Kind::Interstitial, lowerCase);
    NetworkReady(Kind::Interstitial, false);
    EXPECT_EQ(ShowOnce(Kind::Interstitial, lowerCase), "C");

    // Each case checks a quarter second before and after the expected opening. Attached at 5 with
    // a delay of 30, it opens at 35, so it is closed at 34.75 and open at 35.25. Without a
    // provider the count starts at the first second, so 1 + 30 gives 31. Attached at 40 with a
    // delay of 20, it opens at 60.
    struct DelayCase {
        const char* name;
        Kind kind;
        Velloran::RemoteConfigMap config;
        float attachAt;  // seconds of real time; below 0: never attached
        float closedUntil, openFrom;  // seconds of real time
    };
    const std::vector<DelayCase> delays = {
        {"interstitial, 30 s after attaching", Kind::Interstitial,
         {{"CpInterstitialPossibleFirst", "FALSE"}, {"CpInterstitialPreFillDelay", "30"}}, 5, 34.75f, 35.25f},
        {"interstitial without a provider: 30 s after the first second", Kind::Interstitial,
         {{"CpInterstitialPossibleFirst", "FALSE"}, {"CpInterstitialPreFillDelay", "30"}}, -1, 30.75f, 31.25f},
        {"rewarded, 20 s after attaching", Kind::Rewarded,
         {{"CpRewardedPossibleFirst", "FALSE"}, {"CpRewardedPreFillDelay", "20"}}, 40, 59.75f, 60.25f},
    };
    for (const DelayCase& c : delays) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FillCrossPromo(1, c.kind == Kind::Interstitial ? AdUnit::Interstitial : AdUnit::Rewarded);
        NetworkReady(c.kind, false);
        FullScreenAdMechanism* mechanism = MakeUnattached(c.kind, c.config);
        if (c.attachAt >= 0) {
            // Attaching restarts the wait. The interstitial attached at 5 is still closed at
            // 34.75, past the 31 it would have had without a provider, and the rewarded one is
            // closed at 39.75 although its delay of 20 has long gone by.
            Seconds(c.attachAt - 0.25f);
            EXPECT_FALSE(Ready(c.kind, mechanism, true)) << "just before attaching";
            Seconds(0.25f);
            Attach(c.kind, mechanism);
        }
        // The wait is worked out from the engine's clock and so includes the time spent before
        // attaching: in the first case 34.75 - 5 leaves 29.75 seconds, or 119 frames.
        Seconds(c.closedUntil - engine::Time::realtimeSinceStartup());
        EXPECT_FALSE(Ready(c.kind, mechanism, true));
        Seconds(c.openFrom - engine::Time::realtimeSinceStartup());
        EXPECT_TRUE(Ready(c.kind, mechanism, true));
        EXPECT_EQ(ShowOnce(c.kind, mechanism), "C");
    }
}

// Turning the check off changes what the mechanism answers, not what it shows: a held
// cross-promotion ad no longer counts as ready, but a show that finds the network empty still uses
// it.
TEST_F(CrossPromoInterleaveTest, WithoutTheAvailabilityCheckAHeldCrossPromotionAdIsNotReadyYetStillTheFallback) {
    for (const Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        SCOPED_TRACE(kind == Kind::Interstitial ? "interstitial" : "rewarded");
        TearDown();
        SetUp();
        FillCrossPromo(1, kind == Kind::Interstitial ? AdUnit::Interstitial : AdUnit::Rewarded);
        FullScreenAdMechanism* mechanism = MakeUnattached(
            kind, {{kind == Kind::Interstitial ? "CpInterstitialAvailabilityCheck" : "CpRewardedAvailabilityCheck", "false"}});
        Attach(kind, mechanism);
        NetworkReady(kind, false);
        // Makes sure that the "not ready" below comes from the setting and not from a missing ad.
        ASSERT_TRUE(mechanism->HoldsCrossPromoAd());
        EXPECT_FALSE(Ready(kind, mechanism));
        if (kind == Kind::Rewarded) {
            EXPECT_TRUE(Ready(kind, mechanism, true)) << "the caller may ignore the check";
        }
        NetworkReady(kind, true);
        EXPECT_TRUE(Ready(kind, mechanism)) << "the network's ad counts";
        NetworkReady(kind, false);
        EXPECT_EQ(ShowOnce(kind, mechanism), "C");
    }
}

// Opening the page takes the banner down but leaves it wanted, and that wish is what brings it
// back on "hidden", as the second network show. A ShowBanner during the second opening is obeyed
// at once and makes the third.
TEST_F(CrossPromoInterleaveTest, TheMoreGamesPageTakesTheBannerDownWhileItIsOpen) {
    using engine::sim::WebViewSim;
    auto* moreGames = dynamic_cast<MoreGamesController*>(service_->GetAdUnitController(AdUnit::MoreGames));
    ASSERT_NE(moreGames, nullptr);
    moreGames->Initialize();
    moreGames->SetMoreGamesData(std::string(WaterfallSource::CrossPromoWaterfallSourceConfigNode::ProductionServerUrl) +
                                    "/more.html",
                                {});
    BannerMechanism* banner = StartKitBanner({});
    ASSERT_NE(banner, nullptr);
    Lumkit::ShowBanner();
    ASSERT_TRUE(BannerMechanism::IsShowing());

    // Opens the page and reports it as shown, because the simulated web view leaves that event to
    // the test. Returns the page's id, needed to close it later, or an empty string if no page was
    // asked for. Searching from the end finds the newest call on a second opening.
    auto openPage = [] {
        Lumkit::ShowMoreGames();
        const auto calls = WebViewSim::Get().CallsOf(WebViewSim::MoreGamesClass);
        const auto shown = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) { return c.method == "ShowMoreGames"; });
        if (shown == calls.rend()) return std::string();
        WebViewSim::Get().Emit(WebViewSim::MoreGamesClass, shown->args.at(0), "shown", "true", false);
        return shown->args.at(0);
    };
    const std::string page = openPage();
    ASSERT_FALSE(page.empty());
    EXPECT_FALSE(BannerMechanism::IsShowing());
    EXPECT_TRUE(banner->IsWanted());
    WebViewSim::Get().Emit(WebViewSim::MoreGamesClass, page, "hidden", "", false);
    EXPECT_TRUE(BannerMechanism::IsShowing()) << "the page closed: the wanted banner is back";
    EXPECT_EQ(network_.bannerShows, 2);

    // The game may still ask for its banner while the page is open.
    ASSERT_FALSE(openPage().empty());
    EXPECT_FALSE(BannerMechanism::IsShowing());
    Lumkit::ShowBanner();
    EXPECT_TRUE(BannerMechanism::IsShowing());
    EXPECT_EQ(network_.bannerShows, 3);
}

}  // namespace
