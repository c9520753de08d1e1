// The game's two item types on the item system: GameItem and GameEquipableItem add no field and
// no operation to the item and the equipable item they stand on. Definitions; main thread.
#pragma once

#include "characters/items/Item.h"

class GameItem : public Item {};

class GameEquipableItem : public EquipableItem {};
