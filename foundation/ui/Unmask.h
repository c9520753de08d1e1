// Unmask: cuts an opening in a dark overlay over a target, so the target shows (and, with its own
// canvas, takes taps) above the overlay. It follows the target's rectangle each frame once fitted.
// A screen component on the opening; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Unmask : public engine::MonoBehaviour {
public:
    void LateUpdate() override;

    // Opens over the target (none closes the opening).
    void SetTarget(engine::Transform* target);
    // As SetTarget, and takes the target's size as well as its place.
    void FitTo(engine::Transform* target);

    engine::Ref<engine::Transform> fitTarget;
    bool fitOnLateUpdate = true;  // keep following the target
};
