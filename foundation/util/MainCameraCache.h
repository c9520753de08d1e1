// MainCameraCache: the scene's main camera, looked up once and again only after the cached one
// is gone (a scene change destroys it). A static cache; main thread only.
#pragma once

#include "engine/render/Camera.h"
#include "engine/core/Object.h"

class MainCameraCache {
public:
    MainCameraCache() = delete;
    // The cached camera, or the scene's main camera when the cache is empty; none when the scene
    // has no main camera.
    static engine::Camera* GetMainCamera();

private:
    static inline engine::Ref<engine::Camera> cached;
};
