// UIScreenSpaceOnboarding: a panel that keeps an arrow over a point of the world on the screen,
// `localOffset` above it and bobbing on the scaled game clock; interest points use it to point at
// themselves until the player has been there. A screen with a static instance set when it wakes;
// main thread.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/ui/UIPanel.h"

class UIScreenSpaceOnboarding : public UIPanel {
public:
    void Awake() override;
    void Update() override;

    // Shows the panel (animated) and follows the point.
    void ShowAt(engine::Vector3 worldPoint);
    // Stops following and hides the panel at once.
    void HideArrow();

    static inline engine::Ref<UIScreenSpaceOnboarding> Instance;
    engine::Ref<engine::Transform> arrow;
    engine::Vector3 localOffset{0, 100, 0};
    engine::Vector3 followedPoint;
    bool following = false;
    float bobbingFrequency = 0;
    float bobbingAmplitude = 0;
};
