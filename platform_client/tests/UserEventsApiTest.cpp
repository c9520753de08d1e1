/*
 * Checks how UserEventsApi loads the two quest lists and claims a quest's reward, against the
 * fixture's fake server. One GetUserSparkEvents call asks two routes, userEvents/sparks and
 * userEvents/scores, and puts both results in one object, so the tests script the routes
 * separately to see that neither answer spoils the other. The claim tests look at the recorded
 * requests as well as the returned flag, which shows whether a refused claim was sent at all.
 */
#include "platform_client/api/UserEventsApi.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform_client/auth/PlatformAuthManager.h"

namespace platformtests {
namespace {

using KorrinSDK::UserEventsApi;
using KorrinSDK::testing::FakeReply;

class UserEventsApiTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }
};

// The spark answer is keyed by quest and the score answer is a bare list, so both forms are
// covered. A quest is kept just when its type fits the route that gave it: q1 and s1 stay, while
// q2, q3 and s2 are dropped and do not move to the other list.
TEST_F(UserEventsApiTest, QuestsAreReadKeyByKeyAndSortedByTheirKind) {
    server_->Script("GET", "userEvents/sparks", FakeReply{200, R"({
        "q1":{"id":"q1","name":"Collect","type":"SPARK","imageUrl":"https://img/q1.png","progress":2.5,
              "parameters":{"goal":10,"startDate":"2026-12-01"},
              "categoryParameters":{"sparks":50,"canRepeat":true,"recurring":"daily"}},
        "q2":{"id":"q2","type":"SCORE"},
        "q3":{"name":"no type"}})"});
    server_->Script("GET", "userEvents/scores", FakeReply{200, R"([
        {"id":"s1","type":"SCORE","completed":true,"claimed":false,"parameters":{"goal":3,"scoreType":"WON_DUEL"},
         "categoryParameters":{"sparks":5}},
        {"id":"s2","type":"SPARK"}])"});
    auto events = Await(UserEventsApi::GetUserSparkEvents());
    EXPECT_TRUE(events.sparksLoaded);
    ASSERT_EQ(events.sparkEvents.size(), 1u);
    const auto& spark = events.sparkEvents[0];
    EXPECT_EQ(spark.name, "Collect");
    EXPECT_EQ(spark.imageUrl, "") << "never taken from the answer";
    EXPECT_EQ(spark.progress, 2.5);
    EXPECT_EQ(spark.parameters.goal, 10);
    // The answer has no endDate, and a missing text field reads as empty.
    EXPECT_EQ(spark.parameters.endDate, "");
    EXPECT_EQ(spark.categroyParameters.sparks, 50);
    EXPECT_TRUE(spark.categroyParameters.canRepeat);
    EXPECT_EQ(spark.categroyParameters.recurring, "daily");

    ASSERT_EQ(events.scoreEvents.size(), 1u) << "a bare list answer is read too";
    EXPECT_EQ(events.scoreEvents[0].parameters.scoreType, "WON_DUEL");
    EXPECT_TRUE(events.scoreEvents[0].completed);
}

// sparksLoaded tells a failed spark request from one that was answered without a usable quest;
// sparkEvents is empty in both cases. The second half also gives the score route a valid JSON
// string, which is neither list nor object and yields no quests.
TEST_F(UserEventsApiTest, AFailedFirstRequestStillGivesTheScoreQuests) {
    server_->Script("GET", "userEvents/sparks", FakeReply{500, "{}"});
    server_->Script("GET", "userEvents/scores", FakeReply{200, R"([{"id":"s1","type":"SCORE"}])"});
    auto events = Await(UserEventsApi::GetUserSparkEvents());
    EXPECT_FALSE(events.sparksLoaded);
    EXPECT_TRUE(events.sparkEvents.empty());
    EXPECT_EQ(events.scoreEvents.size(), 1u);

    server_->Script("GET", "userEvents/sparks", FakeReply{200, R"([{"id":"x","type":"SCORE"}])"});
    server_->Script("GET", "userEvents/scores", FakeReply{200, R"("not a tree")"});
    events = Await(UserEventsApi::GetUserSparkEvents());
    EXPECT_TRUE(events.sparksLoaded) << "answered, with no quest of its kind";
    EXPECT_TRUE(events.sparkEvents.empty());
    EXPECT_TRUE(events.scoreEvents.empty());
}

TEST_F(UserEventsApiTest, AClaimIsPostedUnderTheEncodedQuestIdAndReportsTheOutcome) {
    EXPECT_TRUE(Await(UserEventsApi::ClaimEventReward("quest 1")));
    EXPECT_EQ(server_->Requests().back().route, "userEvents/quests/claim/quest 1");
    EXPECT_EQ(server_->Requests().back().body, "{}");

    // Two claims reach the server, for quest 1 and quest 2. The id with "../" is refused before
    // sending, so the count stays at 2.
    server_->Script("POST", "userEvents/quests/claim/quest 2", FakeReply{400, R"({"message":"not complete"})"});
    EXPECT_FALSE(Await(UserEventsApi::ClaimEventReward("quest 2")));
    EXPECT_FALSE(Await(UserEventsApi::ClaimEventReward("../../users/me")));
    EXPECT_EQ(server_->Requests().size(), 2u);

    KorrinSDK::PlatformAuthManager::currentUser.reset();
    EXPECT_FALSE(Await(UserEventsApi::ClaimEventReward("quest 1")));
    EXPECT_EQ(server_->Requests().size(), 2u) << "signed out: not sent";
}

}  // namespace
}  // namespace platformtests
