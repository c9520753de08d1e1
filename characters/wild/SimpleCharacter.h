// SimpleCharacter: a character with nothing of its own beyond the base. Scene component.
#pragma once

#include "characters/character/CharacterBase.h"

class SimpleCharacter : public CharacterBase {};
