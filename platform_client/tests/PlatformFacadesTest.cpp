/*
 * Checks the review-mode switch, the analytics handler and the fallback games service. The
 * review-mode tests serve remote parameters and read the static flag, either right after a direct
 * check or after time has passed for the repeated one. The other tests call a handler object
 * directly and look at the server's requests, the analytics log or the callbacks' results.
 */
#include "RemoteConfigServing.h"
#include "platform_client/services/PlatformFacades.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/platform/Application.h"
#include "platform_client/services/PlayGamesManagers.h"
#include "platform_client/services/RemoteConfigsHandler.h"

namespace platformtests {
namespace {

using KorrinSDK::KorrinSettings;
using KorrinSDK::PlatformRemoteConfig;
using KorrinSDK::PlatformServicesSetup;

class PlatformFacadesTest : public PlatformTest {};

TEST_F(PlatformFacadesTest, ReviewModeIsOnWhenTheAppIsAtLeastTheRemoteVersion) {
    struct Case {
        const char* remote;
        const char* app;
        bool reviewMode;
    };
    // Parts compare as numbers, so 1.10 is above 1.9. A missing part ranks below a zero: remote
    // "1.4.0" is newer than app "1.4", while remote "1.4" is met by app "1.4.0". Text that is not
    // a version, such as "true" or "1.x", leaves the mode off.
    const Case cases[] = {{"1.4", "1.4.0", true},    {"1.4.1", "1.4.0", false}, {"1.4.0", "1.4", false},
                          {"1.0", "2.3", true},      {"1.10", "1.9", false},    {"true", "9.9", false},
                          {"1.x", "1.4", false}};
    for (const Case& c : cases) {
        // The flag is static, so a true result would otherwise carry over into the next case.
        KorrinSettings::reviewMode = false;
        engine::Application::facts().version = c.app;
        adstests::ServeRemoteConfig({{"REVIEW_MODE", c.remote}});
        PlatformRemoteConfig::CheckReviewMode();
        EXPECT_EQ(KorrinSettings::reviewMode, c.reviewMode) << c.remote << " vs app " << c.app;
    }
}

TEST_F(PlatformFacadesTest, TheReviewModeCheckWaitsForTheRemoteParameter) {
    engine::Application::facts().version = "1.2.0";
    PlatformServicesSetup::InstallHandlers();  // runs the first check: not ready yet
    Advance(4.5);
    EXPECT_FALSE(KorrinSettings::reviewMode);
    adstests::ServeRemoteConfig({{"OTHER", "1"}});
    // Serving some other parameter is not enough; the check keeps repeating until REVIEW_MODE
    // itself is present.
    Advance(2.5);
    EXPECT_FALSE(KorrinSettings::reviewMode) << "the parameter is not there yet";
    adstests::ServeRemoteConfig({{"REVIEW_MODE", "1.0"}});
    Advance(1.5);
    EXPECT_TRUE(KorrinSettings::reviewMode);
}

TEST_F(PlatformFacadesTest, AnAnalyticsEventReachesThePlatformThenTheAnalyticsLog) {
    FWRemoteConfigsHandler handler;
    handler.TrackEvent("Total_Play_Time", {{"playTime", "12"}}, true);
    ASSERT_TRUE(PumpUntil([] { return !AnalyticsLogger::sentEvents.empty(); }));
    // Counted without further pumping: once the analytics log has the event, the platform must
    // already have received it.
    ASSERT_EQ(server_->CountOf("POST", "userEvents"), 1u);
    // Compared as exact text, so key order matters too. The gameId comes from the settings and is
    // added to the caller's playTime.
    EXPECT_EQ(server_->Requests().back().body,
              R"({"type":"PLAY_NATIVE_GAME","category":"discord","parameters":{"gameId":"glimmora","playTime":"12"}})");
    EXPECT_EQ(AnalyticsLogger::sentEvents[0].name, "Total_Play_Time");
    EXPECT_EQ(FWRemoteConfigsHandler::UserEventBody({}, false).at("category"), "");
}

TEST_F(PlatformFacadesTest, WithoutAGamesServiceTheFallbackAnswersFailure) {
    DummyPlayGamesManager dummy;
    // Starts as true so that a callback that never ran fails the check below.
    bool signedIn = true;
    // The optional tells a callback that never ran from one that reported failure. Nothing is
    // pumped, so both callbacks must run inside the calls.
    std::optional<std::pair<bool, std::string>> code;
    dummy.SignIn([&](bool ok) { signedIn = ok; });
    dummy.RequestServerAuthCode([&](bool ok, std::string text) { code.emplace(ok, text); });
    EXPECT_FALSE(signedIn);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, (std::pair<bool, std::string>{false, ""}));
    EXPECT_EQ(dummy.GetPlayerName(), "NO GAME SERVICE");
    // One error for each of the three calls above, GetPlayerName included.
    EXPECT_EQ(Logged(engine::LogType::Error, "No play games manager implemented, please implement one"), 3u);
    // This test installs no handlers, and the ads facade throws in that case where the games
    // fallback answers.
    EXPECT_THROW(KorrinSDK::PlatformAds::IsInterstitialReady("RV_Coins"), KorrinSDK::MissingHandlerError);
}

}  // namespace
}  // namespace platformtests
