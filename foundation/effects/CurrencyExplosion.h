// CurrencyExplosion: the reward burst of coins that pop out around a point (a fishing catch, a
// defeated wild creature) and end in the local player's wallet. This form pays the burst's count
// into the local player's money at once and plays its effect; the pickups that fall and fly into
// the player join here with the reward flyers. A template scene component; main thread.
#pragma once

#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

class CurrencyExplosion : public engine::MonoBehaviour {
public:
    // Starts ExplodeRoutine on the explosion's object.
    void Explode(int32_t count, int32_t alternativeChance);
    engine::Routine ExplodeRoutine(int32_t count, int32_t alternativeChance);

    engine::Ref<engine::ParticleSystem> explosionFX;
    float radius = 3;
    float baseDelay = 0.1f;
};
