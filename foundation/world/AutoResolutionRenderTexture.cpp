/*
 * Keeps a render texture matched to the screen and hands it to the camera and to listeners. Update
 * polls the screen size and calls RecreateTexture on a change; Start calls it directly for the
 * first texture. The component owns what it creates and releases it on replacement or destruction.
 */
#include "foundation/world/AutoResolutionRenderTexture.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/render/AssetStore.h"
#include "engine/core/TypeRegistry.h"

using engine::RenderTexture;
using engine::Screen;

ENGINE_REGISTER(AutoResolutionRenderTexture, "AutoResolutionRenderTexture", engine::MonoBehaviour) {
    type.Field("cameraTarget", &AutoResolutionRenderTexture::cameraTarget);
}

namespace {

void ReleaseTexture(RenderTexture* texture) {
    // There is no texture before the first creation, so null is accepted.
    if (!texture) return;
    texture->Release();
    engine::AssetStore::Release(texture);
}

}  // namespace

void AutoResolutionRenderTexture::Update() {
    const engine::Vector2Int size{Screen::width(), Screen::height()};
    if (size == lastScreenSize) return;
    // Remembered so that the following frames return early until the size changes again.
    lastScreenSize = size;
    RecreateTexture();
}

void AutoResolutionRenderTexture::RecreateTexture() {
    const int width = Screen::width(), height = Screen::height();
    RenderTexture* texture =
        engine::AssetStore::New<RenderTexture>(width, height, 16, engine::RenderTextureFormat::ARGB32);
    // A 1920 by 1080 screen gives "RT_AutoResoltion_1920_1080".
    texture->set_name("RT_AutoResoltion_" + std::to_string(width) + "_" + std::to_string(height));
    OnResolutionChanged.Raise(texture);
    ReleaseTexture(currentTexture.get());
    currentTexture = texture;
    if (cameraTarget) cameraTarget->set_targetTexture(texture);
}

void AutoResolutionRenderTexture::OnDestroy() {
    ReleaseTexture(currentTexture.get());
    currentTexture = nullptr;
}
