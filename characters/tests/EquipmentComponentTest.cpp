// Equipment and the item inventory: slots and their events, the weapon slot, levels, the summed
// stats, the saved forms (text slot names, integer slot numbers), unknown ids in a save, the
// first free slot and the inventory's limits.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CharacterFixture.h"
#include "characters/character/AICharacterBase.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/ItemInventoryComponent.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;

// An item registry with a weapon "sword", a "helmet" worth 2 "armor" and a plain "gem"; a
// character with equipment and an item inventory.
class EquipmentTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        GameObject* host = GameObject::Create("ItemDatabase");
        // Inactive until the list is complete, so the registry wakes with all three items in it.
        host->SetActive(false);
        auto* database = host->AddComponent<ItemDatabase>();
        // The order matters: the helmet must stay at index 1, where its armor is added below.
        for (const char* id : {"sword", "helmet", "gem"}) {
            Item* item = std::string(id) == "sword"    ? engine::ScriptableObject::CreateInstance<Weapon>()
                         : std::string(id) == "helmet" ? engine::ScriptableObject::CreateInstance<EquipableItem>()
                                                       : engine::ScriptableObject::CreateInstance<Item>();
            item->type = id;
            item->name = id;
            database->list.push_back(item);
        }
        armor = engine::ScriptableObject::CreateInstance<Vanto::Stats::Stat>();
        armor->type = "armor";
        // The list holds plain Item pointers, so the cast is needed to reach fixedStats. It gives
        // null if index 1 is ever not an equipable item.
        dynamic_cast<EquipableItem*>(database->list[1].get())->fixedStats.push_back({armor, 2});
        host->SetActive(true);
        // Spawned after the registry is awake. Both item modules are on, as the raw pointers below
        // are taken from them.
        wearer = Spawn<HostileAICharacter>("Wearer", {}, [](HostileAICharacter* h) {
            h->useCurrencyInventoryModule = false;
            h->useCharacterEquipmentModule = true;
            h->useItemInventoryModule = true;
        });
        equipment = wearer->equipment.get();
        inventory = wearer->itemInventory.get();
        // Both events go into one list, so their order relative to each other can be checked.
        equipment->onItemEquipped.Subscribe([this](EquipableItem* item) { events.push_back("+" + item->type); });
        equipment->onItemDequipped.Subscribe([this](EquipableItem* item) { events.push_back("-" + item->type); });
    }

    Vanto::Stats::Stat* armor = nullptr;
    HostileAICharacter* wearer = nullptr;
    EquipmentComponent* equipment = nullptr;
    ItemInventoryComponent* inventory = nullptr;
    std::vector<std::string> events;
};

TEST_F(EquipmentTest, ASlotKeepsItsPlaceAndTheOldItemComesOffFirst) {
    equipment->EquipById("head", "helmet");
    equipment->EquipById("weapon", "sword");
    int rebuilds = 0;
    // Added after the first two equips, so it counts the replacement alone. Taking the old helmet
    // off and putting the new one on notifies once, not twice.
    equipment->stats.AddChangeListener([&rebuilds] { ++rebuilds; });
    equipment->EquipById("head", "helmet");
    EXPECT_EQ(events, (std::vector<std::string>{"+helmet", "+sword", "-helmet", "+helmet"}));
    EXPECT_EQ(rebuilds, 1);
    // The replacement reuses the entry at index 0 and does not append a third.
    ASSERT_EQ(equipment->slots.size(), 2u);
    EXPECT_EQ(equipment->slots[0].slot, "head");
    EXPECT_EQ(equipment->GetItem("head")->GetOwner(), wearer);
    EXPECT_DOUBLE_EQ(equipment->stats.GetValue("armor"), 2);
    EXPECT_DOUBLE_EQ(wearer->Stats.GetValue("armor"), 2) << "the character combines the worn stats";
    EXPECT_TRUE(equipment->HasWeapon());

    // Any equipable item may go into the weapon slot, and its stats count there: two helmets give
    // 2 + 2 = 4 armor. GetWeapon looks at the item's class, not at the slot alone.
    equipment->EquipById("weapon", "helmet");
    EXPECT_EQ(equipment->GetWeapon(), nullptr) << "a non-weapon in the weapon slot is no weapon";
    EXPECT_DOUBLE_EQ(equipment->stats.GetValue("armor"), 4);

    equipment->EquipById("weapon", "gem");
    equipment->EquipById("weapon", "nothing");
    EXPECT_EQ(equipment->GetItem("weapon")->type, "helmet") << "a plain or unknown id changes nothing";

    equipment->SetLevel(6);
    for (EquipableItem* item : equipment->GetItems()) EXPECT_EQ(item->level, 6);
}

TEST_F(EquipmentTest, TheSavedListHasTextSlotsAndSkipsUnknownItems) {
    equipment->EquipById("weapon", "sword");
    equipment->SetLevel(4);
    const engine::Json saved = equipment->SaveToJson();
    // Compared as text, so the order of the keys and the form of the numbers (0.0 for value) are
    // part of the saved format.
    EXPECT_EQ(saved.dump(),
              R"({"list":[{"slot":"weapon","item":{"id":"sword","value":0.0,"level":4,"rarity":0,"stats":[]}}]})");

    // Four entries: an unknown id, a gem that cannot be worn, a helmet and the saved sword. The
    // gem and the helmet both name the head slot, so the skipped gem must not keep the helmet out.
    const engine::Json withUnknown = nlohmann::ordered_json::parse(
        R"({"list":[{"slot":"ghost","item":{"id":"gone"}},{"slot":"head","item":{"id":"gem"}},)"
        R"({"slot":"head","item":{"id":"helmet","level":2,"rarity":1,"stats":[]}},)" +
        saved["list"][0].dump() + "]}");
    equipment->LoadFromJson(withUnknown);
    ASSERT_EQ(equipment->slots.size(), 2u) << "unknown and unequipable ids are skipped, the rest loads";
    // The prefix comes from the saved rarity of 1.
    EXPECT_EQ(equipment->GetItem("head")->GetDisplayName(), "Rare helmet");
    EXPECT_EQ(equipment->GetWeapon()->level, 4);
    // The saved stats list is empty, so these 2 come from the helmet's fixed stats in the
    // registry.
    EXPECT_DOUBLE_EQ(equipment->stats.GetValue("armor"), 2);

    equipment->LoadFromJson(engine::Json::object());
    EXPECT_TRUE(equipment->slots.empty());
    EXPECT_DOUBLE_EQ(equipment->stats.GetValue("armor"), 2) << "no list: the stats keep their content";
}

TEST_F(EquipmentTest, TheInventoryFillsTheLowestGapUpToItsCapacity) {
    std::vector<Item*> items;
    for (int i = 0; i < 4; ++i) items.push_back(ItemDatabase::Create("gem"));
    int added = 0;
    int changes = 0;
    inventory->onItemAdded.Subscribe([&added](Item*) { ++added; });
    inventory->onContentsChanged.Subscribe([&changes] { ++changes; });
    ASSERT_TRUE(inventory->Add(items[0]));
    ASSERT_TRUE(inventory->Add(items[1]));
    // The first two took slots 0 and 1; the explicit 3 leaves a gap at 2, which the next automatic
    // placement would fill.
    ASSERT_TRUE(inventory->Add(items[2], 3));
    EXPECT_EQ(inventory->GetFirstFreeSlot(), 2);
    EXPECT_FALSE(inventory->Add(items[3], 3)) << "an occupied slot refuses";
    // The refused fourth item raised neither event.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(inventory->GetSlotOf(items[2]), 3);
    EXPECT_EQ(inventory->Find(items[3]), nullptr);

    EXPECT_TRUE(inventory->Remove(items[1]));
    EXPECT_FALSE(inventory->Remove(items[1]));
    // RemoveAt hands back the item it took out, or null for an empty slot or a negative number.
    EXPECT_EQ(inventory->RemoveAt(3), items[2]);
    EXPECT_EQ(inventory->RemoveAt(3), nullptr);
    EXPECT_EQ(inventory->RemoveAt(-1), nullptr);

    inventory->slots.clear();
    // Filled directly, past Add and its events. One item serves for all the slots, since occupancy
    // is judged by slot number.
    for (int slot = 0; slot < inventory->maxSlots; ++slot) inventory->slots.emplace_back(slot, items[0]);
    EXPECT_EQ(inventory->GetFirstFreeSlot(), -1);
    EXPECT_FALSE(inventory->Add(items[3])) << "full for automatic placement";
    // This relies on maxSlots being at most 40; with a larger capacity the loop above would
    // already have filled slot 40.
    EXPECT_TRUE(inventory->Add(items[3], 40)) << "an explicit slot beyond the capacity is taken";
}

TEST_F(EquipmentTest, TheInventorySavesIntegerSlotsAndLoadsWithoutSaving) {
    inventory->Add(ItemDatabase::Create("gem"), 5);
    inventory->Add(ItemDatabase::Create("helmet"));
    const engine::Json saved = inventory->SaveToJson();
    // Entries are saved in the order they were added, not by slot number. The gem has no level,
    // rarity or stats, which belong to equipable items; the helmet was placed automatically and
    // got slot 0.
    EXPECT_EQ(saved.dump(), R"({"list":[{"slot":5,"item":{"id":"gem","value":0.0}},)"
                            R"({"slot":0,"item":{"id":"helmet","value":0.0,"level":0,"rarity":0,"stats":[]}}]})");
    engine::Json edited = saved;
    edited["list"].push_back(nlohmann::ordered_json::parse(R"({"slot":7,"item":{"id":"gone"}})"));
    int changes = 0;
    // Subscribed after the two adds, so any count would come from loading.
    inventory->onContentsChanged.Subscribe([&changes] { ++changes; });
    inventory->LoadFromJson(edited);
    EXPECT_EQ(changes, 0);
    // Loading replaces the contents: two items and not four, with the unknown one in slot 7
    // skipped.
    ASSERT_EQ(inventory->slots.size(), 2u);
    EXPECT_EQ(inventory->GetAt(5)->type, "gem");
    EXPECT_FALSE(inventory->IsOccupied(7));
}

}  // namespace
