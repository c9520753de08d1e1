// EquipmentComponent: the items a character wears in named slots (the slot "weapon" holds its
// weapon): authored default equipment put on when the character's animation is ready, every worn
// item kept at the character's level, and the additive sum of the worn items' stats, which the
// character folds into its combined stats. Saved as {"list": [{"slot", "item"}, ...]} under
// "equipment". The worn items are copies it owns. A character module; main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/items/CharacterModelComponent.h"
#include "characters/items/ItemInventoryComponent.h"
#include "characters/items/Weapon.h"
#include "engine/core/Event.h"
#include "progression/stats/StatCollection.h"

class EquipmentComponent : public CharacterModelComponent {
public:
    struct EquipmentSlot {
        std::string slot;
        engine::Ref<EquipableItem> item;
    };

    std::string GetSaveName() const override { return "equipment"; }
    engine::Json SaveToJson() override;
    // Replaces the slots without taking anything off; an unknown or unequipable id is logged and
    // skipped. The loaded items are put on when the component starts.
    void LoadFromJson(const engine::Json& node) override;
    // Keeps the character, then puts the default equipment on once its animation is ready.
    void SetOwner(SaveableEntity* entity) override;
    // Puts every worn item on again.
    void Start() override;

    virtual void RaiseItemDequipped(EquipableItem* item) { onItemDequipped.Raise(item); }
    virtual void RaiseItemEquipped(EquipableItem* item) { onItemEquipped.Raise(item); }
    // stats := the sum of the worn items' stats, one change notification.
    virtual void RecalculateStats();

    // A new copy of the definition into the slot; an id that names no equipable item is logged.
    void EquipById(const std::string& slot, const std::string& id);
    // Into the slot (an existing slot keeps its place; its item is taken off first).
    void Equip(const std::string& slot, EquipableItem* item);
    void Dequip(EquipableItem* item);
    EquipableItem* GetItem(const std::string& slot) const;
    bool HasSlot(const std::string& slot) const;
    Weapon* GetWeapon() const;
    bool HasWeapon() const { return GetWeapon() != nullptr; }
    // Every worn item at the level (the weapon once more); the component's stats are not rebuilt.
    void SetLevel(int value);
    std::vector<EquipableItem*> GetItems() const;
    void ApplyDefaultEquipment();

    std::vector<EquipmentSlot> defaultEquipment;
    engine::Event<EquipableItem*> onItemEquipped;
    engine::Event<EquipableItem*> onItemDequipped;
    Vanto::Stats::ObservableStatCollection stats;
    std::vector<EquipmentSlot> slots;
    int level = -1;

private:
    void PutOn(EquipableItem* item);
    EquipmentSlot* FindSlot(const std::string& slot);
};
