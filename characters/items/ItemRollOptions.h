// ItemRollOptions: the options of an item's random stat roll (EquipableItem::Roll). Only the stat
// multiplier is read; the other fields are authored alongside it and kept for the item makers.
// Plain value, copied by whoever rolls.
#pragma once

struct ItemRollOptions {
    // Scales every rolled craft stat; 0 rolls every stat to nothing.
    float statMultiplier = 0;
    bool keepRarity = false;
    int minStats = 1;
    int maxStats = 5;
    int maxLevel = 5;
};
