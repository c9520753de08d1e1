// FadeTransition: darkens the screen through its animator's "FadeOut" state and, when that clip
// reports its end (the animation event OnTransitionFinished), loads the island through the island
// scene manager. Started again at any time, a later fade replaces the island to load; once a load
// has been asked for, the scene is on its way out and further ends load nothing. A scene
// component reached through `instance` (the last that woke); the clip runs on scaled time.
#pragma once

#include "engine/anim/Animator.h"
#include "world/islands/IslandScene.h"
#include "world/transitions/TransitionBase.h"

class FadeTransition : public TransitionBase {
public:
    FadeTransition();

    void Awake() override;
    void FadeOut(IslandScene island);
    // The end of the "FadeOut" clip.
    void OnTransitionFinished();

    static inline engine::Ref<FadeTransition> instance;

    engine::Ref<engine::Animator> animator;
    IslandScene sceneToLoad = IslandScene::NONE;

private:
    bool loadRequested = false;
};
