/*
 * Checks how a reward quantity finds its definition by id, pays the player's wallet and then runs
 * the caller's action. The fixture's registry and the spawned player's currencies are the shared
 * state, and a reward that cannot be paid must still let the caller continue.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "LogCapture.h"

namespace {

using engine::ScriptableObject;
using engine::testing::LogCapture;
using namespace Vanto::Rewards;

class RewardTest : public EconomyFixture {};

TEST_F(RewardTest, CurrencyRewardPaysThePlayersWalletThenRunsTheAction) {
    PlayerCharacterBase* player = SpawnPlayer();
    const RewardQuantity coins(RewardReference("coins"), 2.5);
    bool done = false;
    coins.Give([&] { done = true; });
    EXPECT_TRUE(done);
    // The gain of 2.5 coins becomes 3 in the wallet, while the quantity itself still holds 2.5.
    EXPECT_EQ(player->currencies->money->Amount(), 3) << "the stack rounds the gain up";
    RewardQuantity(RewardReference("gems"), 4).Give(nullptr);
    EXPECT_EQ(player->currencies->gems->Amount(), 4);
}

TEST_F(RewardTest, BaseRewardPaysNothingButFinishes) {
    PlayerCharacterBase* player = SpawnPlayer();
    auto* bone = ScriptableObject::CreateInstance<BaseReward>();
    bone->type = "bone";
    bone->title = "Bone(s)";
    // Listing the definition is what lets the reference "bone" find it below.
    rewards->list.emplace_back(bone);
    bool done = false;
    RewardQuantity(RewardReference("bone"), 5).Give([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(player->currencies->GetTotal(), 0);

    EXPECT_EQ(bone->GetTitle(1), "Bone");
    // The "(s)" is dropped for amounts up to 1, so 0.5 is singular and 2 gives "Bones".
    EXPECT_EQ(bone->GetTitle(0.5), "Bone");
    EXPECT_EQ(bone->GetTitle(2), "Bones");
    bone->amountDisplayFormat = "+{a} ({a})";
    // The amount is rounded and grouped, 1234.6 to 1,235, and both placeholders are filled in.
    EXPECT_EQ(bone->GetAmountText(1234.6), "+1,235 (1,235)");
}

TEST_F(RewardTest, QuantityTextsComeFromItsDefinition) {
    const RewardQuantity coins(RewardReference("coins"), 1500);
    EXPECT_EQ(coins.GetDefinition()->type, "coins");
    EXPECT_EQ(coins.GetTitle(), "Coins");
    EXPECT_EQ(coins.GetAmountText(), "$1.5k") << "a currency reward shows the currency's form";
    EXPECT_EQ(RewardQuantity(RewardReference("coins"), 1).GetTitle(), "Coin");
}

TEST_F(RewardTest, UnregisteredRewardsAndCurrenciesPayNothingAndSaySo) {
    PlayerCharacterBase* player = SpawnPlayer();
    LogCapture log;
    bool done = false;
    RewardQuantity(RewardReference("pearls"), 5).Give([&] { done = true; });
    EXPECT_TRUE(done) << "the game goes on";
    EXPECT_EQ(RewardQuantity().GetTitle(), "");

    auto* shells = ScriptableObject::CreateInstance<CurrencyReward>();
    shells->type = "shells";
    shells->currency = CurrencyReference("shells");
    // Called on the definition itself, so the missing part here is the currency, not the reward. A
    // null action is accepted.
    shells->Give(3, nullptr);
    EXPECT_EQ(player->currencies->GetTotal(), 0);
    EXPECT_EQ(log.ErrorCount(), 2u);
}

}  // namespace
