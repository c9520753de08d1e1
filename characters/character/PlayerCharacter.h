// PlayerCharacter: the local player's character with its squad formation and its animator. This
// form keeps what the creature code reaches; movement, joystick and the rest join here with the
// characters work. A scene character; main thread.
#pragma once

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "engine/Object.h"

class SquadFormation;

class PlayerCharacter : public PlayerCharacterBase {
public:
    void Awake() override;

    engine::Ref<SquadFormation> squad;
    engine::Ref<CharacterAnimator> animation;
};
