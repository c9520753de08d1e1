#include "characters/wild/WildCreatureCharacter.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(WildCreatureCharacter, "WildCreatureCharacter", HostileAICharacter) {
    type.Field("level", &WildCreatureCharacter::level);
}
