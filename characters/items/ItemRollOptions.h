// ItemRollOptions: the options of an item's random stat roll. Only the stat multiplier is read
// outside the item system. Plain value, copied by whoever rolls.
#pragma once

struct ItemRollOptions {
    // Scales every scaled stat roll.
    float statMultiplier = 1;
};
