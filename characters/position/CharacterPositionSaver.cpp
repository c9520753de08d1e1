#include "characters/position/CharacterPositionSaver.h"

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CharacterPositionSaver, "CharacterPositionSaver", engine::MonoBehaviour) {}

void CharacterPositionSaver::ClearSavedPosition() {
    savingEnabled = false;
}

void CharacterPositionSaver::ClearSavedPosition(CharacterBase* target) {
    if (!target) return;
    if (auto* saver = target->gameObject()->GetComponent<CharacterPositionSaver>())
        saver->ClearSavedPosition();
}
