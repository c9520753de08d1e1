/*
 * Runs the daily spin wheel against scripted replies from a fake server. Fill scripts a reward
 * list and waits while the wheel spreads it over its eight segments, with local Coin rewards on
 * those left over. A click on spin first asks by GET whether a spin is available and then claims
 * it by POST; the reward id in the answer picks the segment where the wheel stops. Time is
 * advanced by hand through the turn and the pause after it. A reply has to be scripted before the
 * call that asks for it.
 */
#include "platform_features/spin/UIDailySpinWheel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "characters/tests/EntitySpawn.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "platform_features/rewards/UIRewardShowcase.h"
#include "progression/economy/Currency.h"

namespace platformtests {
namespace {

using engine::GameObject;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

// Puts a comma before each entry but the first, so 0 gives an empty list and 2 gives ids r0 and r1
// with rewards card-0 and card-1.
std::string WheelList(int count) {
    std::string body = R"({"list":[)";
    for (int i = 0; i < count; ++i)
        body += (i ? "," : "") + std::string(R"({"id":"r)") + std::to_string(i) + R"(","rewardId":"card-)" +
                std::to_string(i) + R"(","type":"shardCard","chance":1})";
    return body + "]}";
}

class SpinWheelTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
        coin_ = std::make_unique<Currency>();
        coin_->type = "Coin";
        GameObject* root = GameObject::Create("Wheel");
        // The object stays inactive until its fields are assigned, so the wheel does not become
        // active half wired.
        root->SetActive(false);
        wheel_ = root->AddComponent<UIDailySpinWheel>();
        wheel_->panel = Child(root, "Panel");
        wheel_->wheel = Child(wheel_->panel.get(), "Disc")->AddComponent<engine::RectTransform>();
        for (int i = 0; i < 8; ++i) {
            auto* segment = Part<UIWheelSegment>(wheel_->wheel->gameObject(), "Segment");
            segment->quantity = Part<engine::Text>(segment->gameObject(), "Quantity");
            wheel_->wheelSegments.emplace_back(segment);
        }
        wheel_->fallbackRewards = {OfflineCurrencyReward{coin_.get(), 6.5f}};
        wheel_->spinButton = Part<engine::Button>(wheel_->panel.get(), "Spin");
        wheel_->statusTxt = Part<engine::Text>(wheel_->panel.get(), "Status");
        wheel_->spinText = Child(wheel_->panel.get(), "SpinText");
        wheel_->rewardShowcase = Child(root, "Showcase")->AddComponent<UIRewardShowcase>();
        // The turn lasts one second; tests that advance 1.1 seconds rely on this to get past its
        // end.
        wheel_->spinDuration = 1;
        root->SetActive(true);
        Step(1, 0.0f);
    }
    void Fill(int rewards) {
        server_->Script("GET", "dailySpinRewards/game/glimmora", FakeReply{200, WheelList(rewards)});
        auto fill = wheel_->FillWheel();
        Await(std::move(fill));
    }
    std::string Status() const { return wheel_->statusTxt->text(); }

    std::unique_ptr<Currency> coin_;
    UIDailySpinWheel* wheel_ = nullptr;
};

TEST_F(SpinWheelTest, FivePlatformRewardsTakeFiveSegmentsAndLocalRewardsTheRest) {
    Fill(5);
    std::set<std::string> cards;
    int local = 0;
    for (auto& segment : wheel_->wheelSegments) {
        // A local reward carries its currency's type as the id, which tells it from the card ids.
        if (segment->serverRewardId == "Coin") {
            ++local;
            EXPECT_GE(segment->Quantity(), 1);
            EXPECT_LE(segment->Quantity(), 5) << "below truncate(6.5)";
        } else {
            cards.insert(segment->serverRewardId);
            EXPECT_EQ(segment->Quantity(), 1);
            EXPECT_EQ(segment->quantity->text(), "1");
        }
    }
    // A set hides duplicates, but three local segments leave five, and five different ids on them
    // mean that each card was placed once.
    EXPECT_EQ(cards, (std::set<std::string>{"card-0", "card-1", "card-2", "card-3", "card-4"}));
    EXPECT_EQ(local, 3);
    EXPECT_EQ(Status(), "Tap to start spinning");
    EXPECT_TRUE(wheel_->panel->activeSelf());
    EXPECT_TRUE(wheel_->spinButton->interactable());
}

// The wheel opens only when the platform answers; its draws leave the game's shared random
// sequence (wandering creatures, drops) as a game without a platform has it.
TEST_F(SpinWheelTest, FillingTheWheelLeavesTheGamesRandomSequenceAlone) {
    // Two platform rewards leave six segments to local ones, so quantities are drawn during this
    // fill.
    const engine::Random::State before = engine::Random::state();
    Fill(2);
    EXPECT_EQ(engine::Random::state(), before);
}

TEST_F(SpinWheelTest, OnlyAsManyPlatformRewardsAsSegmentsArePlaced) {
    Fill(10);
    std::set<std::string> cards;
    for (auto& segment : wheel_->wheelSegments) cards.insert(segment->serverRewardId);
    EXPECT_EQ(cards.size(), 8u);
    EXPECT_FALSE(cards.contains("card-8"));
    EXPECT_FALSE(cards.contains("card-9"));
}

TEST_F(SpinWheelTest, ALocalQuantityIsDrawnBelowItsTruncatedMaximumAndIsOneWhenThatRangeIsEmpty) {
    // Truncated, these give 0, 1, 1 and -3. No whole number from 1 up lies below them, so the
    // result falls back to 1; 3.7 truncates to 3 and leaves 1 and 2.
    for (float max : {0.0f, 1.0f, 1.9f, -3.0f}) EXPECT_EQ(UIDailySpinWheel::DrawQuantity(max), 1) << max;
    for (int i = 0; i < 50; ++i) {
        const float q = UIDailySpinWheel::DrawQuantity(3.7f);
        EXPECT_TRUE(q == 1 || q == 2) << q;
    }
}

TEST_F(SpinWheelTest, ThePrizeSegmentSetsWhereTheWheelStops) {
    // Eight segments are 360 / 8 = 45 degrees apart, and 1080 adds three full turns before the
    // stop.
    for (std::size_t index = 0; index < 8; ++index)
        EXPECT_FLOAT_EQ(wheel_->TargetAngle(index), 45.0f * static_cast<float>(index) + 1080.0f);
    Fill(8);
    // Naming the segment by hand fixes the winning index whatever order the fill used; 3 * 45 +
    // 1080 gives the 1215 checked below.
    wheel_->wheelSegments[3]->serverRewardId = "card-won";
    server_->Script("POST", "gameDailySpin/glimmora", FakeReply{200, R"({"rewardId":"card-won","type":"shardCard"})"});
    std::string started;
    UIDailySpinWheel::onSpinStarted.Subscribe([&](const std::string& id) { started = id; });
    wheel_->OnClickSpin();
    ASSERT_TRUE(PumpUntil([&] { return wheel_->spinning; }));
    EXPECT_EQ(started, "card-won");
    EXPECT_EQ(Status(), "Spinning the wheel...");
    EXPECT_FALSE(wheel_->spinText->activeSelf());
    Advance(1.1, 1.0f / 30);
    EXPECT_FALSE(wheel_->spinning);
    EXPECT_FLOAT_EQ(wheel_->currentAngle, 1215.0f);
    EXPECT_EQ(Status(), "PRIZE WON!");
    // No shard currency is registered here: the bronze card names none and nothing is credited.
    Advance(2.1);
    ASSERT_TRUE(PumpUntil([&] { return Logged(engine::LogType::Error, "NOT FOUND REWARD | NOT SHOWING REWARD SCREEN!") == 1; }));
    EXPECT_FALSE(wheel_->rewardShowcase->IsWaiting()) << "no prize came up";
}

// The fake platform's cards are bronze: with the shard currencies registered the prize is paid
// as one BronzeShard, and the showcase's closing tap hides the wheel and asks about a spin again.
TEST_F(SpinWheelTest, AWonBronzeCardIsPaidAsItsShardAndClosingTheShowcaseHidesTheWheel) {
    auto* database = GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
    std::vector<std::unique_ptr<Currency>> shards;
    for (const char* id : {"BronzeShard", "SilverShard", "GoldShard"}) {
        shards.push_back(std::make_unique<Currency>());
        shards.back()->type = id;
        database->list.emplace_back(shards.back().get());
    }
    // The prize goes into the player's stack, so a player has to exist before the spin is won.
    SpawnPlayerEntity();
    wheel_->rewardShowcase->rewardObj = Child(wheel_->rewardShowcase->gameObject(), "Reward");
    Fill(8);
    wheel_->wheelSegments[5]->serverRewardId = "card-won";
    server_->Script("POST", "gameDailySpin/glimmora", FakeReply{200, R"({"rewardId":"card-won","type":"shardCard"})"});
    std::string currency;
    float amount = 0;
    auto prizeId = UIDailySpinWheel::onPrizeWon.Subscribe([&](const std::string& id, float won) {
        currency = id;
        amount = won;
    });
    wheel_->OnClickSpin();
    ASSERT_TRUE(PumpUntil([&] { return wheel_->spinning; }));
    // 3.2 seconds cover the one-second turn and the pause before the prize in one go.
    Advance(3.2, 1.0f / 30);
    ASSERT_TRUE(PumpUntil([&] { return !currency.empty(); }));
    UIDailySpinWheel::onPrizeWon.Unsubscribe(prizeId);
    EXPECT_EQ(currency, "BronzeShard");
    EXPECT_EQ(amount, 1);
    EXPECT_EQ(Logged(engine::LogType::Error, "NOT FOUND REWARD | NOT SHOWING REWARD SCREEN!"), 0u);
    auto bronze = CurrencyReference("BronzeShard").GetPlayerStack();
    ASSERT_TRUE(bronze);
    EXPECT_EQ(bronze->Amount(), 1);
    EXPECT_EQ(CurrencyReference("GoldShard").GetPlayerStack()->Amount(), 0);
    EXPECT_TRUE(wheel_->rewardShowcase->IsWaiting());
    EXPECT_TRUE(wheel_->panel->activeSelf()) << "the wheel stays behind the prize until it is closed";

    // The click has already sent a GET to this address, so only a count taken here can show a new
    // one after the taps.
    const std::size_t checks = server_->CountOf("GET", "gameDailySpin/glimmora");
    // The first tap hides the prize; the second runs the showcase's done action, which hides the
    // wheel.
    for (int tap = 0; tap < 2; ++tap) {
        engine::InputInjector::PointerDown({5, 5});
        engine::InputInjector::PointerUp({5, 5});
        Step();
    }
    EXPECT_FALSE(wheel_->panel->activeSelf());
    EXPECT_TRUE(ServerReceives("GET", "gameDailySpin/glimmora", checks + 1)) << "the availability is asked again";
    EXPECT_EQ(bronze->Amount(), 1) << "paid once";
}

TEST_F(SpinWheelTest, AFailedOrUnmatchedSpinEndsInTheErrorAndGrantsNothing) {
    struct Case {
        FakeReply reply;
        const char* what;
    } cases[] = {{FakeReply{500, R"({"message":"down"})"}, "failed"},
                 {FakeReply{200, R"({"rewardId":"card-nowhere"})"}, "unmatched"}};
    Fill(8);
    // Both cases share one Fill, so the second round also shows that a failed spin leaves the
    // wheel ready for another click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->Script("POST", "gameDailySpin/glimmora", c.reply);
        int failed = 0;
        auto id = UIDailySpinWheel::onSpinFailed.Subscribe([&] { ++failed; });
        wheel_->OnClickSpin();
        ASSERT_TRUE(PumpUntil([&] { return failed == 1; }));
        // The event is static and the handler holds a reference to this round's counter, so it is
        // removed before the counter goes out of scope.
        UIDailySpinWheel::onSpinFailed.Unsubscribe(id);
        EXPECT_EQ(Status(), UIDailySpinWheel::kSpinFailed);
        EXPECT_FALSE(wheel_->spinning);
        // Three seconds are well past a one-second turn, so a spin that had started would have
        // moved the angle from 0.
        Advance(3);
        EXPECT_EQ(wheel_->currentAngle, 0);
        EXPECT_FALSE(wheel_->rewardShowcase->IsWaiting()) << "no prize came up";
    }
}

TEST_F(SpinWheelTest, ASpinThePlatformNoLongerOffersHidesTheWheel) {
    Fill(8);
    // The click gets this answer before it would claim, so the panel hides and the POST count
    // stays at 0.
    server_->Script("GET", "gameDailySpin/glimmora", FakeReply{200, R"({"canClaim":false})"});
    wheel_->OnClickSpin();
    ASSERT_TRUE(PumpUntil([&] { return !wheel_->panel->activeSelf(); }));
    EXPECT_EQ(server_->CountOf("POST", "gameDailySpin/glimmora"), 0u);
}

}  // namespace
}  // namespace platformtests
