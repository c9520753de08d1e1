// The interstitial, rewarded and banner mechanisms over a scripted provider: network ads when
// ready, a failure one frame later when nothing can be shown, the remote keys read only once the
// remote configuration loads, and the banner's turns, renewal and suspensions.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/core/Lumkit.h"
#include "ads/mechanisms/BannerMechanism.h"
#include "ads/mechanisms/InterstitialMechanism.h"
#include "ads/mechanisms/RewardedMechanism.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/MediationSims.h"

using namespace Fernwick::Brisklite;
using adstests::FakeRemoteConfigService;

namespace {

// Answers as the test says and records what it was asked.
class ScriptedProvider : public AdsProvider {
public:
// Writes the subscribe and unsubscribe pair for one event. Kind must match the event's signature:
// Handler takes nothing, TextHandler takes a string. Events this provider does not raise share one
// of the two unused members, so the mechanisms can subscribe and unsubscribe as usual without
// hearing anything.
#define SCRIPTED_EVENT(Name, Kind, Event)                          \
    Id Add##Name(Kind h) override { return Event.Add(std::move(h)); } \
    void Remove##Name(Id id) override { Event.Remove(id); }
    SCRIPTED_EVENT(InterstitialShowFailed, Handler, interstitialShowFailed)
    SCRIPTED_EVENT(InterstitialClosed, Handler, interstitialClosed)
    SCRIPTED_EVENT(InterstitialLoaded, Handler, unused)
    SCRIPTED_EVENT(InterstitialLoadFailed, Handler, unused)
    SCRIPTED_EVENT(InterstitialShown, TextHandler, interstitialShown)
    SCRIPTED_EVENT(InterstitialClicked, Handler, unused)
    SCRIPTED_EVENT(InterstitialLoadRequested, Handler, unused)
    SCRIPTED_EVENT(RewardedAvailable, Handler, unused)
    SCRIPTED_EVENT(RewardedUnavailable, Handler, unused)
    SCRIPTED_EVENT(RewardedShown, TextHandler, rewardedShown)
    SCRIPTED_EVENT(RewardedCompleted, Handler, rewardedCompleted)
    SCRIPTED_EVENT(RewardedShowFailed, TextHandler, rewardedShowFailed)
    SCRIPTED_EVENT(RewardedCanceled, Handler, unused)
    SCRIPTED_EVENT(RewardedClicked, Handler, unused)
    SCRIPTED_EVENT(RewardedShowStarted, Handler, unused)
    SCRIPTED_EVENT(BannerDisplayed, Handler, bannerDisplayed)
    SCRIPTED_EVENT(BannerHidden, Handler, unused)
    SCRIPTED_EVENT(BannerLoadFailed, Handler, unused)
    SCRIPTED_EVENT(BannerClicked, TextHandler, unusedText)
#undef SCRIPTED_EVENT

    void Initialize(bool) override {}
    void SetConsent(bool) override {}
    void PrepareInterstitial() override {}
    // One flag answers for interstitials and videos alike, whatever the placement.
    bool IsInterstitialReady(const std::string&) override { return ready; }
    // The whole ad plays inside the call: recorded, shown, closed. A test therefore sees the
    // result without stepping a frame.
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("interstitial " + placement);
        interstitialShown.Invoke(placement);
        interstitialClosed.Invoke();
    }
    bool IsRewardedReady(const std::string&) override { return ready; }
    bool IsRewardedShowing() override { return false; }
    // Ends with the reward at once; a cancelled video is not modelled.
    void ShowVideoForCoin(const std::string& placement) override {
        calls.push_back("video " + placement);
        rewardedShown.Invoke(placement);
        rewardedCompleted.Invoke();
    }
    void ShowBanner() override { calls.push_back("show banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }

    bool ready = true;
    std::vector<std::string> calls;
    Velloran::MulticastEvent<> interstitialShowFailed, interstitialClosed, rewardedCompleted, bannerDisplayed, unused;
    Velloran::MulticastEvent<const std::string&> interstitialShown, rewardedShown, rewardedShowFailed, unusedText;
};

class AdMechanismsTest : public adstests::AdsTest {
protected:
    // The test thread is named the main thread before the core starts. The core's host service is
    // the fake remote configuration, which has loaded nothing until a test calls Load.
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", FakeRemoteConfigService::TypeName});
    }
    template <class M>
    M* Make() {
        // The game object owns the mechanism, so the pointer is good only while that object lives.
        auto* mechanism = engine::GameObject::Create("Mechanism")->AddComponent<M>();
        mechanism->Initialize();
        return mechanism;
    }
    ScriptedProvider provider_;
    std::vector<std::string> events_;
};

TEST_F(AdMechanismsTest, AReadyNetworkAdIsShownAndNothingToShowFailsOneFrameLater) {
    auto* interstitial = Make<InterstitialMechanism>();
    auto* rewarded = Make<RewardedMechanism>();
    interstitial->Shown.Add([this](const std::string& p) { events_.push_back("shown " + p); });
    interstitial->Closed.Add([this] { events_.push_back("closed"); });
    interstitial->Failed.Add([this] { events_.push_back("failed"); });
    rewarded->Completed.Add([this] { events_.push_back("completed"); });
    rewarded->Failed.Add([this](const std::string& p) { events_.push_back("video failed " + p); });

    interstitial->ShowInterstitial("Level");  // no provider yet, no cross-promotion
    rewarded->ShowRewarded("Coins");
    // The failures must not arrive inside the Show calls; they come with the next frame, in the
    // order of the requests.
    EXPECT_TRUE(events_.empty());
    StepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"failed", "video failed Coins"}));

    events_.clear();
    interstitial->AttachProvider(&provider_);
    rewarded->AttachProvider(&provider_);
    EXPECT_TRUE(interstitial->IsReady("Level"));
    EXPECT_TRUE(rewarded->IsAvailable("Coins", false));
    interstitial->ShowInterstitial("Level");
    rewarded->ShowRewarded("Coins");
    // No frame is stepped here: with an ad ready, the provider's events pass straight through the
    // mechanisms to the listeners.
    EXPECT_EQ(events_, (std::vector<std::string>{"shown Level", "closed", "completed"}));
    EXPECT_EQ(provider_.calls, (std::vector<std::string>{"interstitial Level", "video Coins"}));

    provider_.ready = false;
    // With the provider attached but not ready there is no other source to fall back on, so both
    // answers turn false.
    EXPECT_FALSE(interstitial->IsReady("Level"));
    EXPECT_FALSE(rewarded->IsAvailable("Coins", true));
}

TEST_F(AdMechanismsTest, TheRemoteKeysAreReadOnlyOnceTheRemoteConfigurationLoads) {
    // Injected before Bootstrap, so that the local configuration is there when the kit starts.
    engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                  "<plist><dict><key>ZoviInterstitialInterval</key><string>3</string></dict></plist>");
    Lumkit::Bootstrap();
    auto* interstitial = Make<InterstitialMechanism>();
    EXPECT_EQ(interstitial->Interval(), 0) << "no load yet: the local value waits";
    FakeRemoteConfigService::Running()->Load({{"ZoviInterstitialMaxNumber", "two"}, {"CpInterstitialPreFillDelay", "30"}});
    // The load lacks the interval key, so the local 3 is used. "two" is no number and gives -1,
    // while "30" is read as 30.
    EXPECT_EQ(interstitial->Interval(), 3) << "the local value serves when the remote one is empty";
    EXPECT_EQ(interstitial->MaxNumber(), -1);
    EXPECT_FLOAT_EQ(interstitial->PreFillDelay(), 30);
    FakeRemoteConfigService::Running()->Load({{"ZoviInterstitialInterval", "x"}});
    // A remote value that is present but unreadable gives 0. It does not bring back the local 3,
    // which stands in only for an empty remote value.
    EXPECT_EQ(interstitial->Interval(), 0);
}

TEST_F(AdMechanismsTest, TheBannerWaitsForTheKitAndComesBackAfterAFullScreenAd) {
    TearDown();
    SetUp();
    // The fixture's core runs the remote configuration service. This test needs the consent
    // service in its place, so the core is stopped and started again with that one.
    adstests::StopFrameworkCore();
    StartCore("{}", {"Velloran.IHostService", adstests::FakeConsentService::TypeName});
    engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                  "<plist><dict><key>BannerRefreshTime</key><string>soon</string></dict></plist>");
    int displayed = 0, videoSucceeded = 0, videoFailed = 0;
    Lumkit::AddBannerDisplayedListener([&] { ++displayed; });
    Lumkit::AddRewardedCompletedListener([&] { ++videoSucceeded; });
    Lumkit::AddRewardedShowFailedListener([&] { ++videoFailed; });
    Lumkit::Bootstrap();
    Lumkit::ShowBanner();
    ASSERT_NE(BannerMechanism::Instance(), nullptr);
    // The early request is not queued, which is why ShowBanner is called again once the SDK has
    // started.
    EXPECT_FALSE(BannerMechanism::Instance()->IsWanted()) << "before the ads start the request is dropped";

    // Consent is what lets the SDK start; the kit reports it initialized two frames later.
    adstests::FakeConsentService::Running()->Answer(Velloran::Privacy::ConsentStatus::Granted);
    StepFrames(2);
    ASSERT_TRUE(Lumkit::IsSdkInitialized());
    auto& sdk = engine::sim::MediationSdkSim::Get();
    Lumkit::ShowBanner();
    EXPECT_EQ(sdk.bannerLoads, 1);
    EXPECT_TRUE(BannerMechanism::IsShowing());
    // The listener has been called twice although the SDK loaded a single banner, so display
    // notices must not be taken as a count of loads.
    EXPECT_EQ(displayed, 2);
    EXPECT_EQ(Logged(engine::LogType::Warning, "zovi banner time refresh parse error: "), 1u);
    // "soon" cannot be parsed: one warning is logged and the period becomes 20.
    EXPECT_FLOAT_EQ(BannerMechanism::Instance()->RefreshPeriod(), 20);

    // Nothing to show: the banner stays and the video fails.
    Lumkit::ShowRewarded("Coins");
    // The failure needs frames to arrive, as in the mechanism's own test.
    StepFrames(2);
    EXPECT_EQ(videoFailed, 1);
    EXPECT_TRUE(BannerMechanism::IsShowing());

    // A video hides the banner while it plays; the reward brings it back.
    sdk.SetRewardedAvailable(true);
    Lumkit::ShowRewarded("Coins");
    // Checked before any frame is stepped: the banner is hidden as part of the request, not when
    // the video appears.
    EXPECT_FALSE(BannerMechanism::IsShowing());
    EXPECT_EQ(sdk.bannerHides, 1);
    // Enough frames for the simulated video to play out and give its reward.
    StepFrames(70);
    EXPECT_EQ(videoSucceeded, 1);
    EXPECT_TRUE(BannerMechanism::IsShowing());
    // The banner returns by displaying the one already loaded; the load count below is still 1.
    EXPECT_EQ(sdk.bannerDisplays, 1);

    // Without an interval the mechanism never renews the banner.
    StepFrames(60 * 25);
    // 1500 frames are 25 seconds at sixty a second, longer than the period of 20, and still no
    // second load follows.
    EXPECT_EQ(sdk.bannerLoads, 1);
    Lumkit::HideBanner();
    // Hiding withdraws the wish for a banner as well as the banner itself, whereas during the
    // video it was to come back.
    EXPECT_FALSE(BannerMechanism::Instance()->IsWanted());
    EXPECT_FALSE(sdk.bannerVisible);
}

}  // namespace
