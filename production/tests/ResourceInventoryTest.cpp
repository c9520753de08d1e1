/*
 * Checks how an inventory changes its amounts, which events it raises and what it stores. Each
 * test fills inventories with the fixture's wood and stone, then reads back amounts, item counts
 * or the payloads its subscribers recorded. The save name ties instances together: the contents
 * sit in PlayerPrefs under "inventory." plus that name, so a later inventory of the same name
 * starts with what an earlier one held. The storage tests use that link in both directions.
 */
#include "production/inventory/ResourceInventory.h"

#include "ProductionFixture.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

class ResourceInventoryTest : public ProductionFixture {};

TEST_F(ResourceInventoryTest, AddingAddsToWhatIsHeldAndZeroCreatesAnEmptyItem) {
    ResourceInventory backpack("Player");
    backpack.Add(woodRef, 5);
    backpack.Add(woodRef, 3);
    EXPECT_EQ(backpack.GetAmount(woodRef), 8);

    backpack.Add(stoneRef, 0);
    ASSERT_EQ(backpack.GetItems().size(), 2u);
    EXPECT_EQ(backpack.GetAmount(stoneRef), 0);
    EXPECT_EQ(backpack.GetTotal(), 8);
}

TEST_F(ResourceInventoryTest, RemovalLeavesTheRestAndDropsAnEmptiedItem) {
    struct Case {
        int removed;
        int left;
        bool itemKept;
    };
    for (Case c : {Case{3, 2, true}, Case{5, 0, false}, Case{7, 0, false}}) {
        // A name per case keeps one pass from loading what the last one saved. Under a shared name
        // the second case would begin with the 2 left by the first and hold 7 instead of 5.
        ResourceInventory backpack("Remove" + std::to_string(c.removed));
        backpack.Add(woodRef, 5);
        std::vector<int> reported;
        backpack.onItemRemoved.Subscribe([&](const ResourceTransfer& t) { reported.push_back(t.amount); });
        backpack.Remove(woodRef, c.removed);
        EXPECT_EQ(backpack.GetAmount(woodRef), c.left) << c.removed;
        EXPECT_EQ(backpack.GetItems().size(), c.itemKept ? 1u : 0u) << c.removed;
        EXPECT_EQ(reported, std::vector<int>{c.removed}) << "the requested amount is reported";
    }
}

TEST_F(ResourceInventoryTest, RemovingWhatIsNotHeldOnlyRaisesChanged) {
    ResourceInventory backpack("Player");
    int changed = 0;
    int removed = 0;
    backpack.onChanged.Subscribe([&] { ++changed; });
    backpack.onItemRemoved.Subscribe([&](const ResourceTransfer&) { ++removed; });
    backpack.Remove(stoneRef, 2);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(ResourceInventoryTest, CapsAndCapacityCutTheAdditionUnlessLimitsAreIgnored) {
    ResourceInventory capped("Capped");
    capped.SetCap(woodRef, 10);
    capped.Add(woodRef, 8);
    // With 8 held and a cap of 10, the sum 8 + 5 = 13 is cut to 10. The reported overflow equals
    // 10 - 13 = -3.
    ResourceInventory::AddResult cut = capped.Add(woodRef, 5);
    EXPECT_EQ(capped.GetAmount(woodRef), 10);
    EXPECT_TRUE(cut.overflowed);
    EXPECT_EQ(cut.overflow, -3);

    ResourceInventory ignoring("Ignoring");
    ignoring.SetCap(woodRef, 10);
    ignoring.Add(woodRef, 8);
    // The third argument lifts the cap for this call only, so all 13 are kept and no overflow is
    // reported.
    ResourceInventory::AddResult kept = ignoring.Add(woodRef, 5, true);
    EXPECT_EQ(ignoring.GetAmount(woodRef), 13);
    EXPECT_FALSE(kept.overflowed);
    EXPECT_EQ(kept.overflow, 0);

    ResourceInventory bounded("Bounded");
    bounded.SetCapacity(20);
    bounded.Add(woodRef, 15);
    // Capacity bounds the sum over all resources: 15 wood leave room for 20 - 15 = 5, so 3 of the
    // 8 stone are turned away.
    ResourceInventory::AddResult excess = bounded.Add(stoneRef, 8);
    EXPECT_EQ(bounded.GetAmount(stoneRef), 5);
    EXPECT_TRUE(excess.overflowed);
    EXPECT_EQ(excess.overflow, 3);
    EXPECT_TRUE(bounded.IsFull());
}

TEST_F(ResourceInventoryTest, CapacityCutNeverTakesAnItemBelowZero) {
    ResourceInventory bounded("Over");
    bounded.Add(woodRef, 30, true);
    bounded.SetCapacity(20);
    // The room is now 20 - 30 = -10. Without a floor at zero, the cut would leave -10 stone.
    bounded.Add(stoneRef, 4);
    EXPECT_EQ(bounded.GetAmount(stoneRef), 0);
    EXPECT_EQ(bounded.GetAmount(woodRef), 30) << "what was held stays";
}

TEST_F(ResourceInventoryTest, AddedEventCarriesTheRequestedAmount) {
    ResourceInventory capped("Capped");
    capped.SetCap(woodRef, 2);
    std::vector<int> added;
    // The payload is the 5 asked for, although only 2 fit. A listener that needs the held amount
    // has to read GetAmount.
    capped.onItemAdded.Subscribe([&](const ResourceInventoryItem& item) { added.push_back(item.amount); });
    capped.Add(woodRef, 5);
    EXPECT_EQ(added, std::vector<int>{5});
}

TEST_F(ResourceInventoryTest, AFlyToPointAsksTheHandlerOnceBeforeTheAmountsChange) {
    ResourceInventory backpack("Player");
    backpack.Add(woodRef, 5);
    backpack.Add(stoneRef, 2);
    int calls = 0;
    int heldWhenAsked = -1;
    size_t transfersSeen = 0;
    backpack.flyOutHandler = [&](const std::vector<ResourceTransfer>& transfers, engine::Vector3, bool,
                                 std::function<void()>) {
        ++calls;
        // Reading the amount inside the handler pins the order: 5 means the removal has not
        // happened yet, 3 would mean it had.
        heldWhenAsked = backpack.GetAmount(woodRef);
        transfersSeen = transfers.size();
    };
    backpack.RemoveMany({{woodRef, 2}, {stoneRef, 2}}, engine::Vector3(1, 2, 3));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heldWhenAsked, 5);
    EXPECT_EQ(transfersSeen, 2u);

    backpack.Remove(woodRef, 1);
    EXPECT_EQ(calls, 1) << "no fly-to point, no handler";
}

TEST_F(ResourceInventoryTest, SavesCompactJsonUnderItsNameAndLoadsItBackInOrder) {
    {
        ResourceInventory backpack("Player");
        EXPECT_EQ(PlayerPrefs::GetString("inventory.Player"), "");
        backpack.Add(stoneRef, 4);
        backpack.Add(woodRef, 7);
        EXPECT_EQ(PlayerPrefs::GetString("inventory.Player"),
                  R"({"list":[{"resource":{"type":"stone"},"amount":4},{"resource":{"type":"wood"},"amount":7}]})");
    }
    // The first instance is gone, so these contents come from the stored text. Stone stays first
    // because it was added first, although the registry lists wood first.
    ResourceInventory reloaded("Player");
    ASSERT_EQ(reloaded.GetItems().size(), 2u);
    EXPECT_EQ(reloaded.GetItems()[0].resource.type, "stone");
    EXPECT_EQ(reloaded.GetAmount(woodRef), 7);

    reloaded.Clear();
    EXPECT_EQ(PlayerPrefs::GetString("inventory.Player"), R"({"list":[]})");
}

TEST_F(ResourceInventoryTest, AStoredResourceThatNoDefinitionKnowsIsSkippedWithAWarning) {
    // The registry knows only wood and stone. The text and the log capture must both be in place
    // before the inventory that reads the text is constructed.
    PlayerPrefs::SetString("inventory.Player",
                           R"({"list":[{"resource":{"type":"moonrock"},"amount":3},{"resource":{"type":"wood"},"amount":2}]})");
    engine::testing::LogCapture log;
    ResourceInventory backpack("Player");
    EXPECT_EQ(backpack.GetAmount(woodRef), 2);
    EXPECT_EQ(backpack.GetItems().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "moonrock"));
}

TEST_F(ResourceInventoryTest, UnreadableStoredTextStartsEmpty) {
    // The three cases are text that does not parse, a list that is not an array, and an array
    // where an object belongs.
    for (const char* stored : {"not json", R"({"list":7})", R"([1,2])"}) {
        PlayerPrefs::SetString("inventory.Broken", stored);
        engine::testing::LogCapture log;
        ResourceInventory backpack("Broken");
        EXPECT_TRUE(backpack.GetItems().empty()) << stored;
        EXPECT_EQ(log.ErrorCount(), 0u) << stored;
    }
}
