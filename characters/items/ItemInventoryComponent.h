// ItemInventoryComponent: the items a character carries, in numbered slots. Automatic placement
// takes the lowest free number below maxSlots; an explicit slot may lie beyond it. Every change
// saves the owning entity at once; loading saves nothing. Saved as {"list": [{"slot", "item"}]}
// under "itemInventory". The stored items are copies it owns. A character module; main thread.
#pragma once

#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "characters/items/Item.h"
#include "engine/core/Event.h"

class ItemInventoryComponent : public CharacterComponent {
public:
    struct Slot {
        Slot() = default;
        Slot(int slotNumber, Item* stored) : item(stored), slot(slotNumber) {}
        engine::Ref<Item> item;
        int slot = -1;
    };

    std::string GetSaveName() const override { return "itemInventory"; }
    engine::Json SaveToJson() override;
    // An unknown id is logged and skipped; no event, nothing saved.
    void LoadFromJson(const engine::Json& node) override;

    // slot −1: the first free slot. False when full, when the slot is taken, or without an item.
    virtual bool Add(Item* item, int slot = -1);
    virtual bool Remove(Item* item);
    virtual Item* RemoveAt(int slot);
    virtual int GetSlotOf(const Item* item) const;
    virtual Item* Find(const Item* item) const;
    virtual Item* GetAt(int slot) const;
    virtual bool Contains(const Item* item) const { return GetSlotOf(item) >= 0; }
    virtual bool IsOccupied(int slot) const { return GetAt(slot) != nullptr; }
    virtual int GetFirstFreeSlot() const;

    const std::vector<Slot>& GetSlots() const { return slots; }
    void SetSlots(std::vector<Slot> value) { slots = std::move(value); }

    int maxSlots = 32;
    engine::Event<> onContentsChanged;
    engine::Event<Item*> onItemAdded;
    engine::Event<Item*> onItemRemoved;
    std::vector<Slot> slots;

private:
    void RemoveSlotNumber(int slot);
};
