/*
 * Registers both item types with their bases and lists no fields.
 */
#include "production/resources/GameItem.h"

ENGINE_REGISTER(GameItem, "GameItem", Item) {}
ENGINE_REGISTER(GameEquipableItem, "GameEquipableItem", EquipableItem) {}
