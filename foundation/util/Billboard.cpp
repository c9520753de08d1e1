/*
 * Takes the camera's transform once on waking, then copies its forward direction each late update.
 */
#include "foundation/util/Billboard.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/util/MainCameraCache.h"

ENGINE_REGISTER(Billboard, "Billboard", engine::MonoBehaviour) {
    type.Field("specifyCamera", &Billboard::specifyCamera)
        .Field("overrideCamera", &Billboard::overrideCamera);
}

void Billboard::Awake() {
    // With specifyCamera set and overrideCamera empty there is no fallback to the main camera, and
    // the object keeps its own rotation.
    engine::Camera* camera = specifyCamera ? overrideCamera.get() : MainCameraCache::GetMainCamera();
    cameraTransform = camera ? camera->transform() : nullptr;
}

void Billboard::LateUpdate() {
    if (cameraTransform) transform()->set_forward(cameraTransform->forward());
}
