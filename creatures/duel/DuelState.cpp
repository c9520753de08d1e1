/*
 * Gives the duel's static events and records their storage, and registers a run reset that keeps
 * outcome listeners and the opponent of one run from reaching the next.
 */
#include "creatures/duel/DuelState.h"

#include "engine/core/Engine.h"

engine::Event<bool> DuelState::onDuelCompleted;
engine::Ref<Animal> DuelState::enemyUsed;
bool DuelState::useAlternativeEnding = true;
engine::Event<float> DuelState::onEnemyHit;
engine::Event<float> DuelState::onPlayerHit;
engine::Event<float> DuelState::onLeagueStarterDamage;
FightEnemyPreloaded DuelState::lastEnemyData;

namespace {

ENGINE_RUN_RESET([] {
    DuelState::useAlternativeEnding = true;
    DuelState::onDuelCompleted.Clear();
    DuelState::enemyUsed.reset();
    DuelState::lastEnemyData = {};
});

}  // namespace
