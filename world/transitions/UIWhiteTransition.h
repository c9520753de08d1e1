// UIWhiteTransition: flashes the screen white through its animator's "WhiteTransition" state and,
// when that clip reports its end (OnFadeOutTransitionEnd), loads the target scene by its build
// index one second of real time later, directly (not through the island scene manager). At most
// one transition per scene: the started flag is never cleared and the object ends with its scene.
// Without a target scene the flash ends in "IdleTransition" and raises
// onNonSceneTransitionFinished. A scene component reached through `instance`.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Event.h"
#include "world/islands/IslandScene.h"
#include "world/transitions/TransitionBase.h"

class UIWhiteTransition : public TransitionBase {
public:
    static constexpr float kLoadDelaySeconds = 1.0f;

    UIWhiteTransition();

    void Awake() override;
    void TransitionToIsland(IslandScene island);
    void TransitionToBattle() { TransitionToIsland(IslandScene::BattleScene); }
    // The flash alone: no event, no scene change.
    void PlayFlash();
    // The end of the "WhiteTransition" clip.
    void OnFadeOutTransitionEnd();

    static inline engine::Ref<UIWhiteTransition> instance;
    static inline engine::Event<> onNonSceneTransitionFinished;

    engine::Ref<engine::Animator> transitionAnimator;
    engine::Ref<engine::CanvasGroup> transitionCanvas;
    bool started = false;
    int buildIndexToLoad = -1;

private:
    bool loadScheduled = false;
};
