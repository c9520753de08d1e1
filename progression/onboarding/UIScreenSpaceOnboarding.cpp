#include "progression/onboarding/UIScreenSpaceOnboarding.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(UIScreenSpaceOnboarding, "UIScreenSpaceOnboarding", UIPanel) {
    RegisterUIPanelFields<UIScreenSpaceOnboarding>(type);
}

void UIScreenSpaceOnboarding::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void UIScreenSpaceOnboarding::ShowAt(engine::Vector3 worldPoint) {
    followedPoint = worldPoint;
    following = true;
    Show();
}

void UIScreenSpaceOnboarding::HideArrow() {
    following = false;
    HideInstant();
}
