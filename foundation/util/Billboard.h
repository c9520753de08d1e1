// Billboard: keeps its object facing the way a camera looks (parallel to the view direction,
// not pointed at the camera's position), after every frame's movement. The camera is the
// authored one when specifyCamera is set, else the scene's main camera, taken when the object
// wakes. A scene component; main thread only.
#pragma once

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Billboard : public engine::MonoBehaviour {
public:
    void Awake() override;
    void LateUpdate() override;

    bool specifyCamera = false;
    engine::Ref<engine::Camera> overrideCamera;
    engine::Ref<engine::Transform> cameraTransform;
};
