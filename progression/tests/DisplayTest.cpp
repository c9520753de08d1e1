// The amount label, the currency counter and the reward display.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "progression/displays/CurrencyAmountDisplay.h"
#include "progression/displays/CurrencyDisplay.h"
#include "progression/rewards/UIRewardDisplay.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::testing::LogCapture;

// Labels react to Bind, SetAmount and wallet changes at once, so their tests rarely step. Counters
// bind in a start step and, in the counting modes, move once per frame, so there the number of
// Step calls is part of what is checked.
class DisplayTest : public EconomyFixture {
protected:
    static Text* AddText(GameObject* parent) {
        GameObject* object = GameObject::Create("Text");
        object->transform()->SetParent(parent->transform());
        return object->AddComponent<Text>();
    }
    // A price label whose base object and text are its children.
    CurrencyAmountDisplay* MakeLabel() {
        GameObject* object = GameObject::Create("Price");
        auto* label = object->AddComponent<CurrencyAmountDisplay>();
        GameObject* base = GameObject::Create("Base");
        base->transform()->SetParent(object->transform());
        label->displayBaseObject = base;
        // The text hangs below the base, so one SetActive on the base hides the amount with it.
        label->displayAmount = AddText(base);
        label->modelStack = object->AddComponent<InstancedStack>();
        return label;
    }
    // A counter with two texts, bound in its start step.
    CurrencyDisplay* MakeCounter(CurrencyDisplay::NumberBehaviour behaviour, bool useSymbol = false,
                                 const std::string& currency = "money") {
        GameObject* object = GameObject::Create("Counter");
        // Activating the object before its fields and texts are in place would start the counter
        // with the default currency and behaviour.
        object->SetActive(false);
        auto* counter = object->AddComponent<CurrencyDisplay>();
        counter->currency = CurrencyReference(currency);
        counter->numberBehaviour = behaviour;
        counter->useSymbol = useSymbol;
        AddText(object);
        AddText(object);
        object->SetActive(true);
        // The start step fills the texts and binds the wallet. Without it Shown would index an
        // empty list.
        Step();
        return counter;
    }
    static std::string Shown(const CurrencyDisplay* counter) { return counter->texts[0]->text(); }
};

// Covers the two reasons for a hidden base, a zero amount and SetVisible(false), and the number of
// models stacked for an amount.
TEST_F(DisplayTest, LabelHidesAtZeroAndStacksModelsPerUnit) {
    CurrencyAmountDisplay* label = MakeLabel();
    label->Bind(CurrencyReference("money"), 0);
    EXPECT_FALSE(label->displayBaseObject->activeSelf()) << "hidden at zero even while visible";
    // Half a unit already counts as something to show, so the test for hiding is on zero and not
    // on the rounded amount.
    label->SetAmount(0.5);
    EXPECT_TRUE(label->displayBaseObject->activeSelf());
    label->SetAmount(1500);
    EXPECT_EQ(label->displayAmount->text(), "$1.5k");

    // 25 units at 10 per model make 2.5, rounded up to 3 so that the remainder gets a model too. A
    // setting of 0 is raised to 1, which gives 25 models and avoids a division by zero.
    label->SetAmount(25);
    label->SetUnitsPerModel(10);
    EXPECT_EQ(label->modelStack->count, 3);
    label->SetUnitsPerModel(0);
    EXPECT_EQ(label->modelStack->count, 25) << "at least one unit per model";
    label->SetVisible(false);
    EXPECT_FALSE(label->displayBaseObject->activeSelf());
}

// Bind takes the mesh and materials from the currency's world model, and the default of one unit
// per model turns an amount of 3 into 3 instances.
TEST_F(DisplayTest, LabelStacksTheCurrencysWorldModel) {
    GameObject* coin = GameObject::Create("CoinModel");
    auto* mesh = engine::AssetStore::New<engine::Mesh>();
    auto* gold = engine::AssetStore::New<engine::Material>();
    coin->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    engine::Material* materials[] = {gold};
    coin->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
    // The world model must be set before Bind, because the stack is checked right after it with no
    // step in between.
    Currency::GetMoneyCurrency()->worldModel = coin;

    CurrencyAmountDisplay* label = MakeLabel();
    label->Bind(CurrencyReference("money"), 3);
    EXPECT_EQ(label->modelStack->objectMesh.get(), mesh);
    ASSERT_EQ(label->modelStack->objectMaterials.size(), 1u);
    EXPECT_EQ(label->modelStack->objectMaterials[0].get(), gold);
    EXPECT_EQ(label->modelStack->count, 3);
}

// The label is bound before a player exists, so its colouring has to be put off until one starts
// and then follow that wallet.
TEST_F(DisplayTest, LabelTurnsAffordableTheMomentThePlayerCanPay) {
    CurrencyAmountDisplay* label = MakeLabel();
    label->colorBasedOnPlayersResources = true;
    label->affordableColor = Color(0, 1, 0, 1);
    label->unaffordableColor = Color(1, 0, 0, 1);
    label->Bind(CurrencyReference("money"), 100);
    EXPECT_EQ(label->displayAmount->color(), Color::white) << "waits for the local player";

    PlayerCharacterBase* player = SpawnPlayer();
    Step();  // the actions that waited for the player run when it starts
    // 99 is one short of the price of 100, and the next unit makes the balance equal to it, so the
    // comparison includes equality. No step separates Add from the check: the colour follows the
    // wallet's change directly.
    player->currencies->Add(CurrencyReference("money"), 99);
    EXPECT_EQ(label->displayAmount->color(), label->unaffordableColor);
    player->currencies->Add(CurrencyReference("money"), 1);
    EXPECT_EQ(label->displayAmount->color(), label->affordableColor);

    // The rule is switched on the field, and SetAmount then applies it. The player holds 100, far
    // below 5000, so the default rule would give the unaffordable colour here.
    label->colorType = AmountColorRule::REQUIRE_MORE_THAN_ZERO;
    label->SetAmount(5000);
    EXPECT_EQ(label->displayAmount->color(), label->affordableColor) << "anything held is enough";
}

TEST_F(DisplayTest, InstantCounterFollowsEveryChangeInTheSameFrame) {
    PlayerCharacterBase* player = SpawnPlayer();
    // Money is added before the counter exists, so the first text shows that binding reads the
    // current balance and does not wait for a change.
    player->currencies->money->Add(12345, false, false);
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::INSTANT);
    ASSERT_EQ(counter->texts.size(), 2u);
    EXPECT_EQ(Shown(counter), "12,345");
    // 12345 - 45 = 12300 must appear without a step, in both texts.
    player->currencies->money->Add(-45, false, false);
    EXPECT_EQ(Shown(counter), "12,300");
    EXPECT_EQ(counter->texts[1]->text(), "12,300");
    EXPECT_FALSE(counter->punch) << "no punch without counting";

    CurrencyDisplay* symbol = MakeCounter(CurrencyDisplay::NumberBehaviour::INSTANT, true);
    // The balance goes from 12300 back to 12345 so that the new counter sees a change after
    // binding. 12345 / 1000 is 12.345, halfway between 12.34 and 12.35, and the even last digit
    // wins.
    player->currencies->money->Set(12345, false, false);
    EXPECT_EQ(Shown(symbol), "$12.34k") << "the tie rounds to even";
}

TEST_F(DisplayTest, CountingCounterClosesAFixedShareOfTheGapEachFrame) {
    PlayerCharacterBase* player = SpawnPlayer();
    // Bound while the wallet is empty, so the later Add opens a gap of the full 1200.
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_BOTH);
    player->currencies->money->Add(1200, false, false);
    // The first frame closes 1200 / 12 = 100 and leaves 1100. The second closes 1100 / 12, about
    // 91.67, and shows about 191.67. The share applies to what is left, so the steps shrink.
    Step(1, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 100, 1e-3) << "one twelfth of the gap at 60 frames per second";
    Step(1, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 100 + 1100.0 / 12, 1e-3);
    EXPECT_TRUE(counter->punch && counter->punch->IsRunning());
    const engine::Vector3 enlarged = counter->texts[0]->transform()->localScale();
    EXPECT_GT(enlarged.x, 1.15f) << "a new whole number restarts the punch from the enlarged size";
    // After 202 frames the gap is 1200 * (11/12)^202, roughly 0.00003, well inside the tolerance.
    // Far fewer steps would leave a visible remainder.
    Step(200, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 1200, 1e-3) << "an exponential approach";
    EXPECT_EQ(Shown(counter), "1,200");
}

// In this mode a rise is counted over several frames while a fall is shown whole, but both wait
// for the next frame, unlike the instant mode.
TEST_F(DisplayTest, CountingUpOnlySnapsDownOnPayment) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->currencies->money->Add(500, false, false);
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_WHEN_ADDING);
    EXPECT_EQ(Shown(counter), "500");
    player->currencies->money->Add(-200, false, false);
    EXPECT_EQ(Shown(counter), "500") << "changes show in the next frame";
    Step();
    EXPECT_EQ(Shown(counter), "300");
    // The gap now runs from 300 to 600. One step must land strictly between them: 300 would mean
    // no counting, 600 would mean a snap.
    player->currencies->money->Add(300, false, false);
    Step();
    EXPECT_GT(counter->shownValue, 300);
    EXPECT_LT(counter->shownValue, 600);
}

TEST_F(DisplayTest, CounterWithoutPlayerOrOwnerSaysWhatIsMissing) {
    // The capture has to exist before the start step, which is where the error is logged.
    LogCapture log;
    GameObject* object = GameObject::Create("Counter");
    // Built by hand instead of with MakeCounter because useLocalPlayer must be off before
    // activation, and no owner is given.
    object->SetActive(false);
    auto* counter = object->AddComponent<CurrencyDisplay>();
    counter->useLocalPlayer = false;
    object->SetActive(true);
    Step();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Currency display is missing 'owner'"));
    EXPECT_FALSE(counter->stack);

    PlayerCharacterBase* player = SpawnPlayer();
    CurrencyDisplay* shells = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_BOTH, false, "shells");
    EXPECT_EQ(shells->stack, nullptr) << "a currency the wallet lacks binds nothing";
    // A change of money shows that the shells counter did not fall back to another currency: its
    // text must stay empty.
    player->currencies->money->Add(5, false, false);
    Step();
    EXPECT_EQ(Shown(shells), "") << "and the display stays as it was";
}

// Showing and giving are separate: the balance is exactly 1500 after Refresh and Give together, so
// Refresh adds nothing to the wallet.
TEST_F(DisplayTest, RewardIsGivenAndDisplayed) {
    PlayerCharacterBase* player = SpawnPlayer();
    GameObject* panel = GameObject::Create("RewardPanel");
    auto* display = panel->AddComponent<Vanto::Rewards::UIRewardDisplay>();
    display->amount = AddText(panel);
    display->title = AddText(panel);

    const Vanto::Rewards::RewardQuantity coins(Vanto::Rewards::RewardReference("coins"), 1500);
    display->Refresh(&coins);
    EXPECT_EQ(display->amount->text(), "$1.5k");
    EXPECT_EQ(display->title->text(), "Coins");
    // Called with nullptr, Give still reaches the spawned local player.
    coins.Give(nullptr);
    EXPECT_EQ(player->currencies->money->Amount(), 1500);

    LogCapture log;
    display->Refresh(nullptr);
    // A quantity whose reward is not registered is refused like a null one, with the same message,
    // which makes the count 2. Amount and title keep what the coins wrote.
    const Vanto::Rewards::RewardQuantity unknown(Vanto::Rewards::RewardReference("pearls"), 2);
    display->Refresh(&unknown);
    EXPECT_EQ(
        log.Count(engine::LogType::Error, "UIRewardDisplay.Refresh() Called with a NULL RewardQuantity"), 2u);
    EXPECT_EQ(display->title->text(), "Coins") << "nothing changed";
}

}  // namespace
