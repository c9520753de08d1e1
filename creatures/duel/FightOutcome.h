// FightOutcome: the end of a duel on the battle scene's fight manager. The first death report
// stops the fight; the loser's death, particles and the HUD outro play with real-time delays, then
// onDuelCompleted is raised and the outcome camera hands over to the win screen or the continue
// popup. Later reports are ignored. Main thread.
#pragma once

class FightSceneManager;
namespace engine {
class ParticleSystem;
}

class FightOutcome {
public:
    static void OnDeath(FightSceneManager& fight, bool isPlayer);

private:
    static void PlayerLost(FightSceneManager& fight);
    static void PlayerWon(FightSceneManager& fight);
    static void PlayParticles(engine::ParticleSystem* particles);
};
