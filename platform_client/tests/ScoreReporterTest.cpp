/*
 * Follows score events from SendScore to the platform, or into a queue kept in the device's
 * settings. An event that cannot go out is stored, and a later success or sign-in replays the
 * queue one event at a time, ten seconds apart. The tests watch three places: the stored queue,
 * the in-memory pendingReplay list and what the fake server received. Time moves only through
 * Advance, while PumpUntil lets pending work run until a state is reached. Each test starts signed
 * in and past the first spacing.
 */
#include "platform_client/scores/ScoreReporter.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::ScoreReporter;
using KorrinSDK::testing::FakeReply;
using Event = KorrinSDK::ScoreReporter::ScoreEventCache;

class ScoreReporterTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInTokens(server_->AccessToken(), server_->RefreshToken());
        SignInAsUser();
        // Eleven seconds exceed the ten-second spacing, so the first score of each test can go out
        // at once.
        Advance(11);  // past the spacing that applies at the start of a process
    }
    // Fills in just a role and contacts no server, so a test can sign out by resetting currentUser
    // and sign in again with this.
    static void SignInAsUser() {
        PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
        PlatformAuthManager::currentUser->role = "USER";
    }
    // The queue as it is stored on the device, which is all that a killed process leaves.
    static std::vector<Event> StoredQueue() {
        // Reads the settings directly instead of asking the reporter, so an event held only in
        // memory does not appear here.
        std::string text = SecurePrefs::GetString(ScoreReporter::ScoreEventCacheSave::kStoreKey, "");
        if (text.empty()) return {};
        return engine::Json::parse(text).at("scoreEventCaches").get<std::vector<Event>>();
    }
    // The decrypted inner objects of the score events the platform received, in order.
    std::vector<engine::Json> ReceivedEvents() const {
        std::vector<engine::Json> events;
        for (const std::string& event : server_->ReceivedScoreEvents()) events.push_back(engine::Json::parse(event));
        return events;
    }
    std::vector<std::string> ReceivedNames() const { return server_->ReceivedScoreTypes(); }
};

TEST_F(ScoreReporterTest, AnEventGoesOutEncryptedWithItsGameAndCategory) {
    EXPECT_TRUE(Await(ScoreReporter::SendScore("WON_DUEL", 1, false)));
    auto requests = server_->Requests();
    ASSERT_EQ(server_->CountOf("POST", "updatePlayTime"), 1u);
    engine::Json body = engine::Json::parse(requests.front().body);
    EXPECT_EQ(body.at("gameId"), "glimmora");
    EXPECT_EQ(body.at("data").get<std::string>().find("WON_DUEL"), std::string::npos) << "the content is encrypted";
    auto events = ReceivedEvents();
    // The whole text is compared, so the key order inside the encrypted object is checked too.
    EXPECT_EQ(events.at(0).dump(), R"({"gameId":"glimmora","amount":1,"type":"WON_DUEL","category":"badge"})");
    // The same event is built twice; equal ciphertext would mean that the initialisation vector
    // had been reused.
    EXPECT_NE(ScoreReporter::BuildBody("WON_DUEL", 1).at("data"), ScoreReporter::BuildBody("WON_DUEL", 1).at("data"))
        << "a fresh initialisation vector each time";
}

TEST_F(ScoreReporterTest, EventsThatCannotGoOutAreStoredExceptTheSignInAndBackLogOnes) {
    PlatformAuthManager::currentUser.reset();  // signed out: nothing is sent
    EXPECT_FALSE(Await(ScoreReporter::SendScore("WON_DUEL", 1, false)));
    EXPECT_FALSE(Await(ScoreReporter::SendScore("LOGGED_IN", 1, false)));
    // The last argument marks an event from the back log. It is not stored on failure, as it would
    // then be queued twice.
    EXPECT_FALSE(Await(ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, true)));
    SignInAsUser();
    server_->Script("POST", "updatePlayTime", FakeReply{503, R"({"message":"down"})"});
    EXPECT_FALSE(Await(ScoreReporter::SendScore("FISHING_GLIMMORA", 1, false)));
    // Of the four failed sends, the signed-out WON_DUEL and the one answered with 503 remain, in
    // the order they were made.
    EXPECT_EQ(StoredQueue(), (std::vector<Event>{{"WON_DUEL", 1}, {"FISHING_GLIMMORA", 1}}));

    server_->ClearScript("POST", "updatePlayTime");
    server_->ClearRequests();
    // The failed send before it does not start the spacing, so this event goes out at once. Its
    // result is kept and not awaited, because the checks below look at the state while the replay
    // is still waiting.
    auto tamed = ScoreReporter::SendScore("ANIMAL_TAMED_FIRE_FOX", 1, false);  // then replays the queue
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 2; }));
    EXPECT_FALSE(Await(ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, false))) << "within 10 s of a success";
    EXPECT_EQ(StoredQueue().back(), (Event{"CAPTURE_ANIMAL", 1}));
    // Only the tamed event reached the server; the one held back was stored without a request.
    EXPECT_EQ(server_->CountOf("POST", "updatePlayTime"), 1u);
}

TEST_F(ScoreReporterTest, A2xxThatDoesNotReadAsTheRecordKeepsTheEventQueued) {
    std::vector<Event> queued;
    // All five bodies are valid JSON sent with status 200, but none is an object, so none counts
    // as acceptance. Each round adds one event to the queue, which explains the five pending ones
    // at the end.
    for (const char* body : {"[]", "[{\"message\":\"ok\"}]", "null", "\"ok\"", "7"}) {
        server_->Script("POST", "updatePlayTime", FakeReply{200, body});
        EXPECT_FALSE(Await(ScoreReporter::SendScore("WON_DUEL", 1, false))) << body;
        queued.push_back({"WON_DUEL", 1});
        EXPECT_EQ(StoredQueue(), queued) << body;
    }
    server_->ClearScript("POST", "updatePlayTime");
    auto accepted = ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, false);  // the platform's own answer
    EXPECT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 5; })) << "accepted: the queue replays";
}

TEST_F(ScoreReporterTest, AQueuedEventLeavesTheStoreOnlyWhenItsOwnSendSucceedsSoAKilledProcessLosesNothing) {
    server_->Script("POST", "updatePlayTime", FakeReply{503, "{}"});
    // The two identical events matter: removing by value without stopping at the first match would
    // lose both when one is sent.
    for (const char* name : {"WON_DUEL", "CAPTURE_ANIMAL", "CAPTURE_ANIMAL"}) Await(ScoreReporter::SendScore(name, 1, false));
    server_->ClearScript("POST", "updatePlayTime");
    server_->ClearRequests();

    // A success starts the replay: one queued event every 10 s.
    using Replay = std::vector<Event>;
    auto send = ScoreReporter::SendScore("FISHING_COINS_25", 1, false);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 3; }));
    // The replay works from a copy. Deleting the stored events at this point would lose them if
    // the process ended during the wait.
    EXPECT_EQ(StoredQueue().size(), 3u) << "taken for the replay, still stored";
    // Just past the ten-second spacing, enough for one replayed event but not for two.
    Advance(10.25);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 2; }));
    EXPECT_EQ(StoredQueue(), (Replay{{"CAPTURE_ANIMAL", 1}, {"CAPTURE_ANIMAL", 1}}));

    // The process is killed here: only the stored settings survive into the next run.
    const std::string disk = SecurePrefs::GetString(ScoreReporter::ScoreEventCacheSave::kStoreKey, "");
    // Running the fixture down and up again takes the place of a restart. The stored text is read
    // before it and written back after it, so nothing else carries over.
    TearDown();
    SetUp();
    SecurePrefs::SetString(ScoreReporter::ScoreEventCacheSave::kStoreKey, disk);

    // The sign-in score succeeds and starts the replay of the two events that were still stored.
    auto next = ScoreReporter::SendScore("LOGGED_IN", 1, false);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 2; }));
    Advance(10.25);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 1; }));
    Advance(10.25);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.empty(); }));
    EXPECT_TRUE(Await(std::move(next)));
    // WON_DUEL is missing because it was delivered and removed from the store before the restart.
    EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"LOGGED_IN", "CAPTURE_ANIMAL", "CAPTURE_ANIMAL"}))
        << "both identical events are replayed";
    EXPECT_TRUE(StoredQueue().empty());
    EXPECT_TRUE(ScoreReporter::pendingReplay.empty());
}

TEST_F(ScoreReporterTest, AReplayedEventThatFailsStaysQueuedOnce) {
    server_->Script("POST", "updatePlayTime", FakeReply{503, "{}"});
    Await(ScoreReporter::SendScore("WON_DUEL", 1, false));
    server_->ClearScript("POST", "updatePlayTime");
    auto send = ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, false);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 1; }));
    // Set only after the direct send has succeeded, so the failure hits the replayed WON_DUEL
    // alone.
    server_->Script("POST", "updatePlayTime", FakeReply{500, "{}"});
    Advance(10.25);
    // The result belongs to the event that was passed in; a failure in the replay that follows
    // does not turn it false.
    EXPECT_TRUE(Await(std::move(send)));
    // Still one entry: the failed replay neither removes the stored event nor appends it again.
    EXPECT_EQ(StoredQueue(), (std::vector<Event>{{"WON_DUEL", 1}}));
}

// The duel's win goes out; the tame's two events come within 10 s of it and are held back. No later
// score comes, yet both go out on their own, each at the spacing after the one before.
TEST_F(ScoreReporterTest, EventsHeldBackByTheSpacingGoOutOnTheirOwn) {
    EXPECT_TRUE(Await(ScoreReporter::SendScore("WON_DUEL", 1, false)));
    EXPECT_FALSE(Await(ScoreReporter::SendScore("ANIMAL_TAMED_THORNBACK", 1, false)));
    EXPECT_FALSE(Await(ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, false)));
    // Half a second short of the spacing; the next step brings the total to 10.5 s.
    Advance(9.5);
    EXPECT_EQ(ReceivedNames(), std::vector<std::string>{"WON_DUEL"}) << "not before the spacing allows";

    Advance(1);
    // The first has gone out once the replay waits on with the second alone.
    ASSERT_TRUE(PumpUntil([] {
        return ScoreReporter::pendingReplay == std::vector<Event>{{"CAPTURE_ANIMAL", 1}};
    }));
    EXPECT_EQ(ReceivedNames().size(), 2u);
    // The spacing counts again from the event just sent, so the last one has to wait its own ten
    // seconds.
    Advance(9.5);
    EXPECT_EQ(ReceivedNames().size(), 2u);
    Advance(1);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.empty(); }));
    EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"WON_DUEL", "ANIMAL_TAMED_THORNBACK", "CAPTURE_ANIMAL"}));
    EXPECT_TRUE(StoredQueue().empty());
    // Long enough for three more spacings, so an event left in the queue by mistake would be sent
    // again and counted.
    Advance(30);
    EXPECT_EQ(ReceivedNames().size(), 3u) << "each event goes out once";
}

// Every scene start renews the sign-in without a sign-in score of its own; the queue an earlier
// run left goes out after it.
TEST_F(ScoreReporterTest, ASignInReplaysTheQueueAnEarlierRunLeft) {
    // Written straight to the settings, as an earlier run would have left it, before the reporter
    // takes part in this test.
    SecurePrefs::SetString(ScoreReporter::ScoreEventCacheSave::kStoreKey,
                           R"({"scoreEventCaches":[{"name":"WON_DUEL","amount":1},{"name":"CAPTURE_ANIMAL","amount":1}]})");
    // Has to be called before the sign-in below, which is the event it reacts to.
    ScoreReporter::ReplayOnSignIn();
    PlatformAuthManager::isLoggedIn = true;  // a renewal: no sign-in score follows
    PlatformAuthManager::LoginUser();
    // Both events are still pending because the first of them also waits for the spacing after the
    // sign-in.
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 2; }));
    Advance(10.25);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.size() == 1; }));
    Advance(10.25);
    ASSERT_TRUE(PumpUntil([] { return ScoreReporter::pendingReplay.empty(); }));
    EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"WON_DUEL", "CAPTURE_ANIMAL"}));
    EXPECT_TRUE(StoredQueue().empty());

    // Signed out, a sign-in event starts nothing.
    PlatformAuthManager::currentUser.reset();
    // The store is filled again so that an empty pendingReplay can only come from being signed
    // out, not from having nothing to send.
    SecurePrefs::SetString(ScoreReporter::ScoreEventCacheSave::kStoreKey,
                           R"({"scoreEventCaches":[{"name":"WON_DUEL","amount":1}]})");
    PlatformAuthManager::onLoggedIn.Raise();
    EXPECT_TRUE(ScoreReporter::pendingReplay.empty());
}

TEST_F(ScoreReporterTest, BeforeTheReporterReadsItsQueueTheQueuedEventsFollowEveryChangeOfTheStore) {
    // The checks below hold for the time before the reporter loads its queue, so the test stops
    // here if that has already happened.
    ASSERT_FALSE(ScoreReporter::ScoreEventCacheSave::hasInit) << "the reporter has not read its queue yet";
    const char* key = ScoreReporter::ScoreEventCacheSave::kStoreKey;
    EXPECT_TRUE(ScoreReporter::QueuedEvents().empty());
    SecurePrefs::SetString(key, R"({"scoreEventCaches":[{"name":"WON_DUEL","amount":1}]})");
    EXPECT_EQ(ScoreReporter::QueuedEvents(), (std::vector<Event>{{"WON_DUEL", 1}}));
    // Asking twice must give the same single event; reading the store again must not append to an
    // earlier result.
    EXPECT_EQ(ScoreReporter::QueuedEvents(), (std::vector<Event>{{"WON_DUEL", 1}})) << "asked again, unchanged";
    // The text changes behind the reporter's back, so a result remembered from the first reading
    // would miss the second event.
    SecurePrefs::SetString(key, R"({"scoreEventCaches":[{"name":"WON_DUEL","amount":1},{"name":"CAPTURE_ANIMAL","amount":2}]})");
    EXPECT_EQ(ScoreReporter::QueuedEvents(), (std::vector<Event>{{"WON_DUEL", 1}, {"CAPTURE_ANIMAL", 2}}));
    SecurePrefs::SetString(key, "");
    EXPECT_TRUE(ScoreReporter::QueuedEvents().empty());
}

}  // namespace
}  // namespace platformtests
