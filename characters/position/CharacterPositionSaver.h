// CharacterPositionSaver: keeps where a character stood on each island. This form holds the
// forgetting of the saved position that the heads-up screen's base button asks for; the stored
// position and its restore join here with the characters. A scene component on the character;
// main thread.
#pragma once

#include "engine/core/Component.h"

class CharacterBase;

class CharacterPositionSaver : public engine::MonoBehaviour {
public:
    // Stops saving for this visit and forgets the island's stored position.
    void ClearSavedPosition();
    // The same for the saver on that character, when it has one.
    static void ClearSavedPosition(CharacterBase* character);

    bool savingEnabled = false;
};
