/*
 * Scales the cached camera's size inversely to the main camera's aspect: with `aspect` 1, a 2:1
 * screen gives 10 and a 1:2 screen 40.
 */
#include "foundation/camera/OrthographicSizing.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(OrthoSizeByAspect, "OrthoSizeByAspect", engine::MonoBehaviour) {
    type.Field("aspect", &OrthoSizeByAspect::aspect);
}

void OrthoSizeByAspect::Update() {
    const engine::Camera* main = engine::Camera::main();
    if (!camera_ || !main) return;
    const float screenAspect = main->aspect();
    if (screenAspect <= 0) return;
    camera_->set_orthographicSize(aspect / screenAspect * 20.0f);
}
