/*
 * Exercises the upgrade shop from a tap on a PurchaseButton to the saved level, including offers
 * paid with a rewarded video. An UpgradesStore pairs purchasables with buttons, loads their levels
 * when it starts and writes them after purchases. Buttons can also be bound directly, which lets
 * the tests check their looks without a store. The player's money drives affordability, and the
 * scripted ad kit decides whether a video can be offered. Lists and save names have to be set
 * before the first Step, as that is when the store starts.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"

#include "EconomyFixture.h"
#include "ads/core/AdsManager.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SaveStore.h"
#include "progression/purchasables/Purchasable.h"
#include "progression/upgrades/StatUpgradeScriptable.h"
#include "progression/upgrades/UpgradesStore.h"

namespace {

using engine::Json;
using Vanto::Core::CostMode;
using Vanto::Core::PurchasableItemScriptable;

class UpgradesStoreTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        player = SpawnPlayer();
    }
    // Each entry is the price of leaving the level with that index, so the number of costs is also
    // the maximum level: {50, 500} sells level 1 for 50 and level 2 for 500, then is maxed.
    static PurchasableItemScriptable* Item(const std::string& id, std::vector<double> costs) {
        auto* item = engine::ScriptableObject::CreateInstance<PurchasableItemScriptable>();
        item->type = id;
        item->currency = CurrencyReference("money");
        item->costMode = CostMode::PRESET_VALUES;
        item->presetCosts = std::move(costs);
        return item;
    }
    static engine::Text* NewText(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); }
    // A button with both looks fully wired.
    static PurchaseButton* MakeButton() {
        auto* button = engine::GameObject::Create("Purchase")->AddComponent<PurchaseButton>();
        // The loop gives the normal and the rewarded look the same set of widgets, each with
        // objects of its own, so a test can tell which look was updated.
        for (PurchaseButton::Setup* setup :
             std::initializer_list<PurchaseButton::Setup*>{&button->normalSetup, &button->rvSetup}) {
            setup->baseObject = engine::GameObject::Create("Look");
            setup->button = engine::GameObject::Create("Tap")->AddComponent<engine::Button>();
            setup->cost = NewText("Cost");
            setup->level = NewText("Level");
        }
        // Only the normal look gets a buy label; the rewarded one is left without.
        button->normalSetup.buyText = NewText("Label");
        return button;
    }
    // Bound buttons follow this change by themselves, so tests call it and then read the look
    // without a Refresh.
    void SetMoney(double amount) { player->currencies->money->Set(amount, false, false); }
    double Money() const { return player->currencies->money->Amount(); }

    PlayerCharacterBase* player = nullptr;
};

TEST_F(UpgradesStoreTest, BuyingPaysLevelsUpAndTheStoreWritesTheLevel) {
    SetMoney(80);
    PurchasableItemScriptable* item = Item("sword", {50, 500});
    auto* store = engine::GameObject::Create("Store")->AddComponent<UpgradesStore>();
    PurchaseButton* button = MakeButton();
    store->purchasables.push_back({item, button});
    // The store binds its buttons during this step; before it they show nothing about the item.
    Step();
    EXPECT_TRUE(button->normalSetup.IsShown());
    EXPECT_EQ(button->normalSetup.cost->text(), CurrencyReference("money").FormatAmount(50));
    EXPECT_EQ(button->normalSetup.buyText->text(), "Buy");

    button->normalSetup.button->onClick.Invoke();
    // 80 - 50 leaves 30, and the next price is 500, so the same tap both raises the level and
    // disables the button.
    EXPECT_EQ(Money(), 30);
    EXPECT_EQ(item->Level(), 1);
    EXPECT_EQ(button->normalSetup.buyText->text(), "Upgrade");
    // "Upgrades" is the save name when none is set, and the item's type is the key inside it.
    EXPECT_EQ(SaveStore::Get<Json>("Upgrades", "sword", "{}"), (Json{{"level", 1}}));
    EXPECT_FALSE(button->normalSetup.button->interactable()) << "500 is out of reach";

    // The click event is raised directly although the button is not interactable, so the purchase
    // itself has to check the money.
    button->normalSetup.button->onClick.Invoke();
    EXPECT_EQ(item->Level(), 1) << "an unaffordable tap changes nothing";
}

TEST_F(UpgradesStoreTest, StoredLevelsLoadWhenTheScreenStarts) {
    SaveStore::Set("Shop", "boots", Json{{"level", 2}});
    PurchasableItemScriptable* item = Item("boots", {1, 2, 3, 4});
    auto* store = engine::GameObject::Create("Store")->AddComponent<UpgradesStore>();
    // The save name must match the one the level was stored under and be set before the store
    // starts, otherwise the item stays at level 0.
    store->saveStore = "Shop";
    store->purchasables.push_back({item, MakeButton()});
    Step();
    EXPECT_EQ(item->Level(), 2);
}

TEST_F(UpgradesStoreTest, CostTextAndLevelText) {
    SetMoney(0);
    PurchaseButton* button = MakeButton();
    PurchasableItemScriptable* item = Item("free", {0, 0, 0, 0, 0});
    item->_level = 3;
    button->Bind(item);
    EXPECT_EQ(button->normalSetup.cost->text(), "FREE");
    // The level, the suffix and the maximum are simply joined: 3, an empty suffix and 5 read as
    // "35". With "/" as the suffix the same numbers become "3/5".
    EXPECT_EQ(button->normalSetup.level->text(), "Level 35") << "nothing between by default";
    button->normalSetup.levelSuffix = "/";
    button->Refresh();
    EXPECT_EQ(button->normalSetup.level->text(), "Level 3/5");
    button->OnBuyClick();
    EXPECT_EQ(item->Level(), 4) << "a free level needs no money";
}

TEST_F(UpgradesStoreTest, MaxedLooks) {
    PurchasableItemScriptable* item = Item("cap", {10});
    // One cost means a maximum of 1, so level 1 is already maxed and has no further price to show.
    item->_level = 1;
    PurchaseButton* plain = MakeButton();
    plain->normalSetup.costTextWhenNotPurchasable = "-";
    plain->Bind(item);
    EXPECT_EQ(plain->normalSetup.buyText->text(), "MAX");
    EXPECT_EQ(plain->normalSetup.cost->text(), "-");

    PurchaseButton* maxed = MakeButton();
    // With this option a maxed item hides both regular looks and shows a separate object; the
    // first button keeps its normal look and changes only its texts.
    maxed->useDifferentSetupWhenMaxed = true;
    maxed->maxedSetup = engine::GameObject::Create("Maxed");
    maxed->Bind(item);
    EXPECT_FALSE(maxed->normalSetup.IsShown());
    EXPECT_FALSE(maxed->rvSetup.IsShown());
    EXPECT_TRUE(maxed->maxedSetup->activeSelf());
}

TEST_F(UpgradesStoreTest, ThePurchasableCanVetoTheRewardedOffer) {
    SetMoney(0);
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    PurchasableItemScriptable* item = Item("veto", {100, 100, 100});
    PurchaseButton* button = MakeButton();
    button->rvBehaviour = RewardedBehaviour::RV_WHEN_UNAFFORDABLE;
    button->Bind(item);
    EXPECT_TRUE(button->normalSetup.IsShown()) << "level 0 is below rvMinLevel";

    // Setting the level refreshes the bound button without a call from the test. Level 1 reaches
    // the minimum for an offer, and with no money the rewarded look takes over.
    item->SetLevel(1, true);
    EXPECT_TRUE(button->rvSetup.IsShown());
    EXPECT_TRUE(button->rvSetup.button->interactable());
    button->rvSetup.button->onClick.Invoke();
    // The reward arrives only once the ad has run its course, so the level must not be read before
    // this call. The video replaces the payment, and the money stays at 0.
    adstests::SettleAds();
    EXPECT_EQ(item->Level(), 2) << "a watched video grants the level";
    EXPECT_EQ(Money(), 0);

    // At level 2 the third price of 100 is still open, so having exactly 100 is enough to bring
    // back the normal look.
    SetMoney(100);
    EXPECT_TRUE(button->normalSetup.IsShown()) << "affordable again";

    SetMoney(0);
    // Unaffordable alone does not bring the rewarded look: without a video the button falls back
    // to the normal one. From here on only the button's own periodic check can notice that a video
    // has become available, as no Refresh follows.
    adstests::ScriptRewarded(false);
    button->Refresh();
    EXPECT_TRUE(button->normalSetup.IsShown()) << "no video to show";
    adstests::ScriptRewarded(true);
    adstests::SettleAds();  // the watch looks again every second
    EXPECT_TRUE(button->rvSetup.IsShown()) << "refreshed once a video is available";
}

// A button that never offers a video does not watch for one: the kit hears of no no-fill.
TEST_F(UpgradesStoreTest, AButtonWithoutRewardedOffersAsksTheKitNothing) {
    SetMoney(0);
    adstests::StartAdKit();
    adstests::ScriptRewarded(false);
    std::vector<std::string> noFills;
    // Each no-fill the ads manager reports is collected, so a needless query by the button would
    // leave an entry.
    AdsManager::onNoFillReported.Subscribe([&](const std::string& placement) { noFills.push_back(placement); });
    PurchaseButton* button = MakeButton();
    button->Bind(Item("plain", {100, 100}));
    adstests::SettleAds();
    // 50 changes the money but is still below the price of 100. The button refreshes while
    // unaffordable, the moment when an offer would be considered if it had one.
    SetMoney(50);
    adstests::SettleAds();
    EXPECT_TRUE(button->normalSetup.IsShown());
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(noFills.empty()) << noFills.size() << " no-fills reported, the first for " << noFills.front();
}

TEST_F(UpgradesStoreTest, RewardedOfferAfterTheCostWasUnaffordableForAWhile) {
    SetMoney(100);
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    PurchasableItemScriptable* item = Item("later", {100, 100, 100});
    // At level 0 the offer would be held back by the minimum level, and the waiting time could not
    // be observed.
    item->_level = 1;
    PurchaseButton* button = MakeButton();
    button->rvBehaviour = RewardedBehaviour::RV_WHEN_UNAFFORDABLE_FOR_TIME;
    button->rvRequiredUnaffordableSeconds = 10;
    button->Bind(item);
    // The item was affordable when bound, so the waiting time starts with this change. 540 steps
    // of 1/60 s make 9 s, below the required 10; another 90 bring it to 10.5 s.
    SetMoney(0);
    Step(540, 1.0f / 60);
    EXPECT_TRUE(button->normalSetup.IsShown()) << "9 s is not enough";
    Step(90, 1.0f / 60);
    EXPECT_TRUE(button->rvSetup.IsShown());
}

TEST_F(UpgradesStoreTest, TipShowsWhileEveryListedCostIsAffordable) {
    SetMoney(100);
    auto* store = engine::GameObject::Create("Store")->AddComponent<UpgradesStore>();
    store->buyAvailableTip = engine::GameObject::Create("Tip");
    // The cost becomes part of the id, which keeps the three items apart in the save. The tip
    // compares each price with the money on its own: at 100 the 200 item hides it, while 200 is
    // enough although the prices add up to 260.
    for (double cost : {10.0, 50.0, 200.0}) store->purchasables.push_back({Item("i" + std::to_string(cost), {cost}), MakeButton()});
    Step(2);
    EXPECT_FALSE(store->buyAvailableTip->activeSelf());
    SetMoney(200);
    Step(2);
    EXPECT_TRUE(store->buyAvailableTip->activeSelf());
}

}  // namespace

namespace {

TEST_F(UpgradesStoreTest, MultiStatUpgradeKeepsItsLevelAndStatsAcrossARestart) {
    SetMoney(1000);
    auto* upgrade = engine::ScriptableObject::CreateInstance<MultiStatUpgradeScriptable>();
    upgrade->type = "training";
    upgrade->currency = CurrencyReference("money");
    upgrade->costMode = CostMode::PRESET_VALUES;
    upgrade->presetCosts = {10, 10, 10};
    GrowthFunctionReference curve;
    curve.function = engine::Resources::Load<GrowthFunction>("LinearGrowth");
    // The affect is 0 + 5 × level, so the two purchases below bring damage to 10.
    curve.inputValues = {0, 5};
    upgrade->statsToModify = {{Vanto::Stats::StatReference("damage"), curve}};
    auto* store = engine::GameObject::Create("Store")->AddComponent<UpgradesStore>();
    PurchaseButton* button = MakeButton();
    store->purchasables.push_back({upgrade, button});
    Step();
    button->OnBuyClick();
    button->OnBuyClick();
    EXPECT_EQ(upgrade->Stats().GetValue("damage"), 10);

    engine::Object::DestroyImmediate(store->gameObject());
    // The scriptable outlives the destroyed store and would keep level 2, so it is set back to
    // make the second store load the level from the save.
    upgrade->_level = 0;
    auto* next = engine::GameObject::Create("Store")->AddComponent<UpgradesStore>();
    next->purchasables.push_back({upgrade, MakeButton()});
    Step();
    EXPECT_EQ(upgrade->Level(), 2);
    EXPECT_EQ(upgrade->Stats().GetValue("damage"), 10);
    // The default separator is a line break, which also follows the last entry.
    EXPECT_EQ(upgrade->GetAffectsText(), "+10\n");
}

}  // namespace
