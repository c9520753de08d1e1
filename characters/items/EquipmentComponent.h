// EquipmentComponent: the items a character wears in its named slots and the sum of their stats.
// This build carries the least its users need: the equipped weapon and the stats collection the
// character combines. A character module (save name "equipment"); main thread.
#pragma once

#include "characters/items/CharacterModelComponent.h"
#include "characters/items/Weapon.h"
#include "progression/stats/StatCollection.h"

class EquipmentComponent : public CharacterModelComponent {
public:
    std::string GetSaveName() const override { return "equipment"; }
    bool HasWeapon() const { return static_cast<bool>(weapon); }
    Weapon* GetWeapon() const { return weapon.get(); }

    engine::Ref<Weapon> weapon;
    Vanto::Stats::ObservableStatCollection stats;
};

// ItemInventoryComponent: the items a character carries. Only its place among the modules in
// this build. Save name "itemInventory".
class ItemInventoryComponent : public CharacterComponent {
public:
    std::string GetSaveName() const override { return "itemInventory"; }
};
