// The impression tracker's revenue ladder and thresholds (one "greater than" rule live and after a
// restart), its remote switches, source lists and dynamic sends, the network provider's impression
// records, and the analytics tracker's ad events, failure probe and once-only tablet check.
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsFixture.h"
#include "AsyncTestSupport.h"
#include "LoopbackServer.h"
#include "ads/attribution/AttributionGlue.h"
#include "ads/provider/IronSourceProvider.h"
#include "ads/tracking/AdImpressionTracker.h"
#include "ads/tracking/AnalyticsTracker.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/AndroidSims.h"
#include "sims/MediationSims.h"

using namespace Fernwick::Brisklite;
using adstests::FakeAnalyticsService;
using adstests::FakeAttributionService;
using adstests::FakeRemoteConfigService;
using engine::sim::SocialSdkSim;

namespace {

// Runs the trackers against fake analytics, remote configuration and attribution services and a
// simulated social SDK, each of which records what it is sent. The tests compare those records,
// often with their order, since one impression can reach several receivers under different rules.
class AdTrackersTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        // The simulated SDK counts as initialized before the core starts its social service.
        SocialSdkSim::Get().initialized = true;
        StartCore("{}", {"Velloran.IHostService", FakeAnalyticsService::TypeName, FakeRemoteConfigService::TypeName,
                         FakeAttributionService::TypeName, "Velloran.FacebookService"});
    }
    AdImpressionTracker* MakeTracker() {
        // Anything a test wants found from an earlier run must be in the preferences before this
        // call, because the tracker starts from the stored total.
        auto* tracker = engine::GameObject::Create("AdImpressionTracker")->AddComponent<AdImpressionTracker>();
        tracker->Initialize();
        return tracker;
    }
    // A tracker of a run started afresh over one stored setting (none: not stored) and the remote values.
    AdImpressionTracker* InAFreshRun(const char* storedKey, const char* storedValue, const Velloran::RemoteConfigMap& remote) {
        TearDown();
        SetUp();
        // Written after the reset, which begins a new run, and before the tracker is made, which
        // reads what the earlier run left.
        if (storedValue) engine::PlayerPrefs::SetString(storedKey, storedValue);
        AdImpressionTracker* tracker = MakeTracker();
        FakeRemoteConfigService::Running()->Load(remote);
        return tracker;
    }
    static std::vector<std::string> Sent() { return FakeAnalyticsService::Running()->Names(); }
    // The social SDK's app events of one kind: the ladder's, or those of one name.
    static std::vector<std::string> SocialLadder() {
        std::vector<std::string> out;
        // The suffix matters as much as the prefix: ad_revenue_dynamic_fb also begins with
        // ad_revenue_ but is no step of the ladder.
        for (const auto& e : SocialSdkSim::Get().appEvents)
            if (e.name.rfind("ad_revenue_", 0) == 0 && e.name.ends_with("_usd")) out.push_back(e.name);
        return out;
    }
    static size_t SocialCount(const std::string& name) {
        size_t n = 0;
        for (const auto& e : SocialSdkSim::Get().appEvents) n += e.name == name;
        return n;
    }
    static size_t AttributionCount(const std::string& name) {
        const auto& events = FakeAttributionService::Running()->events;
        return static_cast<size_t>(std::count(events.begin(), events.end(), name));
    }
};

using Names = std::vector<std::string>;

TEST_F(AdTrackersTest, TheLifetimeRevenuePassesEachThresholdOnceInOrder) {
    AdImpressionTracker* tracker = MakeTracker();
    // 0.15 is above 0.1 and below 0.2, so one threshold is passed.
    tracker->OnImpression("IronSource", 0.15);
    EXPECT_EQ(Sent(), std::vector<std::string>{"ad_revenue_over_0_1"});
    // The total becomes 2.5. One impression can pass several thresholds, and each gets its own
    // event in rising order: here the six from 0.2 to 2.
    tracker->OnImpression("IronSource", 2.35);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3",
                                                "ad_revenue_over_0_4", "ad_revenue_over_0_5", "ad_revenue_over_1",
                                                "ad_revenue_over_2"}));
    // The events are also marked as once-only for the analytics service.
    EXPECT_TRUE(FakeAnalyticsService::Running()->sent.back().once);
    // The total is stored as text after the impression, ready for the next run.
    EXPECT_EQ(engine::PlayerPrefs::GetString(AdImpressionTracker::LifetimeRevenueKey), "2.5");
    // An impression without revenue adds nothing, so the count stays at seven.
    tracker->OnImpression("IronSource", std::nullopt);
    EXPECT_EQ(Sent().size(), 7u);
}

TEST_F(AdTrackersTest, ARevenueEqualToAThresholdPassesItOnlyWhenExceededLiveAndAfterARestart) {
    AdImpressionTracker* tracker = MakeTracker();
    // 0.5 passes 0.1 to 0.4, but it only equals 0.5 and so does not pass that one.
    tracker->OnImpression("IronSource", 0.5);
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("ad_revenue_over_0_5"), 0u);

    // The next run starts from the stored 0.5: the threshold is still ahead.
    TearDown();
    SetUp();
    engine::PlayerPrefs::SetString(AdImpressionTracker::LifetimeRevenueKey, "0.5");
    tracker = MakeTracker();
    tracker->OnImpression("IronSource", 0.01);
    // 0.5 and 0.01 make 0.51, which exceeds 0.5. The thresholds from 0.1 to 0.4 lie below the
    // stored total and are not sent again, so this is the run's single event.
    EXPECT_EQ(Sent(), std::vector<std::string>{"ad_revenue_over_0_5"});
}

TEST_F(AdTrackersTest, AnUnreadableStoredRevenueCountsAsZeroAndTheDynamicThresholdFallsBack) {
    engine::PlayerPrefs::SetString(AdImpressionTracker::LifetimeRevenueKey, "lots");
    AdImpressionTracker* tracker = MakeTracker();
    // Text that is no number gives a total of 0 and does not stop the tracker from starting.
    EXPECT_DOUBLE_EQ(tracker->LifetimeRevenue(), 0);
    adstests::FakeRemoteConfigService::Running()->Load(
        {{"AD_REVENUE_DYNAMIC_MMP", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "a lot"}});
    // An unreadable threshold gives 0.05. The next load brings a readable one, which takes effect
    // on the same tracker, so the value is not fixed at the first load.
    EXPECT_DOUBLE_EQ(tracker->DynamicThreshold(), 0.05);
    adstests::FakeRemoteConfigService::Running()->Load(
        {{"AD_REVENUE_DYNAMIC_MMP", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "1.25"}});
    EXPECT_DOUBLE_EQ(tracker->DynamicThreshold(), 1.25);
}

TEST_F(AdTrackersTest, EventNamesWriteTheAmountsInvariantly) {
    // Threshold names write the shortest form of the amount with an underscore for the decimal
    // point: 0.1 gives 0_1 and 2 gives 2. Ladder names always carry two decimals, so 0.1 gives
    // 0_10 and 50 gives 50_00. The names are keys for the receiving services, so the device's
    // language must not change them.
    EXPECT_EQ(AdImpressionTracker::ThresholdEventName(0.1), "ad_revenue_over_0_1");
    EXPECT_EQ(AdImpressionTracker::ThresholdEventName(2), "ad_revenue_over_2");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(0.1), "ad_revenue_0_10_usd");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(1.5), "ad_revenue_1_50_usd");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(50), "ad_revenue_50_00_usd");
}

TEST_F(AdTrackersTest, TwoAndAHalfDollarsClimbTheLadderAndTheAttributionThresholdsWhereTheSwitchesAndSourcesAllow) {
    // The steps are 0.10 apart up to 1.00 and 0.50 apart from there. A total of 2.5 includes the
    // 2.50 step, so the ladder counts a step as reached when equalled, unlike the analytics
    // thresholds, which must be exceeded.
    const Names ladder = {"ad_revenue_0_10_usd", "ad_revenue_0_20_usd", "ad_revenue_0_30_usd", "ad_revenue_0_40_usd",
                          "ad_revenue_0_50_usd", "ad_revenue_0_60_usd", "ad_revenue_0_70_usd", "ad_revenue_0_80_usd",
                          "ad_revenue_0_90_usd", "ad_revenue_1_00_usd", "ad_revenue_1_50_usd", "ad_revenue_2_00_usd",
                          "ad_revenue_2_50_usd"};
    // Attribution has its own thresholds: it starts at 0.3 and has 0.7, which the analytics list
    // lacks.
    const Names attribution = {"ad_revenue_over_0_3", "ad_revenue_over_0_4", "ad_revenue_over_0_5",
                               "ad_revenue_over_0_7", "ad_revenue_over_1",   "ad_revenue_over_2"};
    // The three spellings of true show that letter case does not matter for these switches.
    const Velloran::RemoteConfigMap switchesOn = {
        {"FB_TRACKING_AD_IMPRESSION", "true"}, {"FB_TRACKING_IMPRESSION", "True"}, {"AF_TRACKING_IMPRESSION", "TRUE"}};
    auto with = [&](Velloran::RemoteConfigMap more) {
        // insert keeps a key that is already there, so a case's own value would win over the
        // common switch.
        more.insert(switchesOn.begin(), switchesOn.end());
        return more;
    };
    struct Case {
        const char* name;
        const char* source;  // none: never stored, read as "unknown"
        Velloran::RemoteConfigMap remote;
        bool ladder;
        size_t purchases;
        bool attribution;
    };
    // Each row gives the expected result for three receivers. The ladder obeys the source lists
    // but not the switches: it still runs with every switch off. Purchases obey the switches but
    // not the lists: ten are sent even where the ladder is denied. Attribution needs both its
    // switch and its lists. With an allow list, a source missing from it is refused, as organic
    // is; with a deny list, only the named sources are refused.
    const std::vector<Case> cases = {
        {"every switch on, no lists", nullptr, switchesOn, true, 10, true},
        {"every switch off", nullptr, {}, true, 0, false},
        {"organic outside both allow lists", "organic",
         with({{"FB_REVENUE_WHITELIST", " media_a, media_b "}, {"AF_REVENUE_WHITELIST", "media_a,media_b"}}), false, 10,
         false},
        {"allowed for the ladder by a list with blanks and empty pieces, denied for attribution", "media_b",
         with({{"FB_REVENUE_WHITELIST", ",media_a , media_b,"}, {"AF_REVENUE_BLACKLIST", "media_b"}}), true, 10, false},
        {"denied for the ladder, allowed for attribution", "media_a",
         with({{"FB_REVENUE_BLACKLIST", "media_a"}, {"AF_REVENUE_WHITELIST", "media_a"}}), false, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdImpressionTracker* tracker = InAFreshRun(AppsFlyerProvider::AdSourceKey, c.source, c.remote);
        // A single impression of 2.5 on a total of 0 climbs everything in one call.
        tracker->OnImpression("IronSource", 2.5);

        EXPECT_EQ(Sent().size(), 7u) << "the analytics thresholds know no switch";
        EXPECT_EQ(SocialLadder(), c.ladder ? ladder : Names{});
        const auto& purchases = SocialSdkSim::Get().purchases;
        // Fatal on a wrong count, before the amounts are looked at. The ten steps up to 1.00 are
        // worth 0.1 each, and the 0.50 steps above them send no purchase.
        ASSERT_EQ(purchases.size(), c.purchases) << "one for each of the first ten steps";
        for (const auto& [amount, currency] : purchases) {
            // Compared with a tolerance, because tenths have no exact binary form.
            EXPECT_NEAR(amount, 0.1, 1e-6);
            EXPECT_EQ(currency, "USD");
        }
        // The table turns the social switches on or off together, so a case that expects purchases
        // also expects the impression event.
        const bool impressionOn = c.purchases > 0;
        ASSERT_EQ(SocialCount("AdImpression"), impressionOn ? 1u : 0u) << "sources do not gate it";
        if (impressionOn) {
            // The front of the list is the oldest event, which proves that the impression goes out
            // ahead of any ladder step.
            const auto& impression = SocialSdkSim::Get().appEvents.front();
            EXPECT_EQ(impression.name, "AdImpression") << "sent before the revenue is counted";
            EXPECT_TRUE(impression.hasValue);
            EXPECT_DOUBLE_EQ(impression.value, 2.5);
            EXPECT_EQ(impression.parameters, (std::map<std::string, std::string>{{"fb_currency", "USD"}}));
        }
        // Compares the whole list, so an extra, missing or misplaced threshold fails too.
        EXPECT_EQ(FakeAttributionService::Running()->events, c.attribution ? attribution : Names{});
    }
    // Only the last case has media_a as its source. Its 13 lines match the 13 ladder steps: the
    // source is checked again at every step, even though each one is refused.
    EXPECT_EQ(Logged(engine::LogType::Log, "AdImpressionTracker :: IsFbWhitelisted :: source=>media_a"), 13u);
}

TEST_F(AdTrackersTest, AThresholdPassedWhileAttributionWasOffIsNeverSentLater) {
    AdImpressionTracker* tracker = MakeTracker();
    FakeRemoteConfigService::Running()->Load({});
    // The total of 0.35 passes 0.3 while the attribution switch is off, so nothing is sent.
    tracker->OnImpression("IronSource", 0.35);
    FakeRemoteConfigService::Running()->Load({{"AF_TRACKING_IMPRESSION", "TRUE"}});
    // The total is now 0.45. Only 0.4 is newly passed; 0.3 was used up while the switch was off
    // and is not made good.
    tracker->OnImpression("IronSource", 0.1);
    EXPECT_EQ(FakeAttributionService::Running()->events, Names{"ad_revenue_over_0_4"});
}

TEST_F(AdTrackersTest, TheDynamicThresholdSendsOnceToWhereItsSwitchesPoint) {
    struct Case {
        const char* name;
        Velloran::RemoteConfigMap remote;
        const char* stored;  // the lifetime revenue of an earlier run, or none
        std::vector<double> impressions;
        std::vector<size_t> social, attribution;  // the dynamic event's count after each impression
    };
    // The counts are running totals, so {1, 1} means sent at the first impression and not repeated
    // at the second. With a threshold of 0.2, impressions of 0.1 give totals of 0.1, 0.2 and 0.3,
    // and the event goes out at the second, where the total equals the threshold. In the last row
    // the stored 0.5 is already above 0.3, so the threshold belongs to the earlier run and nothing
    // is sent.
    const std::vector<Case> cases = {
        {"both switches", {{"AD_REVENUE_DYNAMIC_FB", "true"}, {"AD_REVENUE_DYNAMIC_MMP", "TRUE"}}, nullptr,
         {0.15, 0.15}, {1, 1}, {1, 1}},
        {"the social switch only", {{"AD_REVENUE_DYNAMIC_FB", "TRUE"}}, nullptr, {0.15}, {1}, {0}},
        {"the attribution switch only", {{"AD_REVENUE_DYNAMIC_MMP", "true"}}, nullptr, {0.15}, {0}, {1}},
        {"no switch", {{"AD_REVENUE_DYNAMIC_THRESHOLD", "0.01"}}, nullptr, {0.15}, {0}, {0}},
        {"a remote threshold of 0.2, reached when equalled", {{"AD_REVENUE_DYNAMIC_FB", "true"},
                                                              {"AD_REVENUE_DYNAMIC_THRESHOLD", "0.2"}},
         nullptr, {0.1, 0.1, 0.1}, {0, 1, 1}, {0, 0, 0}},
        {"reached in an earlier run",
         {{"AD_REVENUE_DYNAMIC_FB", "true"}, {"AD_REVENUE_DYNAMIC_MMP", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "0.3"}},
         "0.5", {0.15}, {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdImpressionTracker* tracker = InAFreshRun(AdImpressionTracker::LifetimeRevenueKey, c.stored, c.remote);
        // social and attribution are indexed along with impressions, so a new row needs three
        // lists of the same length.
        for (size_t i = 0; i < c.impressions.size(); ++i) {
            tracker->OnImpression("IronSource", c.impressions[i]);
            EXPECT_EQ(SocialCount("ad_revenue_dynamic_fb"), c.social[i]) << "after impression " << i;
            EXPECT_EQ(AttributionCount("ad_revenue_dynamic_mmp"), c.attribution[i]) << "after impression " << i;
        }
    }
}

TEST_F(AdTrackersTest, APaidImpressionIsRecordedForAnalyticsAndAttributionAndReachesTheTrackerUnlessSwitchedOff) {
    using engine::sim::MediationSdkSim;
    struct Case {
        const char* name;
        Velloran::RemoteConfigMap remote;
        double trackerRevenue;
    };
    // The switch stops the tracker's share and nothing else: the analytics and attribution records
    // below are the same in all three cases. Only the exact text TRUE counts, so "true" leaves the
    // tracker's 0.25 in place.
    for (const Case& c : {Case{"no switch", {}, 0.25},
                          Case{"switched off", {{"Lumkit_DISABLE_SENDING_IMPRESSION_DATA_IS", "TRUE"}}, 0},
                          Case{"compared exactly", {{"Lumkit_DISABLE_SENDING_IMPRESSION_DATA_IS", "true"}}, 0.25}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The attribution id and the remote values are set before the provider is initialized,
        // since the SDK's user id is already expected right after that call.
        FakeAttributionService::Running()->deviceId = "install-7";
        FakeRemoteConfigService::Running()->Load(c.remote);
        auto* provider = engine::GameObject::Create("IronSourceProvider")->AddComponent<IronSourceProvider>();
        provider->SetConsent(true);
        provider->Initialize(true);
        EXPECT_EQ(MediationSdkSim::Get().userId, "install-7") << "the SDK knows the install by the attribution id";

        MediationSdkSim::Get().DeliverImpression(0.25, "net", "interstitial", "Level", "inst-1", false);
        MediationSdkSim::Get().DeliverImpression(std::nullopt, "net", "banner", "Menu", "inst-2", false);
        // The impressions are looked at after two frames, not straight after delivery.
        StepFrames(2);
        EXPECT_DOUBLE_EQ(provider->ImpressionTracker()->LifetimeRevenue(), c.trackerRevenue);
        EXPECT_EQ(FakeAnalyticsService::Running()->Count("ad_impression"), 1u) << "an impression without revenue is ignored";
        const auto& revenues = FakeAttributionService::Running()->revenues;
        // Fatal on a wrong count, because the lines below read element 0.
        ASSERT_EQ(revenues.size(), 1u);
        EXPECT_EQ(revenues[0].network, "net");
        EXPECT_EQ(revenues[0].mediation, Velloran::Attribution::AdRevenueMediation::LevelPlay);
        EXPECT_DOUBLE_EQ(revenues[0].revenue, 0.25);
        EXPECT_EQ(revenues[0].currency, "USD");
        // The ad unit name is the network's instance, inst-1; the placement, Level, is not passed
        // on.
        EXPECT_EQ(revenues[0].parameters,
                  (FakeAttributionService::TextMap{{"ad_type", "interstitial"}, {"ad_unit_name", "inst-1"}}));
    }
}

TEST_F(AdTrackersTest, ShownAdsSendTheirKindAndPlacementAndBannersSendNothing) {
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    // A rewarded ad sends two events, ad and ad_video; an interstitial sends ad alone. With the
    // one fill event for the rewarded kind, that makes four for five calls, as both banner calls
    // send nothing.
    tracker->LogAdShown(AdKind::rewarded, "Coins");
    tracker->LogAdShown(AdKind::interstitial, "Level");
    tracker->LogAdShown(AdKind::banner, "Menu");
    tracker->LogAdFill(AdKind::rewarded);
    tracker->LogAdFill(AdKind::banner);
    const auto& sent = FakeAnalyticsService::Running()->sent;
    ASSERT_EQ(Sent(), (std::vector<std::string>{"ad", "ad_video", "ad", "ad_fill"}));
    EXPECT_EQ(sent[0].parameters, (std::map<std::string, std::string>{{"ad_type", "rewarded"}, {"ad_location", "Coins"}}));
    // ad_video carries the placement but no kind, since its name already tells it.
    EXPECT_EQ(sent[1].parameters, (std::map<std::string, std::string>{{"ad_location", "Coins"}}));
    EXPECT_EQ(sent[2].parameters.at("ad_type"), "interstitial");
    EXPECT_EQ(sent[3].parameters, (std::map<std::string, std::string>{{"ad_type", "rewarded"}}));
}

TEST_F(AdTrackersTest, AFailureIsSentOnlyWhenTheProbeAnswers) {
    engine::testing::LoopbackServer server(engine::testing::LoopbackServer::Transport::Plain,
                                           engine::testing::LoopbackServer::Connections::CloseAfterEachAnswer);
    // An empty 204 answer is enough for the probe to count as a working connection.
    server.Script("/probe", {204, {}, "", 0, false});
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    tracker->probeUrl = server.Url("/probe");
    // The failure is not sent here: the tracker asks the probe address first and sends the event
    // when the answer comes.
    tracker->ReportAdFailure(AdKind::rewarded, "Coins");
    tracker->ReportAdFailure(AdKind::banner, "Menu");
    // Each poll steps one frame, so the engine can take in the answer while the test waits for the
    // network.
    auto sentFail = [this] {
        StepFrames(1);
        return FakeAnalyticsService::Running()->Count("ad_fail") > 0;
    };
    ASSERT_TRUE(engine::testing::PumpUntil(sentFail));
    EXPECT_EQ(FakeAnalyticsService::Running()->sent.back().parameters,
              (std::map<std::string, std::string>{{"ad_type", "rewarded"}, {"ad_location", "Coins"}}));

    // Nothing is expected to answer at this address, so the probe fails and the tracker logs a
    // warning in place of the event.
    tracker->probeUrl = "http://127.0.0.1:1/offline";
    tracker->ReportAdFailure(AdKind::rewarded, "Coins");
    auto warned = [this] {
        StepFrames(1);
        return Logged(engine::LogType::Warning, "No internet connection") > 0;
    };
    ASSERT_TRUE(engine::testing::PumpUntil(warned));
    // Still the one event from the first report: neither the banner's failure nor the one without
    // a connection was sent.
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("ad_fail"), 1u);
}

TEST_F(AdTrackersTest, OnlyAScreenUnderSevenInchesCountsAsNotATablet) {
    // The diagonal is the root of 1080² + 1920², about 2203 pixels; divided by 420 it gives 5.2
    // inches, under the limit of seven.
    engine::Screen::SetResolution(1080, 1920);  // 420 dpi: about 5.2 inches
    EXPECT_FALSE(AnalyticsTracker::IsTablet());
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    tracker->LogNoTablet();
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("no_tablet"), 1u);
    // Marked as once-only, so the analytics service can hold it to one per install.
    EXPECT_TRUE(FakeAnalyticsService::Running()->sent.back().once);

    // The resolution stays the same and only the density drops, so the same pixels now make a
    // screen above the limit.
    engine::sim::IntentSim::Get().xdpi = engine::sim::IntentSim::Get().ydpi = 160;  // 11.5 inches
    EXPECT_TRUE(AnalyticsTracker::IsTablet());
    tracker->LogNoTablet();
    // On a tablet the call sends nothing; the count is still that of the first call.
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("no_tablet"), 1u);
}

}  // namespace
