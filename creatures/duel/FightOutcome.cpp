/*
 * Ends the duel once, for the side whose bar empties first. Clearing gameStarted both stops the
 * attack timers and turns away later death reports. The win and loss paths then run nested delayed
 * steps, so their delays add up from the moment of death. Each delayed step holds a handle to the
 * manager and resolves it again before using it, because the battle scene may be gone by then.
 */
#include "creatures/duel/FightOutcome.h"

#include <functional>

#include "ads/analytics/AnalyticsLogger.h"
#include "characters/animation/CharacterAnimator.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {

// Runs the action one frame later on the delayed-action scheduler.
void NextFrame(std::function<void()> action) { DelayedInvoker::Schedule(std::move(action), 0); }

}  // namespace

void FightOutcome::PlayParticles(engine::ParticleSystem* particles) {
    if (particles) particles->Play();
}

void FightOutcome::OnDeath(FightSceneManager& fight, bool isPlayer) {
    // gameStarted is also false before HandleUIReady, so a death reported during the intro is
    // dropped. A missile still flying when the fight ends can empty the other bar, and that second
    // report stops here.
    if (!fight.gameStarted) return;
    fight.gameStarted = false;
    if (isPlayer)
        PlayerLost(fight);
    else
        PlayerWon(fight);
}

void FightOutcome::PlayerLost(FightSceneManager& fight) {
    if (CharacterAnimator* animator = FightSceneManager::AnimatorOf(fight.player.get()))
        animator->PlayAction("Death", 1, true, {}, {});
    if (fight.HUDAnimator) fight.HUDAnimator->Play("HUDOutro");
    AnalyticsLogger::LogEvent("PlayerLostBattle");
    engine::Ref<FightSceneManager> self = &fight;
    // Counted from the death, the particles play at 0.5 s, and the popup, the outcome camera and
    // the loss event follow at 0.5 + 2 = 2.5 s.
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesPlayer.get());
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            if (FightContinuePopup* popup = FightContinuePopup::Instance.get()) popup->Show();
            later->ShowCamera(FightSceneManager::DuelCamera::Outcome);
            FightSceneManager::SetObjectActive(later->enemy.get(), false);
            DuelState::onDuelCompleted.Raise(false);
        }, 2.0f);
    }, 0.5f);
    // Runs beside the chain above from the same moment. The flag decides only whether LossState
    // plays; the loss event is raised either way.
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesPlayer.get());
        if (!DuelState::useAlternativeEnding) return;
        DelayedInvoker::Schedule([self] {
            // Both chains come due at about 2.5 s; the extra frame starts LossState after the
            // camera change.
            NextFrame([self] {
                if (FightSceneManager* later = self.get(); later && later->userCharacter)
                    later->userCharacter->Play("LossState");
            });
        }, 2.0f);
    }, 0.5f);
}

void FightOutcome::PlayerWon(FightSceneManager& fight) {
    AnalyticsLogger::LogEvent("PlayerWonBattle");
    Haptics::Play(HapticPreset::Success);
    if (CharacterAnimator* animator = FightSceneManager::AnimatorOf(fight.enemy.get()))
        animator->PlayAction("Death", 1, true, {}, {});
    if (fight.HUDAnimator) fight.HUDAnimator->Play("HUDOutro");
    engine::Ref<FightSceneManager> self = &fight;
    // Counted from the death, the particles play at 0.5 s, confetti and victory audio at 1.5 s,
    // and the win event with the outcome camera at 3.5 s.
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesEnemy.get());
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            PlayParticles(later->confettiParticless.get());
            if (later->victoryAudio) later->victoryAudio->Play();
        }, 1.0f);
        // With the flag off the path ends here: the confetti already scheduled still plays, but
        // this path raises no win event and leaves the camera alone.
        if (!DuelState::useAlternativeEnding) return;
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            DuelState::onDuelCompleted.Raise(true);
            later->ShowCamera(FightSceneManager::DuelCamera::Outcome);
            FightSceneManager::SetObjectActive(later->enemy.get(), false);
            NextFrame([self] {
                if (FightSceneManager* last = self.get(); last && last->userCharacter)
                    last->userCharacter->Play("VictoryState");
            });
        }, 3.0f);
    }, 0.5f);
}
