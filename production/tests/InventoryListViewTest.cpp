/*
 * Checks the list that draws a ResourceStorage through its displayed stacks. Tests change the
 * storage with DisplayAdd or DisplaySet, bind the list with or without target stacks, and read
 * back rows, colours and the limit line. Rows are looked up by the stack object and not by the
 * resource, so a test first finds the stack in the storage and then asks the list for its row. The
 * last test leaves Bind out and lets the list connect itself to a character.
 */
#include "production/ui/InventoryListView.h"

#include "ProductionFixture.h"
#include "engine/render/Sprite.h"

// A list over a storage of its own, with a row template (icon and amount on the row object) under
// a list parent and an optional limit line.
class InventoryListViewTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        wood->icon = engine::AssetStore::New<engine::Sprite>();
        stone->icon = engine::AssetStore::New<engine::Sprite>();
        // The storage is a component on its own game object, so the fixture keeps a plain pointer
        // and does not delete it.
        storage = engine::GameObject::Create("Storage")->AddComponent<ResourceStorage>();
    }
    template <class Row = ResourceAmountView>
    InventoryListView* MakeList() {
        auto* view = MakeRowTemplate<Row, ResourceGoalAmountView>();
        engine::GameObject* object = engine::GameObject::Create("List");
        // Keeping the object inactive lets the template and the limit text be set before the list
        // wakes.
        object->SetActive(false);
        auto* list = object->AddComponent<InventoryListView>();
        list->listItem = view;
        list->maxItemsDisplay = engine::GameObject::Create("Limit")->AddComponent<engine::Text>();
        object->SetActive(true);
        return list;
    }
    // Finds the stack shown for a resource, or null when the storage displays none.
    std::shared_ptr<ResourceAmountStack> Displayed(const ResourceReference& resource) const {
        for (const auto& stack : storage->displayedContents)
            if (stack->reference == resource) return stack;
        return nullptr;
    }
    // A missing row becomes a readable text, so a failed comparison reports it instead of
    // dereferencing null.
    static std::string AmountText(ResourceAmountView* row) { return row ? row->amount->text() : "<no row>"; }

    ResourceStorage* storage = nullptr;
};

TEST_F(InventoryListViewTest, RowsFollowTheDisplayedStacksAndAZeroStackGetsNoNewRow) {
    InventoryListView* list = MakeList();
    EXPECT_FALSE(list->listItem->gameObject()->activeSelf()) << "the template hides when the list wakes";
    storage->DisplayAdd(woodRef, 4);
    list->Bind(storage, std::nullopt);
    ASSERT_EQ(list->RowCount(), 1u);
    ResourceAmountView* woodRow = list->RowFor(Displayed(woodRef));
    ASSERT_NE(woodRow, nullptr);
    // The template itself is hidden by now, so a row made from it has to be switched on.
    EXPECT_TRUE(woodRow->gameObject()->activeSelf());
    // Rows are placed beside the template, under the same parent.
    EXPECT_EQ(woodRow->transform()->parent(), list->listItem->transform()->parent());
    EXPECT_EQ(woodRow->icon->sprite(), wood->icon.get());
    EXPECT_EQ(AmountText(woodRow), "x 4");

    // The displayed set is unchanged: the wood row stays, refreshed in place, even at 0.
    storage->DisplaySet(woodRef, 0);
    EXPECT_EQ(list->RowFor(Displayed(woodRef)), woodRow);
    EXPECT_EQ(AmountText(woodRow), "x 0");

    // A new displayed stack rebuilds the rows: the empty wood stack gets none, stone one.
    storage->DisplayAdd(stoneRef, 2);
    // The storage now displays two stacks, wood at 0 and stone at 2, and just one of them earns a
    // row. Whether a zero stack keeps a row thus depends on whether the rows were rebuilt since it
    // ran out.
    EXPECT_EQ(list->RowCount(), 1u);
    EXPECT_EQ(list->RowFor(Displayed(woodRef)), nullptr);
    EXPECT_EQ(AmountText(list->RowFor(Displayed(stoneRef))), "x 2");
}

TEST_F(InventoryListViewTest, TheLimitLineReadsTotalAgainstLimitOrTheLimitAlone) {
    InventoryListView* list = MakeList();
    storage->DisplayAdd(woodRef, 3);
    storage->DisplayAdd(stoneRef, 4);
    storage->SetTotalItemsLimit(20);
    list->Bind(storage, std::nullopt);
    // The total is the sum over the displayed stacks: 3 + 4 = 7 against the limit of 20.
    EXPECT_EQ(list->maxItemsDisplay->text(), "7/20");

    // The mode is a plain field, so Refresh is called after each change to write the line anew.
    list->maxItemsDisplayMode = InventoryListView::MaxDisplayMode::PREFIX_MAX_SUFFIX;
    list->Refresh();
    EXPECT_EQ(list->maxItemsDisplay->text(), "20 MAX");
    // NONE does not blank the line; it gives the same total-and-limit form as the list started
    // with.
    list->maxItemsDisplayMode = InventoryListView::MaxDisplayMode::NONE;
    list->Refresh();
    EXPECT_EQ(list->maxItemsDisplay->text(), "7/20");
}

TEST_F(InventoryListViewTest, GoalRowsShowTheHeldAmountUpToTheTargetAndColourByIt) {
    InventoryListView* list = MakeList<ResourceGoalAmountView>();
    storage->DisplayAdd(woodRef, 7);
    storage->DisplayAdd(stoneRef, 0);
    // Wood holds 7 against 5, so it shows 5 and turns green. Stone holds 0 against 3, so it shows
    // 0 and stays red.
    std::vector<std::shared_ptr<ResourceAmountStack>> goals{std::make_shared<ResourceAmountStack>(woodRef, 5),
                                                            std::make_shared<ResourceAmountStack>(stoneRef, 3)};
    list->Bind(storage, goals);
    ASSERT_EQ(list->RowCount(), 2u) << "with targets even an empty stack has a row";
    // The static cast relies on the list having been made with the goal row as its template.
    auto* woodRow = static_cast<ResourceGoalAmountView*>(list->RowFor(Displayed(woodRef)));
    EXPECT_EQ(woodRow->amount->text(), "5");
    EXPECT_EQ(woodRow->targetAmount->text(), "5");
    EXPECT_EQ(woodRow->background->color(), engine::Color::green);
    auto* stoneRow = static_cast<ResourceGoalAmountView*>(list->RowFor(Displayed(stoneRef)));
    EXPECT_EQ(stoneRow->amount->text(), "0");
    EXPECT_EQ(stoneRow->targetAmount->text(), "3");
    EXPECT_EQ(stoneRow->background->color(), engine::Color::red);
}

TEST_F(InventoryListViewTest, AConnectedCharacterIsBoundAtStart) {
    PlayerCharacterBase* player = SpawnPlayer();
    engine::GameObject* object = engine::GameObject::Create("List");
    object->SetActive(false);
    auto* list = object->AddComponent<InventoryListView>();
    // Set before the object wakes and with no call to Bind, so the list itself has to take the
    // character's storage by the end of the first frame.
    list->connectedCharacter = player;
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(list->storage.get(), player->resourceInventory.get());
    // The list also registers itself as the shared instance.
    EXPECT_EQ(InventoryListView::instance.get(), list);
}
