// AttackFXPlayer and CollectEffectRelay: small components that animation events of character and
// pickup models call by name. The attack player plays a model's attack particles, optionally at
// the enemy its character is attacking; the collect relay forwards a position to the effects
// manager. Scene components; they run when the animation event fires, on the main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/math/Vector.h"

class AttackFXPlayer : public engine::MonoBehaviour {
public:
    AttackFXPlayer();
    // With playAtEnemyPos, the particles move to the enemy of the helper or wild creature above
    // this object first; without an enemy they play where they are.
    void PlayFX();

    std::vector<engine::Ref<engine::ParticleSystem>> attackFX;
    bool playAtEnemyPos = false;
};

class CollectEffectRelay : public engine::MonoBehaviour {
public:
    void PlayCollectEnd(engine::Vector3 position);
    void PlayCollectStart(engine::Vector3 position);
    void PlayHit(engine::Vector3 position);
};
