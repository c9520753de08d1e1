// The network ads provider over the simulated mediation SDK: the start and its settings, the
// interstitial load guard and capped back-off, every show answer of interstitials and rewarded
// videos, the banner's loads and hides, and paid impressions delivered from another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AdsFixture.h"
#include "ads/attribution/AttributionGlue.h"
#include "ads/core/Lumkit.h"
#include "ads/provider/IronSourceProvider.h"
#include "ads/tracking/AdImpressionTracker.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/MediationSims.h"

using namespace Fernwick::Brisklite;
using engine::sim::MediationSdkSim;
using engine::sim::Reply;

namespace {

// Every provider event is written as text into one list, so a test compares kinds, placements and
// order in a single check. The simulator's replies are set before Make where they concern the
// start, because the SDK can answer while Initialize is still running.
class IronSourceProviderTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Makes the test's own thread the main one, which the paid impressions from another thread
        // have to reach.
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", adstests::FakeAnalyticsService::TypeName});
    }
    // The handlers and the consent are in place before Initialize, so whatever the start raises is
    // recorded and the SDK starts with the consent known. The fixture only borrows the provider
    // from its game object: after a TearDown the pointer must not be used until Make sets it
    // again.
    IronSourceProvider* Make(bool autoCaching = true) {
        provider_ = engine::GameObject::Create("IronSourceProvider")->AddComponent<IronSourceProvider>();
        provider_->AddInterstitialShown([this](const std::string& p) { events_.push_back("shown " + p); });
        provider_->AddInterstitialClosed([this] { events_.push_back("closed"); });
        provider_->AddInterstitialShowFailed([this] { events_.push_back("show failed"); });
        provider_->AddInterstitialClicked([this] { events_.push_back("clicked"); });
        provider_->AddRewardedShown([this](const std::string& p) { events_.push_back("video " + p); });
        provider_->AddRewardedCompleted([this] { events_.push_back("completed"); });
        provider_->AddRewardedCanceled([this] { events_.push_back("canceled"); });
        provider_->AddRewardedShowFailed([this](const std::string& p) { events_.push_back("video failed " + p); });
        provider_->AddBannerDisplayed([this] { events_.push_back("banner displayed"); });
        provider_->AddBannerHidden([this] { events_.push_back("banner hidden"); });
        provider_->SetConsent(true);
        provider_->Initialize(autoCaching);
        return provider_;
    }
    static MediationSdkSim& Sdk() { return MediationSdkSim::Get(); }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, since a float product
    // may end just below a whole number: 4.9 s gives 294 frames and 0.1 s gives 6.
    void Seconds(float s) { StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    IronSourceProvider* provider_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(IronSourceProviderTest, TheStartHandsTheSdkItsKeySegmentConsentAndSwitches) {
    // The stored source holds a hyphen, an underscore and a space; the segment must carry it
    // without them, as netabc.
    engine::PlayerPrefs::SetString(AppsFlyerProvider::AdSourceKey, "net-a_b c");
    Make();
    EXPECT_EQ(Sdk().consents, std::vector<bool>{true});
    EXPECT_EQ(Sdk().keyValues.at("do_not_sell"), "false");
    EXPECT_EQ(Sdk().segment.at("AdSource"), "netabc");
    EXPECT_EQ(Sdk().segment.at("RAMMemory"), "4096");
    EXPECT_EQ(Sdk().networkTracking, std::vector<bool>{true});
    EXPECT_TRUE(Sdk().clientSideCallbacks);
    EXPECT_EQ(Sdk().initCalls, 1);
    EXPECT_TRUE(provider_->IsInitialized());
    EXPECT_NE(provider_->ImpressionTracker(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Sdk().interstitialLoads, 1) << "automatic caching loads at the end of the first frame";
}

TEST_F(IronSourceProviderTest, BeforeTheSdkHasStartedNothingIsShownOrReported) {
    // The SDK's answer is held back until DeliverLate, which keeps the provider between its call
    // to start and the end of the start.
    Sdk().init.reply = Reply::Late;
    Make();
    // Both ads are available on the SDK's side, so the refusals below can only come from the
    // unfinished start.
    Sdk().interstitialReady = Sdk().rewardedAvailable = true;
    EXPECT_FALSE(provider_->IsInterstitialReady("Default"));
    EXPECT_FALSE(provider_->IsRewardedReady("Default"));
    provider_->ShowInterstitial("Default");
    provider_->ShowVideoForCoin("Default");
    StepFrames(2);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(Sdk().interstitialShows.empty());
    Sdk().late.DeliverLate();
    EXPECT_TRUE(provider_->IsInitialized());
    EXPECT_TRUE(provider_->IsInterstitialReady("Default"));
}

TEST_F(IronSourceProviderTest, OverlappingLoadsAreDroppedForFiveSecondsAndFailuresBackOffToACap) {
    // The load is never answered, so only the passing of time can let another one through.
    Sdk().interstitialLoad.reply = Reply::Never;
    // Automatic caching is off so that the counted loads are those caused by the readiness
    // question, which starts a load whenever it answers no.
    Make(false);
    provider_->IsInterstitialReady("Default");  // not ready: loads
    Seconds(4.9f);
    provider_->IsInterstitialReady("Default");
    EXPECT_EQ(Sdk().interstitialLoads, 1);
    // 4.9 s and 0.1 s reach the five seconds, and the same question now loads again.
    Seconds(0.1f);
    provider_->IsInterstitialReady("Default");
    EXPECT_EQ(Sdk().interstitialLoads, 2);

    // The fixture is restarted inside the test, so the back-off below begins with a fresh
    // simulator whose loads count from zero.
    TearDown();
    SetUp();
    Sdk().interstitialLoad.reply = Reply::Fail;
    Make(false);
    provider_->IsInterstitialReady("Default");  // fails at once: 1.41 s
    Seconds(1.3f);
    EXPECT_EQ(Sdk().interstitialLoads, 1);
    Seconds(0.2f);
    EXPECT_EQ(Sdk().interstitialLoads, 2);  // fails again: 2 s
    // The second load went out about 1.41 s after the first and the next wait is 2 s, so the third
    // is due near 3.41 s. The checks stand on either side of that, at 3.4 s and 3.6 s.
    Seconds(1.9f);
    EXPECT_EQ(Sdk().interstitialLoads, 2);
    Seconds(0.2f);
    EXPECT_EQ(Sdk().interstitialLoads, 3);
    Sdk().interstitialLoad.reply = Reply::Succeed;  // the third try (after 2.83 s) succeeds
    Seconds(3.0f);
    EXPECT_EQ(Sdk().interstitialLoads, 4);
    EXPECT_TRUE(provider_->IsInterstitialReady("Default"));

    // The delay is the square root of two raised to the number of failures: 1.41 s, 2 s, 2.83 s,
    // and 64 s at the twelfth. At the fortieth it would be 2 to the 20th, over a million seconds,
    // so the cap applies.
    EXPECT_FLOAT_EQ(IronSourceProvider::RetryDelay(1), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(IronSourceProvider::RetryDelay(12), 64.0f);
    EXPECT_FLOAT_EQ(IronSourceProvider::RetryDelay(40), IronSourceProvider::MaxRetrySeconds);
}

TEST_F(IronSourceProviderTest, InterstitialShowsReportEachAnswerAndLoadAgain) {
    using Show = MediationSdkSim::InterstitialShow;
    struct Case {
        Show answer;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {Show::OpenedThenClosed, {"shown Level", "closed"}},
        {Show::OpenedClickedClosed, {"shown Level", "clicked", "closed"}},
        {Show::ShowFailed, {"show failed"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // SetUp leaves the list alone, so each round empties it before a new provider writes to
        // it.
        events_.clear();
        Sdk().interstitialShow = c.answer;
        Make();
        StepFrames(1);
        ASSERT_TRUE(provider_->IsInterstitialReady("Level"));
        // Taken just before the show: each answer, a failed show included, must lead to exactly
        // one further load.
        const int loads = Sdk().interstitialLoads;
        provider_->ShowInterstitial("Level");
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(Sdk().interstitialLoads, loads + 1);
    }
    // A capped placement is not ready and shows nothing; a close while none shows is ignored.
    events_.clear();
    // This part goes on with the provider of the last case, whose show failed, so no interstitial
    // is open when the close is notified.
    Sdk().cappedPlacements = {"Capped"};
    StepFrames(1);
    EXPECT_FALSE(provider_->IsInterstitialReady("Capped"));
    provider_->ShowInterstitial("Capped");
    Sdk().Notify("onInterstitialAdClosed");
    EXPECT_TRUE(events_.empty());
}

TEST_F(IronSourceProviderTest, ARewardedVideoSettlesASecondAfterItsCloseWhicheverComesFirst) {
    using Show = MediationSdkSim::RewardedShow;
    struct Case {
        Show answer;
        std::vector<std::string> events;
        int showed, canceled;
    };
    // The reward may come before or after the close with the same result. A video closed without a
    // reward counts as showed and as canceled, while a failed show counts as neither.
    const std::vector<Case> cases = {
        {Show::RewardedThenClosed, {"video Coins", "completed"}, 1, 0},
        {Show::ClosedThenRewarded, {"video Coins", "completed"}, 1, 0},
        {Show::ClosedWithoutReward, {"video Coins", "canceled"}, 1, 1},
        {Show::ShowFailed, {"video failed Coins"}, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        events_.clear();
        Sdk().rewardedShow = c.answer;
        Make();
        Sdk().SetRewardedAvailable(true);
        provider_->ShowVideoForCoin("Coins");
        // Only the opening or the failed show may be listed at 0.9 s. At 1.1 s the outcome must
        // have followed, because the provider waits a second after the close for a reward that
        // comes late.
        Seconds(0.9f);
        EXPECT_LE(events_.size(), 1u) << "nothing settled before a second";
        Seconds(0.2f);
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(IronSourceProvider::ShowedVideoKey), c.showed);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(IronSourceProvider::CanceledVideoKey), c.canceled);
    }
    // Without an available video the failure comes at the end of the frame and counts nothing.
    events_.clear();
    // The last case left the showed counter at 0, so the 0 expected at the end means that this
    // attempt added nothing.
    Sdk().SetRewardedAvailable(false);
    provider_->ShowVideoForCoin("Coins");
    // Still empty right after the call: the failure is not raised from inside ShowVideoForCoin but
    // a frame later.
    EXPECT_TRUE(events_.empty());
    StepFrames(1);
    EXPECT_EQ(events_, std::vector<std::string>{"video failed Coins"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(IronSourceProvider::ShowedVideoKey), 0);
}

TEST_F(IronSourceProviderTest, TheBannerWaitsForTheSdkAndFollowsWhetherItIsStillWanted) {
    Sdk().init.reply = Reply::Late;
    Make();
    // Asked for before the SDK has started, the banner is remembered as wanted but not loaded,
    // however long the wait. The late start then leads to a load within a second, without a second
    // call.
    provider_->ShowBanner();
    EXPECT_TRUE(provider_->IsBannerWanted());
    Seconds(2.5f);
    EXPECT_EQ(Sdk().bannerLoads, 0);
    Sdk().late.DeliverLate();
    Seconds(1.0f);
    EXPECT_EQ(Sdk().bannerLoads, 1);
    EXPECT_EQ(Sdk().bannerLoadArguments.front(), "SMART, BOTTOM");
    // One load gives two displayed events here, so a listener has to cope with being told twice.
    EXPECT_EQ(events_, (std::vector<std::string>{"banner displayed", "banner displayed"}));

    // Hidden while loading: displayed once, then hidden at the end of the frame.
    TearDown();
    SetUp();
    events_.clear();
    // A late answer keeps the load open while the banner is shown and hidden again.
    Sdk().bannerLoad.reply = Reply::Late;
    Make();
    provider_->ShowBanner();
    provider_->HideBanner();
    EXPECT_FALSE(provider_->IsBannerWanted());
    // The finished load is still reported as displayed, although the banner is no longer wanted;
    // the hide that undoes it comes with the next frame.
    Sdk().late.DeliverLate();
    EXPECT_EQ(events_, std::vector<std::string>{"banner displayed"});
    StepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"banner displayed", "banner hidden"}));
    EXPECT_EQ(Sdk().bannerHides, 1);
}

TEST_F(IronSourceProviderTest, FailedBannerLoadsAreRetriedAfterAGrowingWait) {
    Sdk().bannerLoad.reply = Reply::Fail;
    Make();
    provider_->ShowBanner();
    EXPECT_EQ(Sdk().bannerLoads, 1);
    // The failed banner is destroyed at once and not kept for the retry.
    EXPECT_EQ(Sdk().bannerDestroys, 1);
    // The waits grow as for interstitials: 1.3 s is short of 1.41 s and 1.5 s is past it. The
    // third load is due near 3.41 s, between the checks at 3.3 s and 3.5 s, and the fourth 2.83 s
    // later, within the last three seconds.
    Seconds(1.3f);
    EXPECT_EQ(Sdk().bannerLoads, 1);
    Seconds(0.2f);
    EXPECT_EQ(Sdk().bannerLoads, 2);  // then 2 s
    Seconds(1.8f);
    EXPECT_EQ(Sdk().bannerLoads, 2);
    Seconds(0.2f);
    EXPECT_EQ(Sdk().bannerLoads, 3);
    Sdk().bannerLoad.reply = Reply::Succeed;
    Seconds(3.0f);
    EXPECT_EQ(Sdk().bannerLoads, 4);
    EXPECT_TRUE(Sdk().bannerVisible);
}

TEST_F(IronSourceProviderTest, PaidImpressionsFromAnotherThreadReachTheTrackerOnTheMainThread) {
    Make();
    Sdk().DeliverImpression(0.25, "net", "interstitial", "Level", "inst-1", true);
    // An impression without a revenue must change nothing: the lifetime sum stays at 0.25 and only
    // one ad_impression is sent.
    Sdk().DeliverImpression(std::nullopt, "net", "banner", "Menu", "inst-2", true);
    // The impressions are handled in the main thread's frames, so nothing may be expected of the
    // tracker before some have run.
    StepFrames(2);
    EXPECT_DOUBLE_EQ(provider_->ImpressionTracker()->LifetimeRevenue(), 0.25);
    auto analytics = adstests::FakeAnalyticsService::Running();
    // Must hold before the search below, whose result is dereferenced without a check against the
    // end.
    ASSERT_EQ(analytics->Count("ad_impression"), 1u);
    const auto& sent = *std::find_if(analytics->sent.begin(), analytics->sent.end(),
                                     [](const auto& e) { return e.name == "ad_impression"; });
    EXPECT_EQ(sent.parameters.at("ad_platform"), "ironSource");
    EXPECT_EQ(sent.parameters.at("ad_source"), "net");
    EXPECT_EQ(sent.parameters.at("ad_format"), "interstitial");
    EXPECT_EQ(sent.parameters.at("ad_unit_name"), "Level");
    EXPECT_EQ(sent.parameters.at("value"), "0.25");
}

}  // namespace
