// CharacterDebugButtons and AICharacterDebugButtons: the records behind two debug buttons of a
// character: deal it a test hit, or give a squad helper the first free formation slot. Owned by
// their character; main thread.
#pragma once

#include "engine/core/Object.h"

class CharacterBase;
class AICharacter;

struct CharacterDebugButtons {
    explicit CharacterDebugButtons(CharacterBase* owner);
    // 10 damage, no source.
    void DealTestDamage() const;

    engine::Ref<CharacterBase> character;
};

struct AICharacterDebugButtons {
    explicit AICharacterDebugButtons(AICharacter* owner);
    void AssignFirstFreeSlot() const;

    engine::Ref<AICharacter> character;
};
