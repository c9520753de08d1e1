// CharacterPositionSaver: keeps a character's place on each island. This form keeps the static
// teleport event the squad follows and the reset of the stored place; the saving and restoring
// join here with the characters work. Main thread.
#pragma once

#include "engine/Event.h"

class CharacterBase;

class CharacterPositionSaver {
public:
    // Raised after a saved place was restored by teleporting the character there.
    static inline engine::Event<> onCharacterTeleported;

    // Forgets the character's stored place on the current island.
    static void ClearSavedPosition(CharacterBase* character);
};
