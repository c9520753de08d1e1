// UIScreenSpaceOnboarding: the screen-space arrow that points the player at a spot of the island
// until it has been visited. This form keeps the panel with its static instance (set when it
// wakes), showing at a world point and hiding; the arrow's following and bobbing join here with the
// onboarding work. A screen component; main thread.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/ui/UIPanel.h"

class UIScreenSpaceOnboarding : public UIPanel {
public:
    void Awake() override;

    // Shows the panel (animated) and follows the world point.
    void ShowAt(engine::Vector3 worldPoint);
    // Stops following and hides the panel at once.
    void HideArrow();

    static inline engine::Ref<UIScreenSpaceOnboarding> Instance;
    engine::Vector3 followedPoint;
    bool following = false;
};
