// The event log against the real platform client: the fake platform program, spawned as a user
// would run it, answers a score event over HTTPS that the host trusts through its authority file;
// a platform that cannot be reached is reported once, however often the client retries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LogCapture.h"
#include "PlayUntil.h"
#include "app/host/GameHost.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Scene.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/panels/PlatformScreenEvents.h"

namespace {

GameHostOptions EventLogQuietHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    options.registerScenes = [] { engine::SceneManager::RegisterScene(0, "GrassLand", [](engine::Scene&) {}); };
    return options;
}

bool EventLogHasLine(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

long CountLines(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::count(texts.begin(), texts.end(), text);
}

TEST(GameEventLog, AScoreEventTravelsToTheFakePlatformProgramOverHttps) {
    engine::testing::LogCapture log;
    ChildProcess server(GAME_FAKE_PLATFORM_SERVER, {});
    const std::string baseUrl = server.WaitFor("base url");
    const std::string caFile = server.WaitFor("ca file");
    ASSERT_FALSE(baseUrl.empty());
    ASSERT_FALSE(caFile.empty());

    GameHostOptions options = EventLogQuietHost();
    options.trustedAuthoritiesFile = caFile;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    KorrinSDK::KorrinSettings::SetDeploymentUrls(baseUrl, baseUrl, baseUrl);
    // The game's start-up: connectivity, handlers and the sign-in (through the games service,
    // which the fake platform answers).
    KorrinSDK::GameTimeTracker::InitializePlatform();
    ASSERT_TRUE(PlayUntil(host, [] { return KorrinSDK::PlatformAuthManager::IsLoggedInAsUser(); }));
    EXPECT_TRUE(EventLogHasLine(host, "signed in to the player platform"));

    host.StepFrames(11 * 60);  // score events are at least 10 s of game time apart from the start
    bool accepted = false;
    bool finished = false;
    [](bool* result, bool* done) -> engine::Task<void> {
        *result = co_await KorrinSDK::ScoreReporter::SendScore("WON_DUEL", 1, false);
        *done = true;
    }(&accepted, &finished);
    ASSERT_TRUE(PlayUntil(host, [&] { return finished; }));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(EventLogHasLine(host, "score sent: WON_DUEL -> 200"));
    EXPECT_EQ(CountLines(host, GameEventLog::kOfflineLine), 0);

    // The next scene's start renews the sign-in: the story has told it already.
    int renewed = 0;
    const auto renewal = KorrinSDK::PlatformAuthManager::onLoggedIn.Subscribe([&] { ++renewed; });
    KorrinSDK::GameTimeTracker::InitializePlatform();
    EXPECT_TRUE(PlayUntil(host, [&] { return renewed == 1; }));
    KorrinSDK::PlatformAuthManager::onLoggedIn.Unsubscribe(renewal);
    EXPECT_EQ(CountLines(host, "signed in to the player platform"), 1);
    host.Shutdown();

    EXPECT_EQ(server.Stop(), 0);
    EXPECT_TRUE(server.HasLine("POST updatePlayTime -> 200"));
    EXPECT_TRUE(server.HasLine("POST auth/googlePlay -> 200"));
}

TEST(GameEventLog, AnUnreachablePlatformIsReportedOnceAcrossRetries) {
    engine::testing::LogCapture log;
    GameHost host(EventLogQuietHost());
    ASSERT_TRUE(host.Start());
    // Nothing listens on port 1: every ping is refused at once.
    const std::string nowhere = "https://127.0.0.1:1/api/v1/";
    KorrinSDK::KorrinSettings::SetDeploymentUrls(nowhere, nowhere, nowhere);
    KorrinSDK::ConnectionChecker::StartChecking();
    // Three checks, 35 s apart.
    ASSERT_TRUE(PlayUntil(host, [&] { return host.frame() > 75 * 60; }, 120));
    EXPECT_EQ(CountLines(host, GameEventLog::kOfflineLine), 1);
    EXPECT_EQ(CountLines(host, GameEventLog::kOnlineLine), 0);

    // Coming back and going again is told each time.
    KorrinSDK::ConnectionChecker::onConnected.Raise();
    KorrinSDK::ConnectionChecker::onConnectionLost.Raise();
    KorrinSDK::ConnectionChecker::onConnectionLost.Raise();
    EXPECT_EQ(CountLines(host, GameEventLog::kOnlineLine), 1);
    EXPECT_EQ(CountLines(host, GameEventLog::kOfflineLine), 2);
}

TEST(GameEventLog, ThePlatformScreensShownAndTheirClaimsAreTold) {
    GameHost host(EventLogQuietHost());
    ASSERT_TRUE(host.Start());
    PlatformScreenEvents::onScreenShown.Raise("leaderboard");
    PlatformScreenEvents::onClaimStarted.Raise("daily streak");
    PlatformScreenEvents::onClaimAnswered.Raise("daily streak", 200);
    PlatformScreenEvents::onClaimAnswered.Raise("daily streak", 0);
    PlatformScreenEvents::onClaimAnswered.Raise("daily streak", -1);
    for (const char* line : {"platform screen shown: leaderboard", "claim sent: daily streak",
                             "claim answered: daily streak -> 200", "claim answered: daily streak -> no answer",
                             "claim answered: daily streak -> not sent"})
        EXPECT_TRUE(EventLogHasLine(host, line)) << line;
}

}  // namespace
