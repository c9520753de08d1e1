#include "characters/position/CharacterPositionSaver.h"

void CharacterPositionSaver::ClearSavedPosition(CharacterBase* /*character*/) {}
