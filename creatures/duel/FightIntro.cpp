/*
 * Walks the fight manager through its intro by switching cameras, authored objects and animator
 * states. FightSceneManager::HookActions binds these steps to the scene events, and the fight
 * button reaches its step through the manager. The steps keep no state of their own; what they
 * change lives on the manager, above all gameStarted, which its Update tests before it runs the
 * attack timers.
 */
#include "creatures/duel/FightIntro.h"

#include "creatures/duel/FightSceneManager.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "foundation/world/WorldObjectBehaviours.h"

void FightIntro::HandleIntroFinished(FightSceneManager& fight) {
    fight.ShowCamera(FightSceneManager::DuelCamera::Versus);
    FightSceneManager::SetObjectActive(fight.characterProtags.get(), true);
    if (fight.vsPrefight) {
        // The tween outlasts this call, so it captures a handle to the overlay and does nothing
        // once the overlay is gone.
        engine::Ref<engine::CanvasGroup> overlay = fight.vsPrefight;
        TweenEngine::TweenLinear(1.0f, [overlay](float value) {
            if (engine::CanvasGroup* group = overlay.get()) group->set_alpha(value < 0 ? 0 : value > 1 ? 1 : value);
        });
    }
}

void FightIntro::HandleCharacterIntroFinished(FightSceneManager& fight) {
    FightSceneManager::SetObjectActive(fight.fightButton.get(), true);
}

void FightIntro::OnFightButtonClicked(FightSceneManager& fight) {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
    Haptics::Play(HapticPreset::LightImpact);
    FightSceneManager::SetObjectActive(fight.fightButton.get(), false);
    if (fight.vsPrefight) fight.vsPrefight->set_alpha(0);
    fight.ShowCamera(FightSceneManager::DuelCamera::Fight);
}

void FightIntro::HandleBattleReady(FightSceneManager& fight) {
    if (fight.HUDAnimator) fight.HUDAnimator->Play("HUDIntro");
    FightSceneManager::SetObjectActive(fight.playerHealth.get(), true);
    FightSceneManager::SetObjectActive(fight.enemyHealth.get(), true);
    if (fight.enemyLVLBob) fight.enemyLVLBob->Play("FadeCanvas");
}

void FightIntro::HandleUIReady(FightSceneManager& fight) {
    if (fight.ttCTA) {
        // The manager's Awake hid this prompt, so it is switched on before its animation plays.
        // The fighter's first shot hides it again.
        fight.ttCTA->gameObject()->SetActive(true);
        fight.ttCTA->Play("Tap-TapCta");
    }
    fight.gameStarted = true;
    // A sway component on the manager's own object wins; otherwise one is added to the fight
    // camera.
    SwayMotion* sway = fight.GetComponent<SwayMotion>();
    if (!sway && fight.camera3) sway = fight.camera3->AddComponent<SwayMotion>();
    if (sway) sway->set_enabled(true);
    if (fight.camera3)
        if (auto* animator = fight.camera3->GetComponent<engine::Animator>()) animator->set_enabled(false);
}

void FightIntro::HandleEnterCharacterStance(FightSceneManager& fight) {
    if (fight.userCharacter) fight.userCharacter->SetTrigger("FightStance");
}
