// DuelState: what the battle scene's duel tells and leaves behind for other classes. The hit and
// outcome events, the opponent of the current duel, what was written about it when it spawned, and
// the ending choice the win screen times itself by. Statics of the process, reset with each engine
// run; the creatures are held by handle. Main thread.
#pragma once

#include "creatures/duel/FightData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class Animal;

class DuelState {
public:
    // Raised once per duel with whether the player won.
    static engine::Event<bool> onDuelCompleted;
    static engine::Ref<Animal> enemyUsed;
    static bool useAlternativeEnding;
    // A landed shot, with its damage as a fraction of a health bar.
    static engine::Event<float> onEnemyHit;
    static engine::Event<float> onPlayerHit;
    static engine::Event<float> onLeagueStarterDamage;
    static FightEnemyPreloaded lastEnemyData;
};
