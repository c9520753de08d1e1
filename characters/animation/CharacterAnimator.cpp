#include "characters/animation/CharacterAnimator.h"

#include "engine/TypeRegistry.h"

void CharacterAnimator::PlayAction(const std::string& type, float speed, bool force, Action onFinished, Action onHit) {
    isPlayingAction = true;
    Play(type, speed, force, std::move(onFinished), std::move(onHit));
}

ENGINE_REGISTER(CharacterAnimator, "CharacterAnimator", AnimationPresetPlayer) {}
