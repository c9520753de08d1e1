/*
 * Wakes the base first, then overrides camera_ only if a camera is found, inactive objects
 * excluded.
 */
#include "foundation/events/FollowCameraRig.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(FollowCameraRig, "FollowCameraRig", FollowCamera) {}

void FollowCameraRig::Awake() {
    FollowCamera::Awake();
    if (engine::Camera* camera = gameObject()->GetComponentInChildren<engine::Camera>(false)) camera_ = camera;
}
