/*
 * Checks how money moves between the local player's wallet and two kinds of interaction point: a
 * pad that takes a price in steps and a collect point that hands out its stock. SetUp places one
 * player, one shared point and the floating text manager. A test then fills the wallet, spawns a
 * pad or collect point on that point, calls StandIn to begin the interaction and steps frames to
 * let the payment or transfer run. Results are read from the wallet, the pad or stock, and the
 * event counters.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/ui/Graphic.h"
#include "FloatingTextProbe.h"
#include "progression/points/CurrencyPoints.h"
#include "world/interaction/EnterInteraction.h"

namespace {

// The local player standing in an interaction point, and an effects manager whose floating
// texts can be counted.
class EconomyPointsTest : public EconomyFixture {
protected:
    void SetUp() override {
        // The base must run first: it starts the engine and fills the currency registry that the
        // player's wallet and the probe's manager come after.
        EconomyFixture::SetUp();
        player = SpawnPlayer();
        point = engine::GameObject::Create("Point")->AddComponent<EnterInteraction>();
        floatingTexts.Install();
    }
    CurrencyPaymentPad* SpawnPad(double price, float frequency) {
        auto* pad = Spawn<CurrencyPaymentPad>("Pad", "pad", [&](CurrencyPaymentPad& made) {
            made.interactionPoint = point;
            made.reference = money;
            made.paymentFrequency = frequency;
        });
        pad->SetPrice(price);
        // Subscribed after SetPrice, so whatever setting the price may raise stays out of the
        // counts. The handlers capture the fixture, and pads spawned in the same test add to the
        // same two counters.
        pad->onPurchaseProgress.Subscribe([this] { ++progress; });
        pad->onPurchaseComplete.Subscribe([this] { ++completed; });
        Step();
        return pad;
    }
    // Declaring this name hides the two-argument Spawn of EconomyFixture in this class. Callers
    // name T explicitly, since it cannot be deduced from a lambda passed as a std::function.
    template <class T>
    static T* Spawn(const std::string& name, const std::string& id, const std::function<void(T&)>& setUp) {
        return SpawnEntity<T>(name, id, setUp);
    }
    void StandIn() { point->BeginInteraction(player->gameObject()); }
    void SetMoney(double amount) { player->currencies->money->Set(amount, false, false); }
    double Money() const { return player->currencies->money->Amount(); }
    std::vector<std::string> FloatingTexts() const { return floatingTexts.Shown(); }

    const CurrencyReference money{"money"};
    PlayerCharacterBase* player = nullptr;
    EnterInteraction* point = nullptr;
    FloatingTextProbe floatingTexts;
    int progress = 0;
    int completed = 0;
};

// A tenth of 95 is 9.5 and is charged as 10. Nine such payments reach 90, and the tenth takes the
// remaining 5. The last one raises the completion event instead of progress, hence 9 and 1.
TEST_F(EconomyPointsTest, PadTakesTheTenthsOfItsPriceAndTheLastStepTakesTheRest) {
    SetMoney(1000);
    CurrencyPaymentPad* pad = SpawnPad(95, 0.1f);
    StandIn();
    std::vector<double> paid;
    // A frame of 0.15 is longer than the payment interval of 0.1, so payments need not wait for
    // several frames. The limit of 20 ends the loop if the pad stalls, and frames without a
    // payment are not recorded twice.
    for (int frame = 0; frame < 20 && !pad->IsPaid(); ++frame) {
        Step(1, 0.15f);
        if (paid.empty() || paid.back() != pad->GetPaid()) paid.push_back(pad->GetPaid());
    }
    EXPECT_EQ(paid, (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 95}));
    EXPECT_EQ(progress, 9);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Money(), 905);
    EXPECT_FALSE(point->IsInteracting(player->gameObject())) << "the interaction finishes when paid";
    EXPECT_FALSE(point->IsInteractable());

    Step(10, 0.15f);
    EXPECT_EQ(Money(), 905) << "a paid pad charges no more";
    EXPECT_EQ(completed, 1);
}

// With 7 held and a step of 10, the pad takes 7. The other frames find an empty wallet and raise
// no progress. The interaction stays open, so 3 more are taken without a new StandIn, making 10.
TEST_F(EconomyPointsTest, PadTakesWhatAPoorPlayerHoldsAndWaitsForMore) {
    SetMoney(7);
    CurrencyPaymentPad* pad = SpawnPad(95, 0.1f);
    StandIn();
    Step(5, 0.15f);
    EXPECT_EQ(pad->GetPaid(), 7);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(progress, 1);
    SetMoney(3);
    Step(1, 0.15f);
    EXPECT_EQ(pad->GetPaid(), 10);
}

// A frequency of 0 skips the steps: 50 is taken in one frame with a completion and no progress
// event, leaving 10 of 60.
TEST_F(EconomyPointsTest, PadWithoutWaitPaysAtOnceAndAFreePadNeverCharges) {
    SetMoney(60);
    CurrencyPaymentPad* pad = SpawnPad(50, 0);
    StandIn();
    Step(1, 0.05f);
    EXPECT_TRUE(pad->IsPaid());
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress, 0);
    // Both pads use the same point and the id "pad", so the first is removed before the second is
    // spawned.
    engine::Object::DestroyImmediate(pad->gameObject());

    CurrencyPaymentPad* free = SpawnPad(0, 0);
    StandIn();
    Step(5, 0.2f);
    EXPECT_TRUE(free->IsPaid());
    EXPECT_EQ(Money(), 10);
}

// Three payments of 10 empty the wallet. The second pad has the same id and picks up the 30
// already paid, and setting its price again does not clear them, so 70 remain.
TEST_F(EconomyPointsTest, PaidAmountSurvivesARestart) {
    SetMoney(30);
    CurrencyPaymentPad* pad = SpawnPad(100, 0.1f);
    StandIn();
    Step(10, 0.15f);
    ASSERT_EQ(pad->GetPaid(), 30);
    engine::Object::DestroyImmediate(pad->gameObject());
    CurrencyPaymentPad* again = SpawnPad(100, 0.1f);
    EXPECT_EQ(again->GetPaid(), 30);
    EXPECT_EQ(again->GetRemaining(), 70);
}

// The transfer is finished in the first step, while the flying models are decoration that keeps
// the point interactable a little longer.
TEST_F(EconomyPointsTest, CollectPointHandsItsWholeStockInOneTransferWithOneFloatingText) {
    SetMoney(0);
    auto* coins = Spawn<CurrencyCollectPoint>("Coins", "coins", [&](CurrencyCollectPoint& made) {
        made.interactionPoint = point;
        made.reference = money;
    });
    EXPECT_FALSE(point->IsInteractable()) << "nothing in stock";
    int collections = 0;
    double collected = 0;
    coins->onCollect.Subscribe([&](CharacterBase*, double amount) {
        ++collections;
        collected += amount;
    });
    coins->AddStock(50);
    EXPECT_TRUE(point->IsInteractable());
    StandIn();
    Step();
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(coins->GetStock(), 0);
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(collected, 50);
    // Comparing with a one-element list also fails if a text appears per model or per unit.
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{money.FormatAmount(50)});
    EXPECT_TRUE(point->IsInteractable()) << "while the models fly";
    // Six seconds in total, enough for the models to land. The count staying at 1 shows that the
    // landing does not collect again.
    Step(60, 0.1f);
    EXPECT_FALSE(point->IsInteractable()) << "once the models have landed";
    EXPECT_EQ(collections, 1);
}

}  // namespace
