/*
 * Loads leaderboards from a scripted server and checks which boards reach the two load events, how
 * the boards of several events are gathered into one result, and how the query of a board is
 * built. The fixture subscribes to both events and appends what they raise to globals_ and
 * events_. A test scripts its replies first, starts a load, pumps until a raise has been recorded,
 * and then compares the recorded lists and the request counts. Absence is checked after letting
 * some time pass, since a late raise would otherwise go unnoticed.
 */
#include "platform_client/leaderboards/LeaderboardApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PlatformFixture.h"

namespace platformtests {
namespace {

using KorrinSDK::LeaderboardApi;
using KorrinSDK::testing::FakeReply;
using Community = KorrinSDK::API::Leaderboards::CommunityPlayer;
using Global = KorrinSDK::API::Leaderboards::GlobalPlayer;

class LeaderboardApiTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        LeaderboardApi::onGlobalLeaderboardLoaded += [this](const std::vector<Global>& players) {
            globals_.push_back(players);
        };
        // Copying into a map folds entries with the same name together, so a smaller map than the
        // raised collection reveals a name that was raised twice.
        LeaderboardApi::onEventLeaderboardsLoaded += [this](const LeaderboardApi::EventLeaderboards& boards) {
            std::map<std::string, LeaderboardApi::EventData> byName(boards.begin(), boards.end());
            EXPECT_EQ(byName.size(), boards.size()) << "one entry per name";
            events_.push_back(std::move(byName));
        };
        // A load asks for the global board besides the event boards, so a good reply is ready in
        // each test. A test that needs it to fail scripts the same query again.
        server_->Script("GET", "leaderboards/leaderboard?gameId=glimmora&type=spark",
                        FakeReply{200, R"([{"name":"Ana","total":90},{"name":"Ben","total":70}])"});
    }
    void ScriptEvents(const std::string& list) { server_->Script("GET", "leaderboards", FakeReply{200, list}); }
    // The query is part of the scripted route, which lets the boards of one load get different
    // replies.
    void ScriptBoard(const std::string& query, FakeReply reply) {
        server_->Script("GET", "leaderboards/leaderboard?" + query, std::move(reply));
    }
    // Pumps until `count` global lists were raised and the server is idle a little while after.
    void AwaitGlobal(size_t count) { ASSERT_TRUE(PumpUntil([&] { return globals_.size() >= count; })); }

    std::vector<std::vector<Global>> globals_;
    std::vector<std::map<std::string, LeaderboardApi::EventData>> events_;
};

TEST_F(LeaderboardApiTest, ThisGamesLiveEventsAreGatheredIntoOneResultOnceAllHaveFinished) {
    // Of the five events, Old is not live and Elsewhere belongs to another game, so three boards
    // are requested. Duels answers 500 and drops out, which leaves Weekly and Quiet.
    ScriptEvents(R"([
        {"name":"Weekly","gameId":"glimmora","isLive":true,"type":"score","startDate":"2026-12-01","endDate":"2026-12-08","communityId":"c1"},
        {"name":"Duels","gameId":"glimmora","isLive":true,"type":"score","scoreType":"WON_DUEL","communityId":"c2"},
        {"name":"Old","gameId":"glimmora","isLive":false},
        {"name":"Elsewhere","gameId":"another","isLive":true},
        {"name":"Quiet","gameId":"glimmora","isLive":true,"type":"score","scoreType":"CAPTURE_ANIMAL","communityId":"c3"}])");
    // from and to carry startDate and endDate. A field the event lacks is sent as an empty value
    // instead of being left out, so the three queries have the same keys in the same order.
    ScriptBoard("gameId=glimmora&type=score&from=2026-12-01&scoreType=&to=2026-12-08&communityId=c1",
                FakeReply{200, R"([{"name":"Ana","total":3,"scoreType":"IGNORED"},{"name":"Cy","total":1}])"});
    ScriptBoard("gameId=glimmora&type=score&from=&scoreType=WON_DUEL&to=&communityId=c2", FakeReply{500, "{}"});
    ScriptBoard("gameId=glimmora&type=score&from=&scoreType=CAPTURE_ANIMAL&to=&communityId=c3", FakeReply{200, "[]"});

    LeaderboardApi::GetEventData();
    ASSERT_TRUE(PumpUntil([&] { return !events_.empty(); }));
    // There is no separate wait for the global list: the test relies on it having been raised by
    // the time the gathered result arrives.
    ASSERT_EQ(globals_.size(), 1u);
    EXPECT_EQ(globals_[0], (std::vector<Global>{{"Ana", 90}, {"Ben", 70}}));

    const auto& result = events_.at(0);
    EXPECT_EQ(result.size(), 2u) << "a failed board and a board not live are left out";
    ASSERT_TRUE(result.contains("Weekly"));
    // The scoreType inside the reply does not come through: Ana's IGNORED becomes MOTE, the same
    // as for Cy, who had none.
    EXPECT_EQ(result.at("Weekly").players, (std::vector<Community>{{"MOTE", "Ana", 3}, {"MOTE", "Cy", 1}}))
        << "an event without a score type gives its players the default one";
    EXPECT_EQ(result.at("Weekly").startDate, "2026-12-01");
    ASSERT_TRUE(result.contains("Quiet"));
    // An empty list is a successful answer, so Quiet stays in the result without players, unlike
    // the failed Duels.
    EXPECT_TRUE(result.at("Quiet").players.empty());
    EXPECT_EQ(server_->CountOf("GET", "leaderboards/leaderboard"), 4u) << "the global board and three live events";
}

TEST_F(LeaderboardApiTest, WithNoEventOfThisGameOnlyTheGlobalBoardIsRaised) {
    // The id differs from this game's only by its capital letter, so the match is case-sensitive.
    ScriptEvents(R"([{"name":"Elsewhere","gameId":"Glimmora","isLive":true}])");
    LeaderboardApi::GetEventData();
    AwaitGlobal(1);
    Advance(1);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(server_->CountOf("GET", "leaderboards/leaderboard"), 1u);
}

TEST_F(LeaderboardApiTest, EventsNoneLiveGiveAnEmptyResult) {
    // Both events are this game's, and A, which has no isLive field, counts as not live. Here a
    // result is raised although it is empty, whereas a list without an event of this game raises
    // none.
    ScriptEvents(R"([{"name":"A","gameId":"glimmora"},{"name":"B","gameId":"glimmora","isLive":false}])");
    LeaderboardApi::GetEventData();
    ASSERT_TRUE(PumpUntil([&] { return !events_.empty(); }));
    EXPECT_TRUE(events_[0].empty());
}

TEST_F(LeaderboardApiTest, AFailedEventListRaisesNothingAndAFailedGlobalBoardOnlySkipsItsEvent) {
    server_->Script("GET", "leaderboards", FakeReply{503, "{}"});
    LeaderboardApi::GetEventData();
    ASSERT_TRUE(ServerReceives("GET", "leaderboards", 1));
    Advance(1);
    // The global board still has its good reply from SetUp, so its absence shows that a failed
    // event list holds back both events.
    EXPECT_TRUE(globals_.empty());
    EXPECT_TRUE(events_.empty());

    server_->Script("GET", "leaderboards/leaderboard?gameId=glimmora&type=spark", FakeReply{404, "{}"});
    // Calling GetLeaderboardData directly skips the event list, which is still scripted to fail,
    // and leaves the global board as the one failing part.
    KorrinSDK::API::Leaderboards::Event off;
    off.name = "Off";
    LeaderboardApi::GetLeaderboardData({off});
    ASSERT_TRUE(PumpUntil([&] { return !events_.empty(); }));
    EXPECT_TRUE(globals_.empty());
}

TEST_F(LeaderboardApiTest, TwoLoadsGatherApartAndTheSecondWithinThirtySecondsIsAnsweredFromTheCache) {
    ScriptEvents(R"([{"name":"Weekly","gameId":"glimmora","isLive":true,"communityId":"c1"}])");
    LeaderboardApi::GetEventData();
    ASSERT_TRUE(PumpUntil([&] { return events_.size() == 1; }));
    const size_t sent = server_->Requests().size();

    Advance(10);
    LeaderboardApi::GetEventData();
    ASSERT_TRUE(PumpUntil([&] { return events_.size() == 2; }));
    EXPECT_EQ(globals_.size(), 2u);
    // An unchanged request count means that the event list, the global board and the Weekly board
    // were all answered from the cache, while both events were still raised a second time.
    EXPECT_EQ(server_->Requests().size(), sent);
    EXPECT_EQ(events_[1].size(), 1u);
}

TEST_F(LeaderboardApiTest, ValuesFromTheEventListCannotAddParametersToTheQuery) {
    KorrinSDK::API::Leaderboards::Event event;
    // Unescaped, the & would start a second gameId parameter and the # would cut the query off as
    // a fragment. They become %26 and %23, the = becomes %3D and the colons of the date become
    // %3A.
    event.type = "score&gameId=another";
    event.communityId = "c1#x";
    event.startDate = "2026-12-01T00:00:00Z";
    EXPECT_EQ(LeaderboardApi::EventLeaderboardPath(event),
              "leaderboards/leaderboard?gameId=glimmora&type=score%26gameId%3Danother&from=2026-12-01T00%3A00%3A00Z"
              "&scoreType=&to=&communityId=c1%23x");
}

}  // namespace
}  // namespace platformtests
