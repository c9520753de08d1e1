#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "world/islands/IslandSceneManager.h"
#include "world/transitions/FadeTransition.h"
#include "world/transitions/UIWhiteTransition.h"

ENGINE_REGISTER(TransitionBase, "TransitionBase", engine::MonoBehaviour) {}
ENGINE_REGISTER(FadeTransition, "FadeTransition", TransitionBase) {}
ENGINE_REGISTER(UIWhiteTransition, "UIWhiteTransition", TransitionBase) {
    type.Field("transitionAnimator", &UIWhiteTransition::transitionAnimator)
        .Field("transitionCanvas", &UIWhiteTransition::transitionCanvas);
}

// ---- Fade ----------------------------------------------------------------------------------

FadeTransition::FadeTransition() {
    RegisterMessage("OnTransitionFinished", [this] { OnTransitionFinished(); });
}

void FadeTransition::Awake() {
    instance = this;
    animator = GetComponent<engine::Animator>();
}

void FadeTransition::FadeOut(IslandScene island) {
    sceneToLoad = island;
    onTransitionStarted.Raise();
    if (animator) {
        // A fade under way runs on to its end; one that has ended (nothing was loaded) plays anew.
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        const bool running = state.IsName("FadeOut") && state.normalizedTime < 1.0f;
        animator->Play("FadeOut", -1, running ? engine::Animator::kNoTime : 0.0f);
    } else
        engine::Debug::LogError("FadeTransition: no animator to play the fade", this);
}

void FadeTransition::OnTransitionFinished() {
    engine::Debug::Log("Transition Finshed");
    if (loadRequested) return;
    IslandSceneManager* manager = IslandSceneManager::instance();
    // A fade to an island without a scene loads nothing and may be followed by another fade.
    loadRequested = manager->GetBuildIndex(sceneToLoad) >= 0;
    manager->LoadIsland(sceneToLoad);
}

// ---- White ---------------------------------------------------------------------------------

UIWhiteTransition::UIWhiteTransition() {
    RegisterMessage("OnFadeOutTransitionEnd", [this] { OnFadeOutTransitionEnd(); });
}

void UIWhiteTransition::Awake() {
    instance = this;
}

void UIWhiteTransition::TransitionToIsland(IslandScene island) {
    if (started) return;
    onTransitionStarted.Raise();
    started = true;
    if (transitionAnimator) transitionAnimator->Play("WhiteTransition", 0);
    buildIndexToLoad = IslandSceneManager::instance()->GetBuildIndex(island);
}

void UIWhiteTransition::PlayFlash() {
    if (transitionAnimator) transitionAnimator->Play("WhiteTransition", 0);
}

void UIWhiteTransition::OnFadeOutTransitionEnd() {
    if (buildIndexToLoad != -1) {
        if (loadScheduled) return;
        loadScheduled = true;
        const int index = buildIndexToLoad;
        engine::Ref<UIWhiteTransition> self(this);
        // The load is dropped when this scene has been left by other means in the meantime.
        DelayedInvoker::Schedule(
            [self, index] {
                if (self) engine::SceneManager::LoadScene(index);
            },
            kLoadDelaySeconds);
        return;
    }
    if (transitionAnimator) transitionAnimator->Play("IdleTransition", 0);
    onNonSceneTransitionFinished.Raise();
}

namespace {
// Listeners of one run never hear the next run's transitions.
ENGINE_RUN_RESET([] {
    TransitionBase::onTransitionStarted.Clear();
    UIWhiteTransition::onNonSceneTransitionFinished.Clear();
});
}  // namespace
