/*
 * Keeps the carried items as a list of item and slot number pairs, where the number is independent
 * of the position in the list. Adding and removing change the list first, then raise events, then
 * save the owner, so handlers see the new contents and run before the save. Loading rebuilds the
 * list directly and bypasses that sequence.
 */
#include "characters/items/ItemInventoryComponent.h"

#include <algorithm>

#include "engine/diag/Debug.h"

ENGINE_REGISTER(ItemInventoryComponent, "Vanto.ItemSystem.ItemInventoryComponent", CharacterComponent) {
    type.Field("maxSlots", &ItemInventoryComponent::maxSlots).FormerName("ItemInventoryComponent");
}

bool ItemInventoryComponent::Add(Item* item, int slot) {
    if (!item) {
        engine::Debug::LogError("Tried to add no item to an inventory", this);
        return false;
    }
    // Any negative number asks for automatic placement, not just -1. An explicit number is checked
    // only for occupancy.
    if (slot < 0) {
        slot = GetFirstFreeSlot();
        if (slot < 0) return false;
    } else if (IsOccupied(slot)) {
        return false;
    }
    slots.emplace_back(slot, item);
    onItemAdded.Raise(item);
    onContentsChanged.Raise();
    SaveOwner();
    return true;
}

void ItemInventoryComponent::RemoveSlotNumber(int slot) {
    std::erase_if(slots, [slot](const Slot& entry) { return entry.slot == slot; });
}

bool ItemInventoryComponent::Remove(Item* item) {
    const int slot = GetSlotOf(item);
    if (slot < 0) return false;
    RemoveSlotNumber(slot);
    onItemRemoved.Raise(item);
    onContentsChanged.Raise();
    SaveOwner();
    return true;
}

Item* ItemInventoryComponent::RemoveAt(int slot) {
    if (slot < 0) return nullptr;
    Item* item = GetAt(slot);
    if (!item) return nullptr;
    RemoveSlotNumber(slot);
    onItemRemoved.Raise(item);
    SaveOwner();
    return item;
}

int ItemInventoryComponent::GetSlotOf(const Item* item) const {
    // Without this test a null argument would match an entry whose reference is empty.
    if (!item) return -1;
    for (const Slot& entry : slots)
        if (entry.item.get() == item) return entry.slot;
    return -1;
}

Item* ItemInventoryComponent::Find(const Item* item) const {
    return GetSlotOf(item) >= 0 ? const_cast<Item*>(item) : nullptr;
}

Item* ItemInventoryComponent::GetAt(int slot) const {
    for (const Slot& entry : slots)
        if (entry.slot == slot && entry.item) return entry.item.get();
    return nullptr;
}

int ItemInventoryComponent::GetFirstFreeSlot() const {
    // Gaps are filled from the bottom: with maxSlots 3 and slots 0 and 2 taken the result is 1,
    // and with 0, 1 and 2 taken it is -1.
    for (int i = 0; i < maxSlots; ++i)
        if (std::none_of(slots.begin(), slots.end(), [i](const Slot& entry) { return entry.slot == i; })) return i;
    return -1;
}

engine::Json ItemInventoryComponent::SaveToJson() {
    return SavedItemList::Write(
        slots, [](const Slot& entry) { return entry.slot; }, [](const Slot& entry) { return entry.item.get(); });
}

void ItemInventoryComponent::LoadFromJson(const engine::Json& node) {
    slots.clear();
    SavedItemList::Read(
        node, this, [](const engine::Json& slot) { return slot.is_number_integer(); },
        [this](const engine::Json& slot, Item* copy) { slots.emplace_back(slot.get<int>(), copy); });
}
