#include "world/islands/Island.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(Island, "Island", engine::MonoBehaviour) {
    type.Field("starterIsland", &Island::starterIsland).Field("unlockedHalf", &Island::unlockedHalf);
}
