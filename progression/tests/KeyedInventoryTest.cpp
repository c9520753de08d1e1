/*
 * Exercises a keyed inventory through a minimal item type, its registry and a saveable owner that
 * carries the inventory as a module. The fixture fills the registry with two ids, and each test
 * spawns an owner, reaches the inventory through it and adds items by id. Additions pass two
 * gates, a limit per id and a capacity over all ids, and the last argument of an addition or
 * transfer decides whether the id's limit applies. Event counters are subscribed just before the
 * calls they measure, so earlier setup does not count.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "progression/inventory/KeyedInventory.h"
#include "progression/purchasables/BaseVisualizedScriptableType.h"

namespace {

class Trinket : public Vanto::Core::BaseVisualizedScriptableType {};
class TrinketDatabase : public Vanto::Core::DefinitionRegistry<Trinket> {};
class TrinketInventory : public Vanto::Core::KeyedInventory<Trinket, TrinketDatabase> {
public:
    // The empty batch gives the inventory nothing to draw; the tests look at counts and events
    // alone.
    InstancedMeshDrawing::MeshBatch CreateMeshBatch(const Trinket&) override { return {}; }
};
class Holder : public SaveableEntity {};

}  // namespace

ENGINE_REGISTER(Trinket, "Tests.Trinket", Vanto::Core::BaseVisualizedScriptableType) {}
ENGINE_REGISTER(TrinketDatabase, "Tests.TrinketDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<TrinketDatabase>(type);
}
ENGINE_REGISTER(TrinketInventory, "Tests.TrinketInventory", CharacterComponent) {}
ENGINE_REGISTER(Holder, "Tests.Holder", SaveableEntity) {}

namespace {

class KeyedInventoryTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The registry is filled before a test makes an inventory, because AddById gets nothing
        // but an id to find the item by.
        auto* registry = engine::GameObject::Create("TrinketDatabase")->AddComponent<TrinketDatabase>();
        for (const char* id : {"shell", "pearl"}) {
            auto* trinket = engine::ScriptableObject::CreateInstance<Trinket>();
            trinket->type = id;
            registry->list.emplace_back(trinket);
        }
    }
    TrinketInventory* Make(const std::string& id) {
        return Spawn<Holder>(id, id)->GetModule<TrinketInventory>(nullptr);
    }
};

TEST_F(KeyedInventoryTest, KeyLimitsAndCapacityCutAdditions) {
    TrinketInventory* inventory = Make("bag");
    inventory->SetKeyLimit("shell", 3, false);
    inventory->AddById("shell", 2, false);
    int added = 0;
    inventory->onItemAdded.Subscribe([&](Trinket*) { ++added; });
    // The limit of 3 less the 2 held leaves room for one of the five.
    EXPECT_EQ(inventory->AddById("shell", 5, false).size(), 1u);
    // Passing true goes past the limit: 3 held plus 5 makes 8.
    EXPECT_EQ(inventory->AddById("shell", 5, true).size(), 5u);
    EXPECT_EQ(added, 6);
    EXPECT_EQ(inventory->GetCount("shell"), 8);

    inventory->SetCapacity(9);
    // Capacity counts every id together, so 8 shells leave room for one pearl although pearls have
    // no limit of their own.
    EXPECT_EQ(inventory->AddById("pearl", 4, false).size(), 1u);
    EXPECT_TRUE(inventory->IsFull());
    EXPECT_TRUE(inventory->AddById("pearl", 1, false).empty());
    EXPECT_EQ(inventory->GetTotalCount(), 9);

    inventory->SetKeyLimit("shell", 2, false);
    EXPECT_EQ(inventory->GetCount("shell"), 2) << "the surplus goes unless kept";
}

TEST_F(KeyedInventoryTest, AKeyLimitOfZeroOrLessLiftsTheCapAndKeepsEveryItem) {
    for (int limit : {0, -1}) {
        TrinketInventory* inventory = Make("bag" + std::to_string(limit));
        inventory->SetKeyLimit("shell", 2, false);
        inventory->AddById("shell", 2, false);
        int removed = 0;
        inventory->onItemRemoved.Subscribe([&](Trinket*) { ++removed; });

        // Zero and negative limits mean no limit, not room for nothing, so the two held shells
        // must stay.
        inventory->SetKeyLimit("shell", limit, false);
        EXPECT_EQ(inventory->GetCount("shell"), 2) << limit;
        EXPECT_EQ(removed, 0) << limit;
        EXPECT_EQ(inventory->AddById("shell", 3, false).size(), 3u) << "no cap at " << limit;
    }
}

TEST_F(KeyedInventoryTest, RemovalTakesTheNewestItemsFirst) {
    TrinketInventory* inventory = Make("bag");
    const std::vector<Trinket*> items = inventory->AddById("pearl", 4, false);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NE(items[0], items[1]) << "each item is its own copy";
    const std::vector<Trinket*> removed = inventory->RemoveById("pearl", 2);
    // The result is in order of removal: the last one added comes first.
    EXPECT_EQ(removed, (std::vector<Trinket*>{items[3], items[2]}));
    EXPECT_EQ(inventory->GetCount("pearl"), 2);

    int events = 0;
    inventory->onContentsChanged.Subscribe([&] { ++events; });
    EXPECT_TRUE(inventory->RemoveById("shell", 1).empty());
    EXPECT_EQ(events, 0) << "an id never added raises nothing";
}

TEST_F(KeyedInventoryTest, TransfersMoveOnlyWhatTheTargetTakes) {
    TrinketInventory* source = Make("bag");
    TrinketInventory* target = Make("chest");
    source->AddById("shell", 5, false);
    target->SetKeyLimit("shell", 2, false);
    // Four are asked for but the target has room for two; the other two stay in the source, which
    // goes from 5 to 3.
    EXPECT_EQ(source->TransferById(*target, "shell", 4, false).size(), 2u);
    EXPECT_EQ(source->GetCount("shell"), 3);
    EXPECT_EQ(target->GetCount("shell"), 2);
    EXPECT_EQ(source->TransferAllById(*target, "shell", true).size(), 3u) << "nothing lost past the limit";
    EXPECT_EQ(source->GetCount("shell"), 0);
    EXPECT_EQ(target->GetCount("shell"), 5);
}

}  // namespace
