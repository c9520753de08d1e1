// UIMissionObjective: the heads-up objective box. It shows the first objective of the registry's
// list that is not complete, counts along as it is incremented, and when it completes runs its
// bar to full over one second (scaled time), heals the squad and moves on to the next objective;
// with none left the box hides. Re-reads the registry at every scene start. A scene component of
// the heads-up screen; main thread.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "world/objectives/MissionObjective.h"

class UIMissionObjective : public engine::MonoBehaviour {
public:
    static constexpr float kFillSeconds = 1.0f;
    static constexpr float kNextDelaySeconds = 0.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    MissionObjective* CurrentObjective() const { return current.get(); }

    static inline engine::Ref<UIMissionObjective> instance;  // not set by the box itself

    engine::Ref<engine::Animator> objectiveAnimator;
    engine::Ref<engine::CanvasGroup> missionObjective;
    engine::Ref<engine::Image> spr;
    engine::Ref<engine::Text> progressTxt;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Slider> progressSlider;

private:
    static MissionObjective* FirstIncomplete();
    void Refresh();
    void Hide();
    engine::Routine CompletionAnimation(float from, float to);

    engine::CoroutineHandle completion;
    engine::Ref<MissionObjective> current;
    engine::SubscriptionId valueChanged = 0;
};
