/*
 * Drives a reward showcase through injected taps and reads back its texts, its queue and the
 * player's currency stacks. The fixture registers six currencies, spawns a player to hold them and
 * wires a showcase whose reward object starts hidden. Each test then hands over a batch of rewards
 * or shard cards and checks what is shown and paid. Reward records look their currency up by id,
 * so they can be built only after the fixture's set-up.
 */
#include "platform_features/rewards/UIRewardShowcase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScreenParts.h"
#include "characters/tests/EntitySpawn.h"
#include "engine/input/Input.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

namespace {

using screenparts::Child;
using screenparts::Part;
using ShardCard = KorrinSDK::Data::ShardCardData;

class RewardShowcaseTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* database = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (const char* id : {"Coin", "Gem", "Star", "BronzeShard", "SilverShard", "GoldShard"}) {
            auto currency = std::make_unique<Currency>();
            currency->type = id;
            currency->pluralName = std::string(id) + "s";
            currency->displayCategory = id;
            // The list gets the raw pointer while currencies_ takes the ownership; moving the
            // unique_ptr leaves the Currency at the same address.
            database->list.emplace_back(currency.get());
            currencies_.push_back(std::move(currency));
        }
        SpawnPlayerEntity();
        engine::GameObject* root = engine::GameObject::Create("Showcase");
        showcase_ = root->AddComponent<UIRewardShowcase>();
        showcase_->rewardObj = Child(root, "Reward");
        showcase_->rewardObj->SetActive(false);
        showcase_->rewardType = Part<engine::Text>(showcase_->rewardObj.get(), "Type");
        showcase_->rewardQuantity = Part<engine::Text>(showcase_->rewardObj.get(), "Quantity");
        Step();
    }
    void TearDown() override {
        currencies_.clear();
        EngineFixture::TearDown();
    }

    static AchievementReward Reward(const char* id, float amount) {
        AchievementReward reward;
        reward.currency = CurrencyDatabase::FindById(id);
        reward.amount = amount;
        return reward;
    }
    static ShardCard Card(const char* rarity, int count) {
        ShardCard card;
        card.rarity = rarity;
        card.count = count;
        return card;
    }
    // A missing stack gives -1, so an expected 0 also proves that the player has a stack for that
    // currency.
    static double Held(const char* id) {
        auto stack = CurrencyReference(id).GetPlayerStack();
        return stack ? stack->Amount() : -1;
    }
    void Tap() {
        engine::InputInjector::PointerDown({5, 5});
        engine::InputInjector::PointerUp({5, 5});
        Step();
    }
    bool Shown() const { return showcase_->rewardObj->activeSelf(); }
    std::string Quantity() const { return showcase_->rewardQuantity->text(); }

    std::vector<std::unique_ptr<Currency>> currencies_;
    UIRewardShowcase* showcase_ = nullptr;
};

// The queue is taken from its end: Star, Gem, then Coin. Three taps use up the rewards and hide
// the object, and only a fourth runs the done action.
TEST_F(RewardShowcaseTest, RewardsComeUpLastFirstArePaidAsTheyComeAndTheDoneActionWaitsForAnExtraTap) {
    const std::vector<AchievementReward> rewards{Reward("Coin", 1), Reward("Gem", 2), Reward("Star", 3)};
    int done = 0;
    showcase_->ShowRewards(&rewards, nullptr, [&] { ++done; });
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Quantity(), "Stars x3");
    EXPECT_EQ(showcase_->rewardType->text(), "Star Reward");
    EXPECT_EQ(Held("Star"), 3);
    EXPECT_EQ(Held("Gem"), 0) << "a reward is paid only when it comes up";
    Tap();
    EXPECT_EQ(Quantity(), "Gems x2");
    EXPECT_EQ(Held("Gem"), 2);
    Tap();
    EXPECT_EQ(Quantity(), "Coins x1");
    EXPECT_EQ(Held("Coin"), 1);
    Tap();
    EXPECT_FALSE(Shown()) << "the last reward's tap hides the showcase";
    EXPECT_EQ(done, 0);
    Tap();
    EXPECT_EQ(done, 1);
    Tap();
    EXPECT_EQ(done, 1) << "the done action runs once";
}

TEST_F(RewardShowcaseTest, AnEmptyBatchEndsAtOnceAndAnIdleTapOnlyHides) {
    int done = 0;
    // With neither rewards nor cards nothing comes up, so the done action runs inside the call,
    // without a tap.
    showcase_->ShowRewards(nullptr, nullptr, [&] { ++done; });
    EXPECT_FALSE(Shown());
    EXPECT_EQ(done, 1);
    // Showing the object by hand gives the tap something to hide with no batch behind it; the
    // count staying at 1 shows that the finished action is not kept.
    showcase_->rewardObj->SetActive(true);
    Tap();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(done, 1);
}

TEST_F(RewardShowcaseTest, ShardCardsMergeIntoTheirCurrencyWithoutChangingTheCallersRecords) {
    const std::vector<AchievementReward> rewards{Reward("SilverShard", 2), Reward("Coin", 5)};
    // Three bronze cards of 1 make one BronzeShard reward of 3, the silver 4 joins the 2 to make
    // 6, and platinum matches no currency here and adds nothing.
    const std::vector<ShardCard> cards{Card("bronze", 1), Card("silver", 4), Card("bronze", 1),
                                       Card("platinum", 9), Card("bronze", 1)};
    showcase_->ShowRewards(&rewards, &cards, nullptr);
    EXPECT_EQ(rewards[0].amount, 2) << "the caller's record never grows";
    // The new bronze reward went on top and came up first; the silver card joined the silver reward.
    EXPECT_EQ(Held("BronzeShard"), 3);
    ASSERT_EQ(showcase_->Queue().size(), 2u);
    EXPECT_EQ(showcase_->Queue()[0].currency.get(), CurrencyDatabase::FindById("SilverShard"));
    EXPECT_EQ(showcase_->Queue()[0].amount, 6);
    EXPECT_EQ(showcase_->Queue()[1].currency.get(), CurrencyDatabase::FindById("Coin"));
    Tap();
    Tap();
    EXPECT_EQ(Held("Coin"), 5);
    EXPECT_EQ(Held("SilverShard"), 6);

    // The authored list is shown the same way, and stays as authored.
    showcase_->achivementRewards = {Reward("GoldShard", 1)};
    showcase_->ShowAuthoredRewards();
    Tap();
    // No tap follows this second call, so its shard has to be paid at once: 1 + 1 = 2 held, while
    // the authored amount stays 1.
    showcase_->ShowAuthoredRewards();
    EXPECT_EQ(showcase_->achivementRewards[0].amount, 1);
    EXPECT_EQ(Held("GoldShard"), 2);
}

TEST_F(RewardShowcaseTest, ABatchHoldsABoundedNumberOfRewards) {
    // Ten more than the limit are offered; the surplus is dropped, and one of the kMaxRewards
    // accepted leaves the queue to be shown.
    const std::vector<AchievementReward> rewards(UIRewardShowcase::kMaxRewards + 10, Reward("Coin", 1));
    showcase_->ShowRewards(&rewards, nullptr, nullptr);
    EXPECT_EQ(showcase_->Queue().size(), UIRewardShowcase::kMaxRewards - 1) << "one is on show";
}

}  // namespace
