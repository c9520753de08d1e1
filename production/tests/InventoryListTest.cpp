/*
 * Checks how inventories reach the screen, by changing amounts and reading back the texts, icons
 * and colours of the resulting views. MakeList builds a list around a row template, Bind ties it
 * to an inventory with or without goals, and from then on changes to that inventory have to show
 * in the rows without another call to the list. Later tests follow the same amounts through the
 * discard popup, a craft building's exchange display, the currency purchaser and the heads-up
 * display. Comparing row pointers is how a refresh in place is told from a rebuild.
 */
#include "production/ui/InventoryList.h"

#include "ProductionFixture.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "production/crafting/CraftBuilding.h"
#include "progression/economy/Currency.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/economy/Wallet.h"
#include "world/hud/UIHUDScreen.h"

// A list over an inventory of its own, with a row template (icon and amount on the row object)
// under a list parent.
class InventoryListTest : public ProductionFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, because wood and stone are dereferenced on the next
        // lines.
        ProductionFixture::SetUp();
        wood->icon = engine::AssetStore::New<engine::Sprite>();
        stone->icon = engine::AssetStore::New<engine::Sprite>();
        inventory = std::make_unique<ResourceInventory>("shown");
    }
    // The row type decides what the list shows: plain amounts by default, InventoryGoalItem for
    // goals, InventoryTrashItem for rows with a discard button.
    template <class Row = InventoryItemView>
    InventoryList* MakeList() {
        auto* view = MakeRowTemplate<Row, InventoryGoalItem>();
        engine::GameObject* object = engine::GameObject::Create("List");
        // The object stays inactive until listItem is set, so the list wakes with its template in
        // place and can hide it.
        object->SetActive(false);
        auto* list = object->AddComponent<InventoryList>();
        list->listItem = view;
        object->SetActive(true);
        return list;
    }
    template <class T>
    static T* Row(InventoryList* list, const ResourceReference& resource) {
        // Gives null both when the resource has no row and when the row is of another type than T.
        return dynamic_cast<T*>(list->RowFor(resource));
    }
    // Fills a currency database from the loaded resources. The purchaser test runs it before it
    // refers to "gems" and "money" by name.
    void RegisterCurrencies() {
        auto* currencies = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
            currencies->list.emplace_back(currency);
    }

    // The fixture keeps ownership; Bind is handed the raw pointer, so the inventory has to stay
    // alive while a list shows it.
    std::unique_ptr<ResourceInventory> inventory;
};

TEST_F(InventoryListTest, ANewResourceRebuildsTheRowsAndAnAmountChangeRefreshesThemInPlace) {
    InventoryList* list = MakeList();
    EXPECT_FALSE(list->listItem->gameObject()->activeSelf()) << "the template hides when the list wakes";
    inventory->Add(woodRef, 4);
    list->Bind(inventory.get(), std::nullopt);
    ASSERT_EQ(list->RowCount(), 1u);
    InventoryItemView* woodRow = list->RowFor(woodRef);
    ASSERT_NE(woodRow, nullptr);
    EXPECT_EQ(woodRow->amount->text(), "x 4");
    EXPECT_EQ(woodRow->icon->sprite(), wood->icon.get());

    // Wood is already listed, so the set of resources stays the same and the existing row goes
    // from 4 to 4 + 3 = 7.
    inventory->Add(woodRef, 3);
    EXPECT_EQ(list->RowFor(woodRef), woodRow) << "same row, refreshed";
    EXPECT_EQ(woodRow->amount->text(), "x 7");

    // Stone is new to the inventory. The old wood row object can still be examined afterwards
    // because its destruction is pending, not yet carried out.
    inventory->Add(stoneRef, 1);
    ASSERT_EQ(list->RowCount(), 2u);
    EXPECT_NE(list->RowFor(woodRef), woodRow) << "a new resource rebuilds every row";
    EXPECT_TRUE(woodRow->gameObject()->IsDestroyPending());

    inventory->RemoveResource(stoneRef);
    EXPECT_EQ(list->RowCount(), 1u);
    EXPECT_EQ(list->RowFor(stoneRef), nullptr);
}

TEST_F(InventoryListTest, AGoalRowShowsTheHeldAmountCappedAtTheGoal) {
    InventoryList* list = MakeList<InventoryGoalItem>();
    inventory->Add(woodRef, 7);
    inventory->Add(stoneRef, 4);
    // Both goals are 5. Wood holds 7 and shows 5 in green, the smaller of held and goal; stone
    // holds 4 and shows 4 in red.
    list->Bind(inventory.get(), std::vector<ResourceInventoryItem>{{woodRef, 5}, {stoneRef, 5}});
    auto* woodRow = Row<InventoryGoalItem>(list, woodRef);
    auto* stoneRow = Row<InventoryGoalItem>(list, stoneRef);
    ASSERT_TRUE(woodRow && stoneRow);
    EXPECT_EQ(woodRow->amount->text(), "5");
    EXPECT_EQ(woodRow->targetAmount->text(), "5");
    EXPECT_EQ(woodRow->background->color(), engine::Color::green);
    EXPECT_EQ(stoneRow->amount->text(), "4");
    EXPECT_EQ(stoneRow->background->color(), engine::Color::red);
    // 4 + 1 reaches the goal of 5. The row fetched before the change is read again, so the colour
    // has to change on that same object.
    inventory->Add(stoneRef, 1);
    EXPECT_EQ(stoneRow->background->color(), engine::Color::green) << "held equal to the goal is complete";
}

TEST_F(InventoryListTest, TheDiscardPopupNamesTheResourceAndDropsAllOfIt) {
    // Spelled with a capital to show that the popup's message puts the name in upper case.
    ResourceReference mixedCase("Wood");
    PlayerCharacterBase* player = SpawnPlayer();
    player->inventory->Add(woodRef, 6);
    player->inventory->Add(stoneRef, 2);
    engine::GameObject* object = engine::GameObject::Create("Discard");
    object->SetActive(false);
    auto* popup = object->AddComponent<UIDiscardInventoryItemPopup>();
    popup->text = object->AddComponent<engine::Text>();
    object->SetActive(true);
    int removed = 0;
    popup->onRemovedItem.Subscribe([&] { ++removed; });

    popup->Open({mixedCase, 1});
    EXPECT_EQ(popup->text->text(), "ARE YOU SURE YOU WANT TO DISCARD ALL <color=red>WOOD</color>?");

    InventoryList* list = MakeList<InventoryTrashItem>();
    list->Bind(player->inventory.get(), std::nullopt);
    // The click has to reach the popup although the test never connects the two. It replaces the
    // item opened above, and the type now reads "wood" as the row's inventory has it.
    Row<InventoryTrashItem>(list, woodRef)->OnClickTrash();
    EXPECT_EQ(popup->item.resource.type, "wood");
    // One confirmation takes all 6 wood and leaves the 2 stone. The event fires once, and the
    // bound list drops from two rows to one.
    popup->OnClickDiscard();
    EXPECT_EQ(player->inventory->GetAmount(woodRef), 0);
    EXPECT_EQ(player->inventory->GetAmount(stoneRef), 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(list->RowCount(), 1u);
}

TEST_F(InventoryListTest, TheExchangeDisplayCountsWhatTheNextProductStillNeeds) {
    engine::GameObject* object = engine::GameObject::Create("Mill");
    object->SetActive(false);
    auto* building = object->AddComponent<CraftBuilding>();
    auto recipe = std::make_shared<Craftable>();
    recipe->inputResource = {woodRef, 3};
    recipe->outputResource = stoneRef;
    building->craftables.push_back(recipe);
    engine::GameObject* child = engine::GameObject::Create("Exchange");
    // The display is never given a building; being a child of the mill is its one link to it. The
    // parent is set while the mill is still inactive, so the display wakes inside the hierarchy.
    child->transform()->SetParent(object->transform(), false);
    auto* display = child->AddComponent<ExchangeAmountDisplay>();
    display->leftAmount = engine::GameObject::Create("Left")->AddComponent<engine::Text>();
    display->leftAmount->set_text("0");
    display->rightAmount = engine::GameObject::Create("Right")->AddComponent<engine::Text>();
    display->leftIcon = engine::GameObject::Create("LeftIcon")->AddComponent<engine::Image>();
    object->SetActive(true);
    // The display needs some frames to take in the building's state. With nothing delivered, the
    // left side shows 3 - 0 = 3 wood for 1 product on the right.
    Frames(4);
    EXPECT_EQ(display->leftAmount->text(), "3");
    EXPECT_EQ(display->rightAmount->text(), "1");
    EXPECT_EQ(display->leftIcon->sprite(), wood->icon.get());

    // The need is not clamped at zero: 3 - 5 = -2.
    building->inventory->Add(woodRef, 5);
    Frames(4);
    EXPECT_EQ(display->leftAmount->text(), "-2") << "more held than one product needs shows below zero";
}

TEST_F(InventoryListTest, ThePurchaserExchangesOnlyWhatTheWalletCanPay) {
    RegisterCurrencies();
    PlayerCharacterBase* player = SpawnPlayer();
    engine::GameObject* object = engine::GameObject::Create("Purchaser");
    object->SetActive(false);
    auto* purchaser = object->AddComponent<UICurrencyPurchaser>();
    purchaser->costCurrency = CurrencyReference("gems");
    purchaser->returnCurrency = CurrencyReference("money");
    purchaser->cost = 5;
    purchaser->returned = 100;
    purchaser->costTXT = engine::GameObject::Create("Cost")->AddComponent<engine::Text>();
    object->SetActive(true);
    Frames(1);
    // The expected text comes from the formatter itself, so the test follows the number format
    // instead of fixing it.
    EXPECT_EQ(purchaser->costTXT->text(), NumberFormatter::Format(5, 2, ""));

    Wallet* wallet = player->currencies.get();
    auto gems = CurrencyReference("gems").GetStackIn(wallet);
    // 4 gems do not cover the cost of 5, so the click must change neither balance. There is no
    // partial exchange.
    gems->Add(4, true, true);
    purchaser->OnClickPurchase();
    EXPECT_EQ(gems->Amount(), 4);
    EXPECT_EQ(wallet->money->Amount(), 0);
    // With 4 + 1 = 5 gems the balance equals the cost, which is enough: the gems drop to 0 and 100
    // money arrives.
    gems->Add(1, true, true);
    purchaser->OnClickPurchase();
    EXPECT_EQ(gems->Amount(), 0);
    EXPECT_EQ(wallet->money->Amount(), 100);
}

TEST_F(InventoryListTest, TheHeadsUpListShowsThePlayersBackpack) {
    InventoryList* list = MakeList();
    engine::GameObject* hudObject = engine::GameObject::Create("HUD");
    hudObject->SetActive(false);
    hudObject->AddComponent<UIHUDScreen>()->inventoryDisplay = list;
    hudObject->SetActive(true);
    // The player appears after the screen has woken, so the screen has to pick up the backpack
    // later and cannot rely on finding it when it wakes.
    PlayerCharacterBase* player = SpawnPlayer();
    Frames(1);
    ASSERT_EQ(list->inventory, player->inventory.get());
    player->inventory->Add(stoneRef, 2);
    ASSERT_NE(list->RowFor(stoneRef), nullptr);
    EXPECT_EQ(list->RowFor(stoneRef)->amount->text(), "x 2");
}
