// CurrencyExplosion: a burst of real pickup objects around a point (a defeated wild creature, a
// catch): they pop out, grow, fall around it, then fly one by one into the local player, each paying
// its worth into the player's wallet as it arrives. CurrencyMetaDataObj is the pickup template's
// record of what it pays. Scene components; game clock; main thread.
#pragma once

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "progression/economy/Currency.h"

class CurrencyMetaDataObj : public engine::MonoBehaviour {
public:
    // valueMultiple times the local player's coin multiplier (valueMultiple alone without a player).
    float GetValue() const;

    CurrencyReference _currencyReference;
    float valueMultiple = 1;
};

class CurrencyExplosion : public engine::MonoBehaviour {
public:
    static constexpr int kMaxPickups = 100;

    // Starts the burst on this object; destroying it stops the burst but not the pickups already out.
    void Explode(int count, float alternativeChance);
    // count pickups (at most 100, then each worth count / 100 in whole coins); one of them may be made from
    // the alternative template when alternativeChance (percent) beats a roll. All pay in the currency of
    // `currencyPrefab`.
    engine::Routine ExplodeRoutine(int count, float alternativeChance);
    // Seconds of game time between two pickups: baseDelay − count × 0.01, at least 0.01.
    float DelayFor(int count) const;

    engine::Ref<CurrencyMetaDataObj> currencyPrefab;
    engine::Ref<CurrencyMetaDataObj> alternativeCurrencyPrefab;
    float radius = 3;
    engine::Ref<engine::ParticleSystem> explosionFX;
    float baseDelay = 0.1f;

private:
    void Launch(engine::GameObject* pickup, float worth);
};
