// CharacterAnimator: a character's animation-preset player with the action form that holds its
// last pose. This form plays actions as presets and keeps the action flag; locomotion and the
// resource actions join here with the characters work. A component of the character's model;
// scaled game clock; main thread.
#pragma once

#include <string>

#include "foundation/animation/AnimationPresetPlayer.h"

class CharacterAnimator : public AnimationPresetPlayer {
public:
    void PlayAction(const std::string& type, float speed, bool force, Action onFinished, Action onHit);
    void ReturnToMovement() { isPlayingAction = false; }

    bool isPlayingAction = false;
};
