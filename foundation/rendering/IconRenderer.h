// IconRenderer: a scene object with its own camera and a mount point that renders a copy of a
// model into a square off-screen target at once, inside the call, and hands back the picture as a
// texture, a sprite or a PNG file; it also bakes a skinned mesh's current pose into a static copy.
// Textures, sprites and baked meshes it makes are engine assets (AssetStore) that the caller
// releases. A self-registering singleton of its scene; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/util/SafeInstancedBehaviour.h"

class IconRenderer : public SafeInstancedBehaviour<IconRenderer> {
public:
    using SpawnedCallback = std::function<void(engine::GameObject*)>;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Transform> mount;  // where the model's copy is placed
    engine::Vector3 cameraOffset;          // camera position relative to the framed bounds' centre

    // Places a copy of the model (if given) on the mount, scaled to 1.5 units and framed, calls
    // onSpawned with it, renders once and returns a resolution × resolution texture; the copy is
    // gone afterwards. nullptr (and an error) without a camera or for a resolution the engine cannot
    // hold.
    engine::Texture2D* RenderToTexture(const engine::GameObject* model, SpawnedCallback onSpawned,
                                       int resolution);
    // A sprite over the whole rendered texture, its pivot at the centre.
    engine::Sprite* RenderToSprite(const engine::GameObject* model, SpawnedCallback onSpawned,
                                   int resolution);
    // Writes the rendered texture as PNG to the file `fileName` in the application's data folder
    // (Application::persistentDataPath), replacing any content. The name is a file name only: one
    // with a folder part (a separator, "..", an absolute path) is refused with an error before
    // anything is rendered, and gives nullptr. A file that cannot be written throws
    // std::system_error with the platform's error; the texture is released then.
    engine::Texture2D* RenderToFile(const std::string& fileName, const engine::GameObject* model,
                                    SpawnedCallback onSpawned, int resolution);
    // A new root object "Static-<renderer's object name>" drawing a mesh baked from the renderer's
    // current pose with the renderer's materials; nullptr (and an error) without a renderer.
    engine::GameObject* BakeSkinnedMesh(engine::SkinnedMeshRenderer* renderer);
};
