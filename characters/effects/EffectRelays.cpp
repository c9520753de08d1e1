/*
 * Plays a model's attack particles in answer to the "PlayFX" message, and passes collect and hit
 * positions straight on to FXManager.
 */
#include "characters/effects/EffectRelays.h"

#include "characters/helpers/AICharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/effects/FXManager.h"

ENGINE_REGISTER(AttackFXPlayer, "AttackFXPlayer", engine::MonoBehaviour) {
    type.Field("attackFX", &AttackFXPlayer::attackFX).Field("playAtEnemyPos", &AttackFXPlayer::playAtEnemyPos);
}
ENGINE_REGISTER(CollectEffectRelay, "CollectEffectRelay", engine::MonoBehaviour) {}

AttackFXPlayer::AttackFXPlayer() {
    // Registered in the constructor, so the message is known before any other method of the
    // component runs.
    RegisterMessage("PlayFX", [this] { PlayFX(); });
}

void AttackFXPlayer::PlayFX() {
    if (playAtEnemyPos) {
        engine::Transform* target = nullptr;
        if (auto* helper = gameObject()->GetComponentInParent<AICharacter>())
            if (helper->CurrentTarget) target = helper->CurrentTarget->transform();
        // Checked second, so a wild creature's target replaces a helper's if both are found above
        // this object.
        if (auto* wild = gameObject()->GetComponentInParent<WildCreatureCharacter>())
            if (wild->target) target = wild->target->transform();
        // The position is set once, before the play loop, so the particles start at the enemy but
        // do not follow it.
        if (target)
            for (const auto& fx : attackFX)
                if (fx) fx->transform()->set_position(target->position());
    }
    for (const auto& fx : attackFX)
        if (fx) fx->Play();
}

void CollectEffectRelay::PlayCollectEnd(engine::Vector3 position) {
    FXManager::PlayCollectEnd(position);
}

void CollectEffectRelay::PlayCollectStart(engine::Vector3 position) {
    FXManager::PlayCollectStart(position);
}

void CollectEffectRelay::PlayHit(engine::Vector3 position) {
    FXManager::PlayHit(position);
}
