// AutoResolutionRenderTexture: keeps a camera rendering into an off-screen texture of the current
// screen size, making a new one (and releasing the old) whenever the screen's size changes and
// announcing it to listeners. Owns its current texture. A scene behaviour owned by its object;
// checked every frame on the main thread.
#pragma once

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

class AutoResolutionRenderTexture : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RenderTexture> currentTexture;
    // Listeners get the new texture while the old one still exists.
    engine::Event<engine::RenderTexture*> OnResolutionChanged;
    engine::Vector2Int lastScreenSize{0, 0};
    engine::Ref<engine::Camera> cameraTarget;

    void Start() override { RecreateTexture(); }
    void Update() override;
    void OnDestroy() override;

    void RecreateTexture();
};
