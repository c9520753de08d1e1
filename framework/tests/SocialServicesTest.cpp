/*
 * Tests the social, games and analytics services against simulated SDKs, with the player's consent
 * as the gate between them. Start writes the config, brings up the core with the chosen services
 * and keeps the consent service; Answer then plays the player's reply and steps frames until the
 * request is done. So Start must run before Answer, and the simulated replies that matter during
 * start-up must be set before Start. The checks read what actually reached each simulated SDK,
 * along with the log.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "sims/AndroidSims.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/privacy/ConsentService.h"
#include "framework/social/SocialServices.h"
#include "sims/PrivacySims.h"

using namespace Velloran;
using namespace Velloran::Privacy;
using engine::LogType;
using engine::sim::AnalyticsSim;
using engine::sim::GamesSdkSim;
using engine::sim::Reply;
using engine::sim::SocialSdkSim;
using engine::sim::ConsentPlatformSim;

namespace {

class SocialServicesTest : public frameworktests::FrameworkTest {
protected:
    // The consent service asks on request: the legal view and the advertising-identifier view,
    // and, with `unavailableAdvertisingId`, an entry that makes that consent unavailable.
    void Start(std::vector<std::string> services, const std::string& config = "{}",
               bool unavailableAdvertisingId = false) {
        // The test's own settings are parsed first and the consent section is added to them, so
        // one config document serves both.
        engine::Json document = engine::Json::parse(config);
        engine::Json entries = engine::Json::array();
        entries.push_back({{"consentType", 1}, {"consentViewTypeName", "Velloran.Privacy.UsercentricsConsentView"}});
        entries.push_back(
            {{"consentType", 2}, {"consentViewTypeName", "Velloran.Privacy.AdvertisingIdentifierConsentView"}});
        if (unavailableAdvertisingId) entries.push_back({{"consentType", 2}, {"consentViewTypeName", ""}});
        document["consent"] = {{"consentTypeViewConfigurations", entries}};
        UseConfig(document.dump());
        // The host service runs the callbacks that the SDKs report from their own threads.
        services.insert(services.begin(), {"Velloran.IHostService", "Velloran.AdvertisingId.AndroidAdvertisingIdService",
                                           "Velloran.Privacy.ConsentService"});
        // The list is captured by value, so the source doesn't depend on the lifetime of Start's
        // parameter when the core calls it.
        Core::SetServiceTypeSource([services] {
            std::vector<const engine::TypeInfo*> types;
            for (const auto& n : services) types.push_back(engine::TypeRegistry::Find(n));
            return types;
        });
        Core::Initialize(nullptr);
        ASSERT_TRUE(Core::IsInitialized());
        consent_ = Core::GetService<IConsentService>();
        ASSERT_TRUE(consent_);
    }
    // The player answers the consent platform with `answers` (template id, accepted).
    void Answer(ConsentType type, const std::vector<std::pair<std::string, bool>>& answers = {}) {
        // Builds a reply such as {"consents":[{"templateId":"id","status":true}]}. It has to be
        // stored in the simulator before the request is made; without answers the array is empty.
        engine::Json consents = engine::Json::array();
        for (const auto& [id, accepted] : answers) consents.push_back({{"templateId", id}, {"status", accepted}});
        ConsentPlatformSim::Get().answerJson = engine::Json{{"consents", consents}}.dump();
        auto ask = consent_->AskForConsentAsync(type);
        // The request finishes asynchronously, so frames are stepped until its task is complete.
        ASSERT_TRUE(StepUntil([&] { return ask.IsCompleted(); }));
    }
    std::shared_ptr<IConsentService> consent_;
};

const std::string kFacebookConfig =
    R"({"facebook":{"appId":"123","clientToken":"client-token-value","initializeAutomatically":true}})";

TEST_F(SocialServicesTest, EventsWaitForTheSdkWhichWaitsForTheAdvertisingIdConsent) {
    SocialSdkSim::Get().init = {Reply::Succeed, true};
    Start({"Velloran.FacebookService"}, kFacebookConfig);
    auto facebook = Core::GetService<IFacebookService>();
    ASSERT_TRUE(facebook);
    std::vector<std::string> seen;
    // Records how many events the SDK holds at the moment the listener runs, which shows whether
    // the queue is flushed before listeners are told.
    facebook->AddSdkInitialized([&] {
        seen.push_back("initialized with " + std::to_string(SocialSdkSim::Get().appEvents.size()) +
                       " events");
    });

    facebook->LogEvent("first");
    facebook->LogEvent("second", 2.5f, AnalyticsParameters{{"level", int32_t{3}}});
    facebook->LogPurchase(0.99f, "USD");
    // All three early calls warn, including the purchase, although only the two events are kept
    // for later.
    EXPECT_EQ(Logged(LogType::Warning, FacebookService::FacebookNotInitializedMessage), 3u);
    // Despite initializeAutomatically being true, the SDK hasn't been asked to initialise, because
    // consent is still open.
    EXPECT_TRUE(SocialSdkSim::Get().initArguments.empty());

    Answer(ConsentType::All, {{FacebookService::UsercentricsServiceId, true}});
    EXPECT_FALSE(SocialSdkSim::Get().initArguments.empty());
    // The SDK's initialisation has been requested by now, but its completion may need more frames
    // to reach the listener.
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }));

    const auto& events = SocialSdkSim::Get().appEvents;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "first");
    EXPECT_FALSE(events[0].hasValue);
    EXPECT_EQ(events[1].name, "second");
    EXPECT_DOUBLE_EQ(events[1].value, 2.5);
    // Parameters reach the SDK as text, so the int32_t 3 arrives as "3".
    EXPECT_EQ(events[1].parameters.at("level"), "3");
    EXPECT_EQ(seen, std::vector<std::string>{"initialized with 2 events"});
    EXPECT_TRUE(SocialSdkSim::Get().purchases.empty());  // purchases are not queued
    EXPECT_EQ(SocialSdkSim::Get().activations, 1);
    EXPECT_EQ(SocialSdkSim::Get().autoLogAppEvents, std::vector<bool>{true});
    EXPECT_EQ(SocialSdkSim::Get().advertiserTracking, std::vector<bool>{true});
    // The client token from the config must not turn up anywhere in the log.
    EXPECT_EQ(AllLogText().find("client-token-value"), std::string::npos);

    // The SDK is ready now, so the event goes straight through instead of into the queue.
    facebook->LogLevelEvent("7");
    EXPECT_EQ(SocialSdkSim::Get().appEvents.back().parameters.at("fb_level"), "7");
}

TEST_F(SocialServicesTest, ViewEventsFollowTheSdk) {
    Start({"Velloran.FacebookService"}, kFacebookConfig, true);
    Answer(ConsentType::AdvertisingIdentifier);
    EXPECT_EQ(Logged(LogType::Warning, "Advertising ID Consent Status Unavailable."), 1u);
    auto facebook = Core::GetService<IFacebookService>();
    // An unavailable advertising-identifier consent gives a warning but doesn't hold the SDK back.
    ASSERT_TRUE(facebook->IsSdkInitialized());
    std::vector<std::string> seen;
    facebook->AddViewWillShow([&] { seen.push_back("show"); });
    facebook->AddViewClosed([&] { seen.push_back("closed"); });
    SocialSdkSim::Get().ShowOrHideView(true, true);
    SocialSdkSim::Get().ShowOrHideView(false, false);
    // Gives callbacks that still wait for the main thread a frame to run before the order is
    // compared.
    StepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "show"}));
}

// "tamer" is listed twice on purpose: the test below expects the later entry to win.
const std::string kGamesConfig =
    R"({"GameServices":{"achievements":[{"key":"tamer","value":"CgkI_first"},{"key":"tamer","value":"CgkI_second"},)"
    R"({"key":"fisher","value":"CgkI_fish"}],"leaderboards":[{"key":"duels","value":"CgkI_board"}]}})";

TEST_F(SocialServicesTest, GamesServiceSignsInAndMapsIdentifiers) {
    GamesSdkSim::Get().signIn = {Reply::Succeed, true};
    Start({"Velloran.AndroidGameServicesService"}, kGamesConfig);
    auto games = Core::GetService<IGameServicesService>();
    ASSERT_TRUE(games);
    int succeeded = 0;
    games->AddLogInSuccessful([&] { ++succeeded; });
    // The listener was added after Start and still hears of the sign-in, since the reply is
    // delivered only once a frame has been stepped.
    StepFrames(1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(games->IsLoggedIn());
    EXPECT_EQ(games->DisplayName(), "Player One");
    EXPECT_EQ(GamesSdkSim::Get().automaticSignIns, 1);

    games->ReportAchievement("tamer", 100.0f);
    games->ReportAchievement("fisher", 40.0f);
    games->ReportAchievement("unknown", 100.0f);
    games->ReportScore(1200, "duels");
    // "tamer" at 100 is sent as a progress report, under the second of its two identifiers.
    // "fisher" at 40 goes out as an increment of 40 instead, and "unknown" has no mapping, so it
    // appears in neither list.
    EXPECT_EQ(GamesSdkSim::Get().progressReports,
              (std::vector<std::pair<std::string, double>>{{"CgkI_second", 100.0}}));
    EXPECT_EQ(GamesSdkSim::Get().increments, (std::vector<std::pair<std::string, int>>{{"CgkI_fish", 40}}));
    EXPECT_EQ(GamesSdkSim::Get().scores,
              (std::vector<std::pair<int64_t, std::string>>{{1200, "CgkI_board"}}));

    GamesSdkSim::Get().signIn = {Reply::Fail, false};
    int failed = 0;
    games->AddLogInFailed([&] { ++failed; });
    games->LogIn();
    // Read right after LogIn with no frame in between: this reply comes back within the call.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Logged(LogType::Log, "AndroidGameServicesService Canceled."), 1u);
}

TEST_F(SocialServicesTest, GamesServiceWithoutTheSdk) {
    // The SDK class has to go before the service is built. The service is then used without the
    // core and must answer with placeholder values instead of failing.
    engine::AndroidBridge::UnregisterClass(AndroidGameServicesService::SdkClass);
    AndroidGameServicesService games;
    EXPECT_EQ(games.DisplayName(), "no_name");
    EXPECT_EQ(games.PlayerID(), "no_id");
    EXPECT_FALSE(games.IsLoggedIn());
    // A starting value the callback would overwrite, so the check also proves that the callback
    // ran.
    std::string code = "unset";
    games.RequestServerSideAccess(false, [&](std::string c) { code = c; });
    EXPECT_EQ(code, "");
}

TEST_F(SocialServicesTest, AnalyticsEventOnceAndConsent) {
    Start({"Velloran.FirebaseService", "Velloran.AndroidFirebaseCrashlyticsService"});
    auto analytics = Core::GetService<IFirebaseService>();
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->AppInstanceId(), "sim-app-instance");
    EXPECT_TRUE(AnalyticsSim::Get().consents.empty());  // Unknown: nothing set yet
    EXPECT_TRUE(AnalyticsSim::Get().collectionEnabled.empty());

    analytics->LogEventOnce("First_Load");
    analytics->LogEventOnce("First_Load");
    // The second call adds neither an event nor a warning. What marks the event as sent is a
    // PlayerPrefs entry built from its name, here event_First_Load_tracked.
    EXPECT_EQ(AnalyticsSim::Get().events.size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("event_First_Load_tracked"), 1);
    EXPECT_EQ(Logged(LogType::Warning, "Firebase Consent Status is 'Unknown'. Won't log Firebase events."),
              1u);

    // The two answers act separately: accepting analytics switches on consent and collection,
    // while refusing personalised ads only sets a user property to "false".
    Answer(ConsentType::Legal, {{AnalyticsConsentIds::PersonalizedAds, false}, {AnalyticsConsentIds::Analytics, true}});
    EXPECT_EQ(AnalyticsSim::Get().consents, std::vector<bool>{true});
    EXPECT_EQ(AnalyticsSim::Get().collectionEnabled, std::vector<bool>{true});
    EXPECT_EQ(AnalyticsSim::Get().userProperties.at("allow_personalized_ads"), "false");

    analytics->LogEvent("ad_impression", AnalyticsParameters{{"value", 0.5}, {"network", std::string("x")}});
    EXPECT_EQ(AnalyticsSim::Get().events.back().parameters.at("network"), "x");
}

}  // namespace
