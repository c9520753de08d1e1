// The impression tracker's revenue ladder and thresholds (one "greater than" rule live and after a
// restart), its remote switches, and the analytics tracker's ad events, failure probe and
// once-only tablet check.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "AsyncTestSupport.h"
#include "LoopbackServer.h"
#include "ads/tracking/AdImpressionTracker.h"
#include "ads/tracking/AnalyticsTracker.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/AndroidSims.h"

using namespace Fernwick::Brisklite;
using adstests::FakeAnalyticsService;

namespace {

class AdTrackersTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", FakeAnalyticsService::TypeName,
                         adstests::FakeRemoteConfigService::TypeName});
    }
    AdImpressionTracker* MakeTracker() {
        auto* tracker = engine::GameObject::Create("AdImpressionTracker")->AddComponent<AdImpressionTracker>();
        tracker->Initialize();
        return tracker;
    }
    static std::vector<std::string> Sent() { return FakeAnalyticsService::Running()->Names(); }
};

TEST_F(AdTrackersTest, TheLifetimeRevenuePassesEachThresholdOnceInOrder) {
    AdImpressionTracker* tracker = MakeTracker();
    tracker->OnImpression("IronSource", 0.15);
    EXPECT_EQ(Sent(), std::vector<std::string>{"ad_revenue_over_0_1"});
    tracker->OnImpression("IronSource", 2.35);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3",
                                                "ad_revenue_over_0_4", "ad_revenue_over_0_5", "ad_revenue_over_1",
                                                "ad_revenue_over_2"}));
    EXPECT_TRUE(FakeAnalyticsService::Running()->sent.back().once);
    EXPECT_EQ(engine::PlayerPrefs::GetString(AdImpressionTracker::LifetimeRevenueKey), "2.5");
    tracker->OnImpression("IronSource", std::nullopt);
    EXPECT_EQ(Sent().size(), 7u);
}

TEST_F(AdTrackersTest, ARevenueEqualToAThresholdPassesItOnlyWhenExceededLiveAndAfterARestart) {
    AdImpressionTracker* tracker = MakeTracker();
    tracker->OnImpression("IronSource", 0.5);
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("ad_revenue_over_0_5"), 0u);

    // The next run starts from the stored 0.5: the threshold is still ahead.
    TearDown();
    SetUp();
    engine::PlayerPrefs::SetString(AdImpressionTracker::LifetimeRevenueKey, "0.5");
    tracker = MakeTracker();
    tracker->OnImpression("IronSource", 0.01);
    EXPECT_EQ(Sent(), std::vector<std::string>{"ad_revenue_over_0_5"});
}

TEST_F(AdTrackersTest, AnUnreadableStoredRevenueCountsAsZeroAndTheDynamicThresholdFallsBack) {
    engine::PlayerPrefs::SetString(AdImpressionTracker::LifetimeRevenueKey, "lots");
    AdImpressionTracker* tracker = MakeTracker();
    EXPECT_DOUBLE_EQ(tracker->LifetimeRevenue(), 0);
    adstests::FakeRemoteConfigService::Running()->Load(
        {{"AD_REVENUE_DYNAMIC_MMP", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "a lot"}});
    EXPECT_DOUBLE_EQ(tracker->DynamicThreshold(), 0.05);
    adstests::FakeRemoteConfigService::Running()->Load(
        {{"AD_REVENUE_DYNAMIC_MMP", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "1.25"}});
    EXPECT_DOUBLE_EQ(tracker->DynamicThreshold(), 1.25);
}

TEST_F(AdTrackersTest, EventNamesWriteTheAmountsInvariantly) {
    EXPECT_EQ(AdImpressionTracker::ThresholdEventName(0.1), "ad_revenue_over_0_1");
    EXPECT_EQ(AdImpressionTracker::ThresholdEventName(2), "ad_revenue_over_2");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(0.1), "ad_revenue_0_10_usd");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(1.5), "ad_revenue_1_50_usd");
    EXPECT_EQ(AdImpressionTracker::LadderEventName(50), "ad_revenue_50_00_usd");
}

TEST_F(AdTrackersTest, ShownAdsSendTheirKindAndPlacementAndBannersSendNothing) {
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    tracker->LogAdShown(AdKind::rewarded, "Coins");
    tracker->LogAdShown(AdKind::interstitial, "Level");
    tracker->LogAdShown(AdKind::banner, "Menu");
    tracker->LogAdFill(AdKind::rewarded);
    tracker->LogAdFill(AdKind::banner);
    const auto& sent = FakeAnalyticsService::Running()->sent;
    ASSERT_EQ(Sent(), (std::vector<std::string>{"ad", "ad_video", "ad", "ad_fill"}));
    EXPECT_EQ(sent[0].parameters, (std::map<std::string, std::string>{{"ad_type", "rewarded"}, {"ad_location", "Coins"}}));
    EXPECT_EQ(sent[1].parameters, (std::map<std::string, std::string>{{"ad_location", "Coins"}}));
    EXPECT_EQ(sent[2].parameters.at("ad_type"), "interstitial");
    EXPECT_EQ(sent[3].parameters, (std::map<std::string, std::string>{{"ad_type", "rewarded"}}));
}

TEST_F(AdTrackersTest, AFailureIsSentOnlyWhenTheProbeAnswers) {
    engine::testing::LoopbackServer server(engine::testing::LoopbackServer::Transport::Plain,
                                           engine::testing::LoopbackServer::Connections::CloseAfterEachAnswer);
    server.Script("/probe", {204, {}, "", 0, false});
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    tracker->probeUrl = server.Url("/probe");
    tracker->ReportAdFailure(AdKind::rewarded, "Coins");
    tracker->ReportAdFailure(AdKind::banner, "Menu");
    auto sentFail = [this] {
        StepFrames(1);
        return FakeAnalyticsService::Running()->Count("ad_fail") > 0;
    };
    ASSERT_TRUE(engine::testing::PumpUntil(sentFail));
    EXPECT_EQ(FakeAnalyticsService::Running()->sent.back().parameters,
              (std::map<std::string, std::string>{{"ad_type", "rewarded"}, {"ad_location", "Coins"}}));

    tracker->probeUrl = "http://127.0.0.1:1/offline";
    tracker->ReportAdFailure(AdKind::rewarded, "Coins");
    auto warned = [this] {
        StepFrames(1);
        return Logged(engine::LogType::Warning, "No internet connection") > 0;
    };
    ASSERT_TRUE(engine::testing::PumpUntil(warned));
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("ad_fail"), 1u);
}

TEST_F(AdTrackersTest, OnlyAScreenUnderSevenInchesCountsAsNotATablet) {
    engine::Screen::SetResolution(1080, 1920);  // 420 dpi: about 5.2 inches
    EXPECT_FALSE(AnalyticsTracker::IsTablet());
    auto* tracker = engine::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    tracker->LogNoTablet();
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("no_tablet"), 1u);
    EXPECT_TRUE(FakeAnalyticsService::Running()->sent.back().once);

    engine::sim::IntentSim::Get().xdpi = engine::sim::IntentSim::Get().ydpi = 160;  // 11.5 inches
    EXPECT_TRUE(AnalyticsTracker::IsTablet());
    tracker->LogNoTablet();
    EXPECT_EQ(FakeAnalyticsService::Running()->Count("no_tablet"), 1u);
}

}  // namespace
