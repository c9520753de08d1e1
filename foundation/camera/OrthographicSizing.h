// OrthoSizeByAspect: keeps its camera's orthographic size proportional to the screen's aspect
// ratio, as read from the scene's main camera, every frame. A scene behaviour on a camera, owned
// by its object; main thread only.
#pragma once

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class OrthoSizeByAspect : public engine::MonoBehaviour {
public:
    float aspect = 1;

    void Awake() override { camera_ = GetComponent<engine::Camera>(); }
    // size = aspect / (main camera's width over height) × 20.
    void Update() override;

private:
    engine::Ref<engine::Camera> camera_;
};
