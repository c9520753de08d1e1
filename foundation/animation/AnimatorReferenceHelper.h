// AnimatorReferenceHelper: operations for animation events and controls to show, hide or destroy
// a reference object (its own object unless another is authored). A scene component; main thread.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AnimatorReferenceHelper : public engine::MonoBehaviour {
public:
    AnimatorReferenceHelper();

    void Awake() override;
    void Activate();
    void Deactivate();
    void DestroyObject();

    engine::Ref<engine::GameObject> referenceObject;
    engine::Ref<engine::Animator> animator;
};
