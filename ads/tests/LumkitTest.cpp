// The kit facade's start-up: the host object and its parts, the ads start once consent was asked
// for every type (after the remote configuration or the deep-link wait when configured), the
// provider made once with the consent, later consent changes reaching the mediation SDK, the local
// property list, and a destroyed kit answering as none.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/attribution/AttributionGlue.h"
#include "ads/core/Lumkit.h"
#include "ads/mechanisms/BannerMechanism.h"
#include "ads/provider/IronSourceProvider.h"
#include "ads/tester/KitTester.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/utility/ThreadUtility.h"
#include "framework/social/SocialServices.h"
#include "sims/AndroidSims.h"
#include "sims/MediationSims.h"

using namespace Fernwick::Brisklite;
using adstests::FakeConsentService;
using adstests::FakeRemoteConfigService;
using engine::sim::MediationSdkSim;
using Velloran::Privacy::ConsentStatus;

namespace {

// Wraps the entries in the smallest property list with a dictionary at its top. They are inserted
// as they are, so a caller must pass well-formed key and value pairs.
std::string Plist(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE plist><plist version="1.0"><dict>)" + entries +
           "</dict></plist>";
}

// Leaves the core and the kit for each test to start, because the local configuration, the stored
// first-session flag or the SDK's state often has to be in place before Bootstrap.
class LumkitTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
    }
    // Starts the core with consent and analytics, but not the kit: a test calls Bootstrap itself.
    // The listener counts how often the ads' start is announced; the count is not reset by SetUp,
    // so a test that loops over cases cannot compare it with 1.
    void Start(bool withRemoteConfig = false, const std::vector<std::string>& more = {}) {
        std::vector<std::string> services{"Velloran.IHostService", FakeConsentService::TypeName,
                                          adstests::FakeAnalyticsService::TypeName};
        if (withRemoteConfig) services.push_back(FakeRemoteConfigService::TypeName);
        services.insert(services.end(), more.begin(), more.end());
        StartCore("{}", services);
        Lumkit::AddSdkInitializedListener([this] { ++sdkInitialized_; });
    }
    // Needs a living host, as the pointer is used unchecked. The names come in the order of the
    // children, which the first test compares exactly.
    static std::vector<std::string> ChildNames() {
        std::vector<std::string> names;
        engine::Transform* host = Lumkit::Host()->transform();
        for (int i = 0; i < host->childCount(); ++i) names.push_back(host->GetChild(i)->gameObject()->name());
        return names;
    }
    static size_t CountChildren(const std::string& name) {
        const auto names = ChildNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    int sdkInitialized_ = 0;
};

TEST_F(LumkitTest, TheAdsStartOnceConsentWasAskedAndTheProviderTakesTheNetworksConsent) {
    // Injected before Bootstrap, so that the app key and the app id are there when the kit looks
    // them up.
    engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                  Plist("<key>IronSource_id</key><string>app-key-1</string>"
                                        "<key>appId</key><string>com.example.game</string>"));
    Start();
    Lumkit::Bootstrap();
    ASSERT_NE(Lumkit::Host(), nullptr);
    // The mediation provider is not among the children yet: it is made when the ads start, after
    // the consent answer.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"InterstitialMechanism", "RewardedMechanism",
                                                      "DeviceRegionMechanism", "AnalyticsTracker", "AppsFlyerProvider",
                                                      "BannerMechanism"}));
    EXPECT_EQ(Lumkit::GetAppId(), "com.example.game");
    // The default of 1 would show a flag that was never written. Bootstrap stores 0, which makes
    // the next launch a later one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Lumkit::FirstSessionKey, 1), 0);
    StepFrames(3);
    EXPECT_FALSE(Lumkit::IsSdkInitialized()) << "consent not asked yet";
    EXPECT_EQ(Lumkit::Instance()->Provider(), nullptr);

    // Until now the consent was neither granted nor denied, and three frames did not start the
    // ads. The answer alone sets the start off.
    FakeConsentService::Running()->Answer(ConsentStatus::Granted);
    StepFrames(2);
    EXPECT_TRUE(Lumkit::IsSdkInitialized());
    EXPECT_EQ(sdkInitialized_, 1);
    EXPECT_EQ(CountChildren("IronSourceProvider"), 1u);
    EXPECT_EQ(MediationSdkSim::Get().appKey, "app-key-1");
    EXPECT_EQ(MediationSdkSim::Get().consents, std::vector<bool>{true});
    EXPECT_EQ(MediationSdkSim::Get().keyValues.at("do_not_sell"), "false");

    // More consent answers check the providers again: still one start, one provider, one
    // attribution provider; a withdrawal reaches the mediation SDK.
    FakeConsentService::Running()->Answer(ConsentStatus::Denied);
    StepFrames(2);
    EXPECT_EQ(sdkInitialized_, 1);
    EXPECT_EQ(CountChildren("IronSourceProvider"), 1u);
    EXPECT_EQ(CountChildren("AppsFlyerProvider"), 1u);
    // The withdrawal is passed on to the running SDK as a second consent entry and as do_not_sell
    // turned to "true", without another start.
    EXPECT_EQ(MediationSdkSim::Get().consents, (std::vector<bool>{true, false}));
    EXPECT_EQ(MediationSdkSim::Get().keyValues.at("do_not_sell"), "true");
    EXPECT_EQ(adstests::FakeAnalyticsService::Running()->Count("no_tablet"), 3u) << "asked at every check";
}

TEST_F(LumkitTest, ACoreStartedAgainChecksTheProvidersAgainWithoutASecondStart) {
    Start();
    Lumkit::Bootstrap();
    FakeConsentService::Running()->Answer(ConsentStatus::Granted);
    StepFrames(2);
    ASSERT_TRUE(Lumkit::IsSdkInitialized());
    // Only the core is stopped; the kit's host and its provider live on and meet a new consent
    // service.
    adstests::StopFrameworkCore();
    StartCore("{}", {"Velloran.IHostService", FakeConsentService::TypeName, adstests::FakeAnalyticsService::TypeName});
    // Exactly one handler: none would mean that the kit stayed with the old service, two that it
    // hooked itself twice.
    EXPECT_EQ(FakeConsentService::Running()->ChangedHandlers(), 1u) << "hooked to the new consent service";
    FakeConsentService::Running()->Answer(ConsentStatus::Granted);
    StepFrames(2);
    EXPECT_EQ(sdkInitialized_, 1);
    EXPECT_EQ(CountChildren("IronSourceProvider"), 1u);
    EXPECT_EQ(CountChildren("AppsFlyerProvider"), 1u);
}

TEST_F(LumkitTest, AStartAfterTheRemoteConfigurationWaitsForItsLoadOrFailure) {
    // A failed load must release the start just as a successful one does, or the ads would wait
    // for ever without a configuration.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "loading fails" : "loading succeeds");
        TearDown();
        SetUp();
        engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                      Plist("<key>initialize_after_remote_config</key><string>TRUE</string>"));
        Start(true);
        Lumkit::Bootstrap();
        // With the consent given, the remote configuration is the only thing left to wait for.
        FakeConsentService::Running()->Answer(ConsentStatus::Granted);
        StepFrames(3);
        EXPECT_FALSE(Lumkit::IsSdkInitialized());
        if (fails)
            FakeRemoteConfigService::Running()->FailLoading();
        else
            FakeRemoteConfigService::Running()->Load({{"TESTER_GUI_ON", "FALSE"}});
        StepFrames(2);
        EXPECT_TRUE(Lumkit::IsSdkInitialized());
    }
}

TEST_F(LumkitTest, AStartWaitingForTheRemoteConfigurationListensToTheNextCoresService) {
    engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                  Plist("<key>initialize_after_remote_config</key><string>TRUE</string>"));
    Start(true);
    Lumkit::Bootstrap();
    FakeConsentService::Running()->Answer(ConsentStatus::Granted);
    StepFrames(2);
    // The core goes away while the start is still waiting, so the answer it waited for can no
    // longer come from the old service.
    adstests::StopFrameworkCore();
    StartCore("{}", {"Velloran.IHostService", FakeConsentService::TypeName, adstests::FakeAnalyticsService::TypeName,
                     FakeRemoteConfigService::TypeName});
    // The new consent service starts without an answer and needs its own. The ads still wait
    // afterwards, now for the new configuration service.
    FakeConsentService::Running()->Answer(ConsentStatus::Granted);
    StepFrames(2);
    EXPECT_FALSE(Lumkit::IsSdkInitialized());
    FakeRemoteConfigService::Running()->FailLoading();
    StepFrames(2);
    EXPECT_TRUE(Lumkit::IsSdkInitialized());
    // The wait was begun under two cores, but the start is announced once.
    EXPECT_EQ(sdkInitialized_, 1);
}

#if GAME_TESTER_PANEL
TEST_F(LumkitTest, AFailedRemoteConfigurationEndsTheWaitForItsResult) {
    for (bool failsFirst : {false, true}) {
        SCOPED_TRACE(failsFirst ? "loading fails, then loads" : "loading succeeds");
        TearDown();
        SetUp();
        Start(true);
        Lumkit::Bootstrap();
        // After the failure the kit has let go of the service, so the later load with the switch
        // on makes no menu. Without a failure the same load makes it.
        if (failsFirst) FakeRemoteConfigService::Running()->FailLoading();
        FakeRemoteConfigService::Running()->Load({{"TESTER_GUI_ON", "TRUE"}});
        EXPECT_EQ(TesterGUI::Instance() != nullptr, !failsFirst)
            << "after a failure the kit no longer listens for a result";
        // One fetch in either case: the kit does not ask again after a failure.
        EXPECT_EQ(FakeRemoteConfigService::Running()->fetches, 1);
    }
}
#endif

TEST_F(LumkitTest, TheSocialSdkStartIsToldOnceWhetherItCameBeforeOrAfterTheKit) {
    using engine::sim::Reply;
    using engine::sim::SocialSdkSim;
    // Each round sets the SDK's state before the kit exists, to cover a kit that finds it ready
    // and one that has to wait for its event.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "ready before the kit" : "ready after the kit");
        TearDown();
        SetUp();
        SocialSdkSim::Get().initialized = before;
        SocialSdkSim::Get().init = {Reply::Late, false};
        int told = 0;
        // The listener is added before the core and the kit run, so the kit must keep it until
        // there is something to tell.
        Lumkit::AddSocialSdkInitializedListener([&told] { ++told; });
        Start(false, {"Velloran.FacebookService"});
        Lumkit::Bootstrap();
        // An SDK that is ready beforehand is reported during Bootstrap itself, with no frame in
        // between.
        EXPECT_EQ(told, before ? 1 : 0);
        auto social = Velloran::Core::GetService<Velloran::IFacebookService>();
        ASSERT_TRUE(social);
        if (!before) {
            social->InitializeSdk();
            SocialSdkSim::Get().late.DeliverLate();
            StepFrames(2);
        }
        EXPECT_TRUE(social->IsSdkInitialized());
        EXPECT_EQ(told, 1);
        // The kit's handler is gone: an SDK started again is not told twice.
        SocialSdkSim::Get().initialized = false;
        social->InitializeSdk();
        SocialSdkSim::Get().late.DeliverLate();
        StepFrames(2);
        EXPECT_EQ(told, 1);
    }
}

TEST_F(LumkitTest, TheFirstLaunchWaitsForADeepLinkThenEveryLaunchForTheConversionData) {
    const std::string config = Plist("<key>wait_for_deeplink</key><string>TRUE</string>"
                                     "<key>deeplink_wait_time</key><string>soon</string>");
    for (bool firstLaunch : {true, false}) {
        SCOPED_TRACE(firstLaunch ? "first launch" : "later launch");
        TearDown();
        SetUp();
        // A stored 0 is what an earlier launch leaves behind, so the kit takes this one for a
        // later launch and skips the wait for the deep link.
        if (!firstLaunch) engine::PlayerPrefs::SetInt(Lumkit::FirstSessionKey, 0);
        engine::Resources::InjectText(Lumkit::LocalConfigurationResource, config);
        Start();
        Lumkit::Bootstrap();
        FakeConsentService::Running()->Answer(ConsentStatus::Granted);
        if (firstLaunch) {
            StepFrames(60 * 5);  // not a number: six seconds
            EXPECT_FALSE(Lumkit::IsSdkInitialized());
            // 300 and 70 frames are about 6.2 s, just past the six seconds used when the
            // configured time cannot be read as a number.
            StepFrames(70);
        } else {
            StepFrames(3);
        }
        // The end of the deep-link wait is not enough on either launch: the conversion data is
        // awaited as well.
        EXPECT_FALSE(Lumkit::IsSdkInitialized()) << "waiting for the conversion data";
        // A failure ends this wait too, so the ads start even when no conversion data can be had.
        Lumkit::Instance()->AttributionProvider()->onConversionDataFail("timeout");
        StepFrames(1);
        EXPECT_TRUE(Lumkit::IsSdkInitialized());
    }
}

TEST_F(LumkitTest, TheReviewPopupAsksOnceUnlessSwitchedOffInAnyCase) {
    for (const char* value : {"", "false"}) {
        SCOPED_TRACE(value);
        TearDown();
        SetUp();
        engine::Resources::InjectText(Lumkit::LocalConfigurationResource,
                                      Plist(std::string("<key>Lumkit_SHOW_IDFA_POPUP</key><string>") + value + "</string>"));
        StartCore("{}", {"Velloran.IHostService", FakeConsentService::TypeName,
                         "Velloran.AdvertisingId.AndroidAdvertisingIdService"});
        // Outside a review the call must ask nothing. Of the two calls that follow in review only
        // the first may ask, so three calls give one ask at most.
        Lumkit::ShowIdfaPopupIfInReview(false);
        Lumkit::ShowIdfaPopupIfInReview(true);
        Lumkit::ShowIdfaPopupIfInReview(true);
        EXPECT_EQ(FakeConsentService::Running()->asks, *value ? 0 : 1);
    }
}

TEST_F(LumkitTest, WithoutAConsentServiceTheAdsNeverStart) {
    StartCore("{}", {"Velloran.IHostService"});
    // Called directly, without Bootstrap before it. With no consent service there is nobody to
    // ask, so the start is held back and the readiness question is answered with false.
    Lumkit::StartAds();
    StepFrames(3);
    EXPECT_FALSE(Lumkit::IsSdkInitialized());
    EXPECT_FALSE(Lumkit::IsInterstitialReady("Default"));
}

TEST_F(LumkitTest, ALocalConfigurationThatIsNotADictionaryLeavesEveryKeyMissing) {
    // An array at the top, text that is not XML, and a dictionary cut off inside its first key.
    // The last one does contain the letter x, and still the key must read as missing.
    for (const char* text : {"<plist><array><string>a</string></array></plist>", "bplist00", "<plist><dict><key>x"}) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        engine::Resources::InjectText(Lumkit::LocalConfigurationResource, text);
        Lumkit::Bootstrap();
        EXPECT_EQ(Lumkit::LocalConfigValue("x"), "");
        EXPECT_EQ(Lumkit::GetAppId(), "");
    }
}

TEST_F(LumkitTest, AnEntryPointBootstrapsTheKitAndADestroyedKitAnswersAsNone) {
    Start();
    // A running core alone does not make the kit; the first call to an entry point, here
    // ShowInterstitial, does.
    EXPECT_EQ(Lumkit::Host(), nullptr);
    Lumkit::ShowInterstitial("Default");
    ASSERT_NE(Lumkit::Host(), nullptr);
    EXPECT_EQ(Lumkit::Host()->name(), "Lumkit");

    // Destroyed at once and not at the end of a frame, so the checks can follow directly.
    engine::Object::DestroyImmediate(Lumkit::Host());
    EXPECT_EQ(Lumkit::Instance(), nullptr);
    EXPECT_FALSE(Lumkit::IsRewardedAvailable("Default"));
    // The text is compared as it stands, including the two spaces before OR.
    EXPECT_EQ(Logged(engine::LogType::Log, "ad not available: True  OR True"), 1u);
    // A destroyed kit is not made again, not even by an explicit Bootstrap, so destroying the host
    // ends the kit for the rest of the run.
    Lumkit::Bootstrap();
    EXPECT_EQ(Lumkit::Host(), nullptr);
}

}  // namespace
