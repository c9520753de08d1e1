// BuildProgressAnimator: shows the build progress (0..1) of a construction in one of five ways:
// the model appears when complete, the model scales with the progress, an authored build
// animation is scrubbed, or a list of models is added or removed one by one. The production
// subsystem's build sites and resource tiles drive it. A scene behaviour owned by its object;
// main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

enum class BuildAnimationType {
    APPEAR_WHEN_COMPLETE = 0,
    SCALE_MODEL = 1,
    PLAY_ANIMATION = 2,
    ADD_MODELS = 3,
    REMOVE_MODELS = 4
};

class BuildProgressAnimator : public engine::MonoBehaviour {
public:
    BuildAnimationType animationType = BuildAnimationType::SCALE_MODEL;
    engine::Ref<engine::Transform> model;
    std::vector<engine::Ref<engine::GameObject>> addModels;
    engine::Ref<engine::Animator> animator;  // taken from the same object when it wakes, if not set
    std::string animationBuildSequenceName;
    std::string animationFinishedSequenceName;  // may be empty

    void Awake() override;
    void SetProgress(float progress);
    void UseOwnTransformAsModel() { model = transform(); }
};
