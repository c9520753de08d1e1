/*
 * Runs the platform client's start-up and its play-time counter against a fake server, on a clock
 * that the tests move forward themselves. Start-up registers the score types, begins the
 * connectivity checks and signs in; from then on passing seconds feed a game time, an online total
 * and a community timer, and the last of these sets off the score report. The classes keep their
 * state in statics and stored preferences, so a test can write a counter directly to stand just
 * before a threshold. Requests finish asynchronously, which is why results are awaited with
 * ServerReceives or PumpUntil before they are compared.
 */
#include "platform_client/startup/GameTimeTracker.h"

#include <gtest/gtest.h>

#include <limits>

#include "PlatformFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "engine/platform/Application.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/save/GameSaveSync.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/scores/KorrinScoreManager.h"
#include "platform_client/scores/ScoreReporter.h"

namespace platformtests {
namespace {

using KorrinSDK::ConnectionChecker;
using KorrinSDK::GameTimeTracker;
using KorrinSDK::KorrinScoreManager;
using KorrinSDK::PlatformAuthManager;
using KorrinSDK::testing::FakeReply;

class GameTimeTrackerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The token pair comes from the fake server and has to be stored before InitializePlatform
        // runs, so that start-up can sign in without opening a provider's page.
        SignInTokens(server_->AccessToken(), server_->RefreshToken());
    }
    // Returns the first event with this name, or null if none was sent. The pointer refers into
    // the static sentEvents list, so it is borrowed and should be read at once.
    const AnalyticsLogger::SentEvent* Tracked(const std::string& name) const {
        for (const auto& event : AnalyticsLogger::sentEvents)
            if (event.name == name) return &event;
        return nullptr;
    }
    // Starts the platform and waits until the first connectivity check and the sign-in are done.
    void StartOnline() {
        GameTimeTracker::InitializePlatform();
        // A failed ASSERT leaves this helper but not the test that called it. Both conditions are
        // needed because the ping and the sign-in are separate requests that may finish in either
        // order.
        ASSERT_TRUE(PumpUntil([] { return ConnectionChecker::IsServerReachable() && PlatformAuthManager::isLoggedIn; }));
    }
};

// Two faults are planted ahead of start-up: a save file that is not JSON and a games service name
// with no class behind it. Each has to end as a logged error, with the configured COINS type still
// registered and the user still signed in.
TEST_F(GameTimeTrackerTest, StartUpGoesOnToTheSignInPastABadSaveFileAndAMissingGamesService) {
    SecurePrefs::SetString(KorrinScoreManager::kSaveFileKey, "not json");
    settings().customScoreTypes = {{"COINS", false}};
    settings().playGamesManager.lastSelectedScriptName = "NoSuchGamesService";
    GameTimeTracker::InitializePlatform();
    EXPECT_TRUE(GameTimeTracker::platformInitialized);
    EXPECT_GE(Logged(engine::LogType::Error, "saved custom score types could not be read"), 1u);
    EXPECT_GE(Logged(engine::LogType::Error, "the games service is not set up"), 1u);
    ASSERT_TRUE(PumpUntil([] { return PlatformAuthManager::IsLoggedInAsUser(); }));
    EXPECT_EQ(KorrinScoreManager::GetScoreTypes().size(), 1u);
    ASSERT_TRUE(ServerReceives("GET", "ping", 1));

    GameTimeTracker::InitializePlatform();  // a later call only signs in again
    ASSERT_TRUE(ServerReceives("GET", "Users/Me", 2));
    // The second Users/Me shows that the repeated call signed in again, while the ping count
    // staying at 1 shows that it did not start a second connectivity loop.
    EXPECT_EQ(server_->CountOf("GET", "ping"), 1u);
}

// Every class of the platform client puts its own state back when the engine starts again.
TEST_F(GameTimeTrackerTest, ANewRunStartsThePlatformClientAfresh) {
    settings().customScoreTypes = {{"COINS", false}};
    StartOnline();
    // These three statics are set by hand to values that differ from what the checks below expect,
    // so that a missing reset shows up as a failure.
    KorrinSDK::PlatformSaveSync::currentSaveData = KorrinSDK::PlayerSaveData{};
    KorrinSDK::ScoreReporter::isSending = true;
    KorrinSDK::KorrinSettings::reviewMode = true;
    ASSERT_TRUE(GameTimeTracker::platformInitialized);
    ASSERT_FALSE(KorrinScoreManager::GetScoreTypes().empty());

    // Shutdown followed by Initialize stands for a new run within the same process, where statics
    // would otherwise keep their old values.
    engine::Engine::Shutdown();
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    EXPECT_FALSE(GameTimeTracker::platformInitialized);
    EXPECT_FALSE(PlatformAuthManager::isLoggedIn);
    EXPECT_FALSE(PlatformAuthManager::currentUser.has_value());
    EXPECT_FALSE(ConnectionChecker::IsServerReachable());
    EXPECT_TRUE(KorrinScoreManager::GetScoreTypes().empty());
    EXPECT_FALSE(KorrinSDK::PlatformSaveSync::currentSaveData.has_value());
    EXPECT_FALSE(KorrinSDK::ScoreReporter::isSending);
    EXPECT_FALSE(KorrinSDK::KorrinSettings::reviewMode);
    // Current() returns a reference, so some sync object exists even after the restart; the cast
    // checks that it is not a GameSaveSync.
    EXPECT_EQ(dynamic_cast<KorrinSDK::GameSaveSync*>(&KorrinSDK::SaveSyncGame::Current()), nullptr);
}

TEST_F(GameTimeTrackerTest, PlayTimeCountsAlwaysAndOnlineTimeOnlyWhileThePlatformAnswers) {
    StartOnline();
    // The extra 0.1 s carries the clock past the sixtieth tick. The comparison allows one second
    // either way because StartOnline itself may use up part of a second.
    Advance(60.1);
    const int online = GameTimeTracker::GetGameTime();
    EXPECT_NEAR(online, 60, 1);
    EXPECT_EQ(GameTimeTracker::GetTotalGameTime(), online);
    EXPECT_EQ(GameTimeTracker::GetCommunityTimer(), online);

    // Reachability is taken away without stopping the counter: with 60 s online, the next 120 s
    // bring the game time to 180 and leave the online total at 60.
    engine::Application::facts().reachability = engine::NetworkReachability::NotReachable;
    Advance(120);
    EXPECT_EQ(GameTimeTracker::GetGameTime(), online + 120);
    EXPECT_EQ(GameTimeTracker::GetTotalGameTime(), online) << "offline time is not online time";
}

TEST_F(GameTimeTrackerTest, StoredCountersOutOfRangeNeitherWrapNorCountBackwards) {
    StartOnline();
    // One more second on the largest int32_t would overflow, so the counter has to stop there. The
    // stored -5 counts as 0, so two ticks give about 2 and not -3.
    GameTimeTracker::SetGameTime(std::numeric_limits<int32_t>::max());
    GameTimeTracker::SetTotalGameTime(-5);
    Advance(2.1);
    EXPECT_EQ(GameTimeTracker::GetGameTime(), std::numeric_limits<int32_t>::max()) << "the count stays at its top";
    EXPECT_NEAR(GameTimeTracker::GetTotalGameTime(), 2, 1) << "a negative stored count reads as none";
}

TEST_F(GameTimeTrackerTest, FiveMinutesOnlineReportTheRunningScoresAndWholeMinutesOfPlayTime) {
    settings().customScoreTypes = {{"COINS", false}, {"NONE_YET", false}};
    StartOnline();
    Advance(31);  // past the score spacing at the start of a run
    KorrinScoreManager::AddScore("COINS", 7);
    // 3000 s plus the two ticks is 3002 s, which is 50 whole minutes and gives the "50" expected
    // in the event. A community timer of 299 puts the five-minute report within the same two
    // ticks.
    GameTimeTracker::SetGameTime(3000);
    GameTimeTracker::SetCommunityTimer(299);
    // Drops the requests made during start-up, so that the posts collected below belong to this
    // report.
    server_->ClearRequests();
    Advance(2.1);
    ASSERT_TRUE(ServerReceives("POST", "updatePlayTime", 1));
    std::vector<std::string> posted;
    for (const auto& request : server_->Requests())
        if (request.route == "updatePlayTime") posted.push_back(request.body);
    EXPECT_EQ(posted, (std::vector<std::string>{R"({"gameId":"glimmora","event":{"amount":7,"type":"COINS"}})"}))
        << "a type at 0 is not posted";
    ASSERT_TRUE(PumpUntil([&] { return Tracked("Total_Play_Time") != nullptr; }));
    EXPECT_EQ(Tracked("Total_Play_Time")->parameters, (Velloran::AnalyticsParameters{{"playTime", std::string("50")}}));
    EXPECT_EQ(GameTimeTracker::GetCommunityTimer(), 0);
    // Reporting does not use up the amount: the 7 that was posted is still stored and counts
    // towards the next report.
    EXPECT_EQ(SecurePrefs::GetInt("COINS.amount", 0), 7) << "amounts are running totals";
}

TEST_F(GameTimeTrackerTest, TheCounterAndTheConnectivityLoopKeepRunningWhileARequestHangs) {
    settings().customScoreTypes = {{"COINS", false}};
    StartOnline();
    Advance(31);
    KorrinScoreManager::AddScore("COINS", 1);
    // Set after StartOnline, so the start-up requests ran with the normal limit. It makes the hung
    // ping fail quickly enough for the test to see the platform become unreachable.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    server_->Script("POST", "updatePlayTime", FakeReply{.hang = true});
    server_->Script("GET", "ping", FakeReply{.hang = true});
    GameTimeTracker::SetCommunityTimer(300);
    const int before = GameTimeTracker::GetGameTime();
    Advance(1.1);
    ASSERT_TRUE(ServerReceives("POST", "updatePlayTime", 1));
    Advance(3);  // the next connectivity check falls in here
    // The two advances add up to 4.1 s, hence exactly four ticks, although the score post is still
    // unanswered.
    EXPECT_EQ(GameTimeTracker::GetGameTime(), before + 4) << "the report's request holds nothing up";

    ASSERT_TRUE(ServerReceives("GET", "ping", 2));
    ASSERT_TRUE(PumpUntil([] { return !ConnectionChecker::IsServerReachable(); })) << "the hung ping times out";
    server_->ClearScript("GET", "ping");
    // From the start to the second ping the test advanced 31 + 1.1 + 3 = 35.1 s, so the same
    // stretch again brings the following check. The ping script must be cleared first, or that
    // check would hang too.
    Advance(35.1);
    ASSERT_TRUE(PumpUntil([] { return ConnectionChecker::IsServerReachable(); })) << "the next check still comes";
}

TEST_F(GameTimeTrackerTest, QuittingEarlySendsNoScoresAndARewardedActionIsReportedOnceAtATime) {
    settings().customScoreTypes = {{"COINS", false}};
    // Init is called directly instead of the whole start-up, so no counter runs and the single
    // post counted below comes from SendCurrentScore. COINS must be registered before AddScore
    // accepts it.
    KorrinScoreManager::Init();
    KorrinScoreManager::AddScore("COINS", 2);
    EXPECT_FALSE(Await(GameTimeTracker::SendCurrentScore())) << "within the first 30 s of a run";
    Advance(31);
    EXPECT_TRUE(Await(GameTimeTracker::SendCurrentScore()));
    EXPECT_EQ(server_->CountOf("POST", "updatePlayTime"), 1u);

    server_->Script("POST", "earn", FakeReply{200, R"({"message":"ok"})", 0.3});
    GameTimeTracker::OnDidRewardedAction();
    // Called straight after the first, while rewardedActionBusy is still set, so it is dropped and
    // not queued: one post to earn is recorded for two calls.
    GameTimeTracker::OnDidRewardedAction();
    ASSERT_TRUE(PumpUntil([] { return !GameTimeTracker::rewardedActionBusy; }));
    EXPECT_EQ(server_->CountOf("POST", "earn"), 1u);
    // After the reward is reported the user is read again, which makes Users/Me the last request,
    // sent without a body.
    EXPECT_EQ(server_->Requests().back().route, "Users/Me");
    EXPECT_EQ(server_->Requests().back().body, "");
}

}  // namespace
}  // namespace platformtests
