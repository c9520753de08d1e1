/*
 * Checks the three calls of DailySpinApi: the reward list, which works signed out and is kept for
 * a while, and the spin check and the spin, which need a user and are sent each time.
 */
#include "platform_client/api/DailySpinApi.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform_client/auth/PlatformAuthManager.h"

namespace platformtests {
namespace {

using KorrinSDK::DailySpinApi;
using KorrinSDK::testing::FakeReply;

class DailySpinApiTest : public PlatformTest {};

TEST_F(DailySpinApiTest, TheRewardListIsFetchedSignedOutAndKeptForThirtySeconds) {
    server_->Script("GET", "dailySpinRewards/game/glimmora",
                    FakeReply{200, R"([{"id":"w1","type":"shard","rewardId":"c1","chance":30},{"id":"w2"}])"});
    auto items = Await(DailySpinApi::GetAllWheelItems());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rewardId, "c1");
    EXPECT_EQ(items[0].chance, 30);
    // Answered from the kept reply, so the count stays at 1.
    Await(DailySpinApi::GetAllWheelItems());
    EXPECT_EQ(server_->CountOf("GET", "dailySpinRewards/game/glimmora"), 1u);

    Advance(31);
    server_->Script("GET", "dailySpinRewards/game/glimmora", FakeReply{404, R"({"message":"no wheel"})"});
    // Once the kept reply has expired, a failure gives an empty list and not the earlier items.
    EXPECT_TRUE(Await(DailySpinApi::GetAllWheelItems()).empty());
}

TEST_F(DailySpinApiTest, CheckAndSpinAlwaysReachTheServerAndARefusedSpinWinsNothing) {
    SignInAsUser();
    // No reply is scripted here, so the fake server's defaults apply: a spin is allowed and wins
    // "card-1".
    EXPECT_TRUE(Await(DailySpinApi::CanSpin()));
    auto won = Await(DailySpinApi::SpinWheel());
    ASSERT_TRUE(won);
    EXPECT_EQ(won->rewardId, "card-1");

    server_->Script("GET", "gameDailySpin/glimmora", FakeReply{200, R"({"canClaim":false,"canClaimAfter":3600})"});
    // The refusal carries a well-formed prize on purpose, so the status alone must decide.
    server_->Script("POST", "gameDailySpin/glimmora", FakeReply{429, R"({"rewardId":"card-1"})"});
    EXPECT_FALSE(Await(DailySpinApi::CanSpin()));
    EXPECT_FALSE(Await(DailySpinApi::SpinWheel())) << "the refusal's body is no prize";
    // No time passes between the two rounds; a kept reply would leave this count at 1.
    EXPECT_EQ(server_->CountOf("GET", "gameDailySpin/glimmora"), 2u);
    EXPECT_EQ(server_->CountOf("POST", "gameDailySpin/glimmora"), 2u);
}

TEST_F(DailySpinApiTest, SignedOutNeitherTheCheckNorTheSpinIsSent) {
    EXPECT_FALSE(Await(DailySpinApi::CanSpin()));
    EXPECT_FALSE(Await(DailySpinApi::SpinWheel()));
    EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace
}  // namespace platformtests
