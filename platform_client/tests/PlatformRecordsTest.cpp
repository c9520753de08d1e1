/*
 * Checks how platform answers become records, first from bare JSON text and then through whole
 * requests to the fixture's scripted server. The text tests share one helper that calls the
 * request runner's parser directly, so no request is involved. The request tests script a reply,
 * await the loader and then look at both the result and what the server received. Time is moved by
 * hand, which lets retries, cached answers and countdowns be tested without waiting.
 */
#include "platform_client/data/PlatformRecords.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/time/Clock.h"
#include "platform_client/net/KorrinRequestRunner.h"

namespace platformtests {
namespace {

using namespace KorrinSDK::Data;
using KorrinSDK::KorrinRequestRunner;
using KorrinSDK::testing::FakeReply;

// An empty result means the text did not map to T; a record with default values still counts as a
// success.
template <class T>
std::optional<T> Read(const std::string& text) {
    return KorrinRequestRunner::ParseResponse<T>(text);
}

class PlatformRecordsTest : public PlatformTest {};

TEST_F(PlatformRecordsTest, ARecordTakesTheKeysItKnowsAndKeepsItsDefaultsForMissingAndNullOnes) {
    // Three kinds of key are mixed here: known ones, a null one and ones the record does not know.
    // The nested "unknown" object must be skipped whole without spoiling the keys after it.
    auto badge = Read<BadgeData>(R"({"id":"b1","name":null,"hasBadge":true,"shardRewards":{"gold":2},
                                    "unknown":{"deep":[1,2]},"type":"capture"})");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->id, "b1");
    EXPECT_EQ(badge->name, "") << "a null keeps the initial value";
    EXPECT_TRUE(badge->hasBadge);
    EXPECT_FALSE(badge->claimed);
    ASSERT_TRUE(badge->shardRewards);
    EXPECT_EQ(badge->shardRewards->gold, 2);
    EXPECT_EQ(badge->shardRewards->bronze, 0);

    // Null and an empty object differ for a nested record: null leaves the optional empty, while
    // {} creates a record that holds only its defaults.
    auto reward = Read<DailyStreakReward>(R"({"id":"r1","day":3,"badge":null,"game":{}})");
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->badge) << "an absent nested record stays absent";
    ASSERT_TRUE(reward->game);
    EXPECT_FALSE(reward->game->id) << "the game's texts start absent";

    auto settings = Read<PublicSettingsData>(R"({"dailyCoinOptions":[{"reward":1.5},{"reward":20}]})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->DailyCoinValues(), (std::vector<float>{1.5f, 20.0f}));
    EXPECT_TRUE(settings->DailySpinValues().empty()) << "an absent array gives no values";
}

TEST_F(PlatformRecordsTest, ABareArrayAnswerFillsTheListOfItsWrapper) {
    // The answer has no "list" key. The wrapper has to accept the array itself as its list, in the
    // same order.
    auto streaks = Read<DailyStreakList>(R"([{"day":1,"reward":5},{"day":2,"timeLeft":3.5}])");
    ASSERT_TRUE(streaks);
    ASSERT_EQ(streaks->list.size(), 2u);
    EXPECT_EQ(streaks->list[1].day, 2);
    EXPECT_EQ(streaks->list[1].timeLeft, 3.5);
    EXPECT_TRUE(Read<GameDailyStreakList>("[]")->list.empty());
}

TEST_F(PlatformRecordsTest, AnAnswerThatDoesNotMapIsNoRecordAndIsLogged) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first case fails as JSON and the others are valid JSON of the wrong shape. In the last
    // two a single bad value inside one element refuses the whole answer, so no partly filled list
    // comes back.
    for (const Case& c : {Case{"not JSON", "<html>502</html>"}, Case{"a text, not an object", R"("hello")"},
                          Case{"a number, not an object", "42"}, Case{"a list of the wrong kind", R"({"list":5})"},
                          Case{"a text where a number is", R"({"list":[{"day":"three"}]})"},
                          Case{"a number where a record is", R"({"list":[{"reward":7}]})"}}) {
        SCOPED_TRACE(c.name);
        // The count is taken anew for each case because the log keeps growing; a single count
        // before the loop would let one logged case cover for the others.
        const size_t before = log_->ErrorCount();
        EXPECT_FALSE(Read<GameDailyStreakList>(c.text));
        EXPECT_GT(log_->ErrorCount(), before);
    }
}

TEST_F(PlatformRecordsTest, CommunityMissionsTakeTheirClaimStateFromTheStatusesInOrder) {
    SignInAsUser();
    // Statuses are joined to events by eventId. The e3 event has two statuses, to show how repeats
    // combine, and "gone" names no event, so it must not add a fourth entry.
    server_->Script("POST", "discord/getUserMissions", FakeReply{200, R"({
        "discordEvents":[{"id":"e1","name":"Join"},{"id":"e2","name":"Share"},{"id":"e3","name":"Invite"}],
        "allUserMissions":[{"eventId":"e1","claimed":false},
                           {"eventId":"e2","claimed":true},
                           {"eventId":"e3","claimed":false},{"eventId":"e3","claimed":true},
                           {"eventId":"gone","claimed":false}]})"});
    auto events = Await(EventData::GetDiscordEvents());
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 3u);
    // An unclaimed status sets canClaim and a later claimed one does not take it back. For e3 the
    // statuses false, then true, therefore leave both flags set.
    EXPECT_TRUE((*events)[0].canClaim);
    EXPECT_FALSE((*events)[0].claimed);
    EXPECT_FALSE((*events)[1].canClaim) << "a claimed status does not make the mission claimable";
    EXPECT_TRUE((*events)[1].claimed);
    EXPECT_TRUE((*events)[2].canClaim) << "the first status made it claimable";
    EXPECT_TRUE((*events)[2].claimed) << "the last status decides the claim";
    EXPECT_EQ(engine::Json::parse(server_->Requests().back().body), (engine::Json{{"gameId", "glimmora"}}));
}

TEST_F(PlatformRecordsTest, AFailedMissionLoadGivesNoneAndAsksAgainFourSecondsLater) {
    server_->Script("POST", "discord/getUserMissions", FakeReply{500, R"({"message":"down"})"});
    EXPECT_FALSE(Await(EventData::GetDiscordEvents()));
    // The clock stands at 3.5 s here, short of the four-second retry, and at 4.5 s after the next
    // step, just past it.
    Advance(3.5);
    EXPECT_EQ(server_->CountOf("POST", "discord/getUserMissions"), 1u);
    Advance(1);
    EXPECT_TRUE(ServerReceives("POST", "discord/getUserMissions", 2));
}

TEST_F(PlatformRecordsTest, BadgeEventsAreAnEmptyListWhenTheyCannotBeHad) {
    server_->Script("GET", "events", FakeReply{200, R"([{"id":"e1","categoryParameters":{"badgeId":"b1"}}])"});
    auto events = Await(EventData::GetBadgeEvents());
    ASSERT_EQ(events.list.size(), 1u);
    EXPECT_EQ(events.list[0].categoryParameters->badgeId, "b1");
    EXPECT_EQ(server_->Requests().back().query, "category=badge");

    // Without this wait the second call could be answered from the first reply, and the 404 would
    // not be reached.
    Advance(31);  // past the answer cache
    server_->Script("GET", "events", FakeReply{404, R"({"message":"Not found"})"});
    // The loader returns a plain list, not an optional, so callers cannot tell a failed load from
    // an answer without events.
    EXPECT_TRUE(Await(EventData::GetBadgeEvents()).list.empty());
}

TEST(DailyStreakCountdown, TheTextShowsWholeHoursLeftDaysIncludedAndGoesNegativeOnceDue) {
    struct Case {
        double hours;
        double elapsedSeconds;
        const char* text;
    };
    // One hour minus 3690 s leaves -90 s, shown as 0:-1:-30: each part is cut toward zero and
    // carries its own sign. Parts are not padded, and 30 hours stay 30 instead of becoming a day
    // and six hours.
    for (const Case& c : {Case{5 + 7 / 60.0 + 3 / 3600.0, 0, "5:7:3"}, Case{30 + 5 / 60.0, 0, "30:5:0"},
                          Case{1, 3600 + 90, "0:-1:-30"}, Case{0.5, 60, "0:29:0"}}) {
        SCOPED_TRACE(c.text);
        DailyStreak streak;
        streak.SetTimeLeft(c.hours);
        engine::WallClock::Advance(c.elapsedSeconds);
        EXPECT_EQ(streak.GetTimeLeftText(), c.text);
        // GetTimeLeft still gives the hours that were set; only the text follows the clock.
        EXPECT_EQ(streak.GetTimeLeft(), c.hours);
    }
}

}  // namespace
}  // namespace platformtests
