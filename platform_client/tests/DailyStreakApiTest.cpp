/*
 * Checks DailyStreakApi from the question whether a day can be claimed, through the claim, to the
 * stored time of the last claim. The fixture signs a user in, and tests that need a signed-out
 * state clear currentUser themselves. Most outcomes are checked twice, by the returned value and
 * by what the fake server received or the store holds.
 */
#include "platform_client/api/DailyStreakApi.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"

namespace platformtests {
namespace {

using KorrinSDK::DailyStreakApi;
using KorrinSDK::testing::FakeReply;

class DailyStreakApiTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }
};

TEST_F(DailyStreakApiTest, AClaimableDayIsClaimedAndItsTimeStored) {
    server_->Script("GET", "gameDailyStreaks/glimmora/canClaim", FakeReply{200, R"({"canClaim":true,"timeLeft":0})"});
    // With nothing stored the last claim reads as MinValue, which later tests use as the sign that
    // no claim was recorded.
    EXPECT_EQ(DailyStreakApi::LastClaim(), engine::DateTime::MinValue);

    EXPECT_TRUE(Await(DailyStreakApi::CheckAndClaimDailyStreak()));
    EXPECT_EQ(server_->CountOf("POST", "gameDailyStreaks/glimmora"), 1u);
    EXPECT_EQ(server_->Requests().back().body, "{}");
    EXPECT_EQ(DailyStreakApi::LastClaim(), engine::DateTime::UtcNow());
}

TEST_F(DailyStreakApiTest, ASignInClaimsTheDueDay) {
    // The fixture has already signed in, so the user is cleared to let LoginUser run a sign-in of
    // its own.
    KorrinSDK::PlatformAuthManager::currentUser.reset();
    server_->Script("GET", "gameDailyStreaks/glimmora/canClaim", FakeReply{200, R"({"canClaim":true})"});
    KorrinSDK::PlatformAuthManager::LoginUser();
    ASSERT_TRUE(Await(KorrinSDK::PlatformAuthManager::LoginCompletion()));
    // Checked directly after the login completes, so the claim has to be sent by then and not some
    // time later.
    EXPECT_EQ(server_->CountOf("POST", "gameDailyStreaks/glimmora"), 1u);
    EXPECT_NE(DailyStreakApi::LastClaim(), engine::DateTime::MinValue);
}

TEST_F(DailyStreakApiTest, NoClaimWhenTheDayIsNotDueOrTheClaimIsRefused) {
    EXPECT_FALSE(Await(DailyStreakApi::CheckAndClaimDailyStreak())) << "the platform's default: not claimable";
    EXPECT_EQ(server_->CountOf("POST", "gameDailyStreaks/glimmora"), 0u);

    // Lets the first "not claimable" reply expire; otherwise the newly scripted one might not be
    // asked for.
    Advance(31);
    server_->Script("GET", "gameDailyStreaks/glimmora/canClaim", FakeReply{200, R"({"canClaim":true})"});
    // The check says yes and the claim itself is refused, so the time may be stored only after the
    // claim succeeds, not after the check.
    server_->Script("POST", "gameDailyStreaks/glimmora", FakeReply{409, R"({"message":"already claimed"})"});
    EXPECT_FALSE(Await(DailyStreakApi::CheckAndClaimDailyStreak()));
    EXPECT_EQ(DailyStreakApi::LastClaim(), engine::DateTime::MinValue) << "nothing stored for a refused claim";
}

TEST_F(DailyStreakApiTest, SignedOutEveryCallFailsAtOnceWithoutARequest) {
    KorrinSDK::PlatformAuthManager::currentUser.reset();
    EXPECT_FALSE(Await(DailyStreakApi::CheckAndClaimDailyStreak()));
    EXPECT_FALSE(Await(DailyStreakApi::ClaimGameDailyStreak()));
    EXPECT_TRUE(Await(DailyStreakApi::GetUserGameDailyStreaks()).empty());
    EXPECT_TRUE(Await(DailyStreakApi::GetDailyStreakRewards()).empty());
    EXPECT_TRUE(server_->Requests().empty());
    // Looks at the key itself, since LastClaim reads the same for a missing key as for a stored
    // MinValue.
    EXPECT_FALSE(SecurePrefs::HasKey(DailyStreakApi::kLastClaimKey));
}

TEST_F(DailyStreakApiTest, TheStreakDaysAndRewardsAreListedFromBareArrays) {
    // The replies are arrays at the top level, with no object around them.
    server_->Script("GET", "gameDailyStreaks/glimmora", FakeReply{200, R"([{"id":"s1","day":1},{"id":"s2","day":4}])"});
    server_->Script("GET", "dailyStreakRewards",
                    FakeReply{200, R"([{"id":"r1","day":7,"badge":{"id":"week"},"game":{"id":"glimmora"}}])"});
    auto days = Await(DailyStreakApi::GetUserGameDailyStreaks());
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].day, 4);
    auto rewards = Await(DailyStreakApi::GetDailyStreakRewards());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].badge->id, "week");
    EXPECT_EQ(server_->Requests().back().query, "gameId=glimmora");

    Advance(31);
    server_->Script("GET", "dailyStreakRewards", FakeReply{500, "oops"});
    server_->Script("GET", "gameDailyStreaks/glimmora", FakeReply{404, "{}"});
    // After the wait the 404 gives an empty list, not the two days fetched before.
    EXPECT_TRUE(Await(DailyStreakApi::GetUserGameDailyStreaks()).empty());
}

TEST_F(DailyStreakApiTest, AGameIdThatIsNotOnePathSegmentSendsNothing) {
    // The id becomes part of the path, where "../users" would lead to another address. The calls
    // fail before anything is sent, although the user is signed in.
    settings().gameID = "../users";
    EXPECT_FALSE(Await(DailyStreakApi::CheckAndClaimDailyStreak()));
    EXPECT_TRUE(Await(DailyStreakApi::GetUserGameDailyStreaks()).empty());
    EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace
}  // namespace platformtests
