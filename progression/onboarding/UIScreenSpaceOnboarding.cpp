/*
 * Keeps a screen arrow over a fixed world point. ShowAt stores the point and turns following on,
 * Update places the arrow again while it is on, and HideArrow turns it off.
 */
#include "progression/onboarding/UIScreenSpaceOnboarding.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/time/Time.h"

ENGINE_REGISTER(UIScreenSpaceOnboarding, "Glimmora.UIScreenSpaceOnboarding", UIPanel) {
    RegisterUIPanelFields<UIScreenSpaceOnboarding>(type);
    type.Field("arrow", &UIScreenSpaceOnboarding::arrow)
        .Field("localOffset", &UIScreenSpaceOnboarding::localOffset)
        .Field("bobbingFrequency", &UIScreenSpaceOnboarding::bobbingFrequency)
        .Field("bobbingAmplitude", &UIScreenSpaceOnboarding::bobbingAmplitude);
}

void UIScreenSpaceOnboarding::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UIScreenSpaceOnboarding::ShowAt(engine::Vector3 worldPoint) {
    Show();
    followedPoint = worldPoint;
    following = true;
}

void UIScreenSpaceOnboarding::HideArrow() {
    following = false;
    HideInstant();
}

void UIScreenSpaceOnboarding::Update() {
    engine::Transform* shown = arrow.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!following || !shown || !camera) return;
    // Setting the position from the world point first discards the last frame's offset and bob, so
    // they do not add up.
    shown->set_position(camera->WorldToScreenPoint(followedPoint));
    engine::Vector3 local = shown->localPosition() + localOffset;
    // With an offset of 100 and an amplitude of 10, the local y moves between 90 and 110 above the
    // projected point. A frequency of 0 gives no bob.
    local.y += bobbingAmplitude * std::sin(engine::Time::time() * bobbingFrequency);
    shown->set_localPosition(local);
}
