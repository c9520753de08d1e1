/*
 * Registers SimpleCharacter under its name, with CharacterBase as its base.
 */
#include "characters/wild/SimpleCharacter.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(SimpleCharacter, "SimpleCharacter", CharacterBase) {}
