/*
 * Renders a temporary copy of a model with the behaviour's own camera and turns the picture into
 * an engine asset. RenderToTexture does the work: it spawns and scales the copy, lets the caller
 * adjust it, frames it, draws into a temporary target and reads the pixels back before target and
 * copy are destroyed. RenderToSprite and RenderToFile start from that texture and pass its nullptr
 * on, so the checks on camera and resolution sit in one place. BakeSkinnedMesh stands apart and
 * uses neither camera nor mount.
 */
#include "foundation/rendering/IconRenderer.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/render/AssetStore.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SceneObjectUtils.h"

using engine::GameObject;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;

ENGINE_REGISTER(IconRenderer, "IconRenderer", engine::MonoBehaviour) {
    type.Field("camera", &IconRenderer::camera)
        .Field("mount", &IconRenderer::mount)
        .Field("cameraOffset", &IconRenderer::cameraOffset);
}

namespace {

constexpr float kIconModelSize = 1.5f;

// The local pose is reset after the copy is made, so it sits at the mount's origin whatever pose
// the source model had.
GameObject* SpawnOnMount(const GameObject* model, engine::Transform* mount) {
    GameObject* copy = engine::Object::Instantiate(model, mount, false);
    engine::Transform* t = copy->transform();
    t->set_localPosition(Vector3::zero);
    t->set_localRotation(engine::Quaternion::identity);
    t->set_localScale(Vector3::one);
    return copy;
}

// A name that stays inside the folder it is joined to: not empty, no separator (so no folder
// part and no absolute path), not "." or "..", no NUL.
bool IsPlainFileName(const std::string& name) {
    // The explicit length of 3 keeps the NUL in the set; built from the literal alone, the string
    // would end before it and a name holding a NUL would pass. A name such as "a..b.png" is
    // accepted, since dots matter only when they are the whole name.
    static const std::string kSeparatorsAndNul("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(kSeparatorsAndNul) == std::string::npos;
}

}  // namespace

Texture2D* IconRenderer::RenderToTexture(const GameObject* model, SpawnedCallback onSpawned, int resolution) {
    engine::Camera* cam = camera.get();
    if (!cam) {
        engine::Debug::LogError("IconRenderer: no camera to render the icon with", this);
        return nullptr;
    }
    // Checked before anything is spawned or allocated, so a refused size leaves nothing to clean
    // up.
    if (resolution <= 0 || resolution > Texture2D::kMaxSize) {
        engine::Debug::LogError("IconRenderer: an icon resolution of " + std::to_string(resolution) +
                                    " is outside 1.." + std::to_string(Texture2D::kMaxSize),
                                this);
        return nullptr;
    }

    // Stays null without a model; the camera then renders what it already sees from its present
    // pose.
    GameObject* copy = nullptr;
    if (model) {
        copy = SpawnOnMount(model, mount.get());
        SceneObjectUtils::ScaleToSize(copy, kIconModelSize);
        // The callback gets the copy at its final scale, and the bounds are measured after it, so
        // whatever it changes on the copy is framed too.
        if (onSpawned) onSpawned(copy);
        // A model without renderers has nothing to frame: the camera keeps its pose.
        engine::Bounds bounds;
        if (SceneObjectUtils::TryGetCombinedBounds(copy, bounds)) {
            // The offset is added along world axes: bounds centred at (0, 1, 0) with an offset of
            // (0, 0, -3) put the camera at (0, 1, -3). The position has to be set before LookAt,
            // which turns the camera from where it stands.
            cam->transform()->set_position(bounds.center() + cameraOffset);
            cam->transform()->LookAt(bounds.center(), Vector3::up);
        }
    }

    Texture2D* texture = engine::AssetStore::New<Texture2D>(resolution, resolution);
    auto target = std::make_unique<RenderTexture>(resolution, resolution, 16);
    target->set_filterMode(engine::FilterMode::Trilinear);
    cam->set_targetTexture(target.get());
    cam->Render();
    // ReadPixels takes its pixels from the active render target, so the target is made active just
    // for the copy and the former one is put back for other rendering code.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::set_active(target.get());
    texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(resolution), static_cast<float>(resolution)), 0,
                        0);
    texture->Apply();
    RenderTexture::set_active(previous);

    target->Release();
    target.reset();
    // The copy has to exist until Render has run; destroying it at once, not at the end of the
    // frame, keeps it out of a further icon rendered in the same frame.
    if (copy) engine::Object::DestroyImmediate(copy);
    return texture;
}

engine::Sprite* IconRenderer::RenderToSprite(const GameObject* model, SpawnedCallback onSpawned,
                                             int resolution) {
    Texture2D* texture = RenderToTexture(model, std::move(onSpawned), resolution);
    if (!texture) return nullptr;
    // The engine's pivot is relative to the rectangle: its centre, (resolution / 2, resolution / 2)
    // in pixels.
    const float side = static_cast<float>(resolution);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, side, side), {0.5f, 0.5f});
}

Texture2D* IconRenderer::RenderToFile(const std::string& fileName, const GameObject* model,
                                      SpawnedCallback onSpawned, int resolution) {
    if (!IsPlainFileName(fileName)) {
        engine::Debug::LogError("IconRenderer: \"" + fileName +
                                    "\" is not a plain file name; icons go in the data folder only",
                                this);
        return nullptr;
    }
    const std::string path =
        (std::filesystem::path(engine::Application::persistentDataPath()) / fileName).string();
    Texture2D* texture = RenderToTexture(model, std::move(onSpawned), resolution);
    if (!texture) return nullptr;
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    // A failing stream need not set errno, so it is cleared first; otherwise an old value from an
    // unrelated call could be reported. EIO stands in when nothing was set.
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing here flushes the last buffered bytes while a failure can still be seen in the
    // stream's state; the destructor would swallow it.
    if (file) file.close();
    if (!file) {
        const int error = errno != 0 ? errno : EIO;
        // The throw keeps the texture from reaching the caller, so it is released here.
        engine::AssetStore::Release(texture);
        throw std::system_error(error, std::generic_category(),
                                "IconRenderer: cannot write the icon to " + path);
    }
    return texture;
}

GameObject* IconRenderer::BakeSkinnedMesh(engine::SkinnedMeshRenderer* renderer) {
    if (!renderer) {
        engine::Debug::LogError("IconRenderer.BakeSkinnedMesh: no skinned mesh renderer given", this);
        return nullptr;
    }
    GameObject* baked = GameObject::Create("Static-" + renderer->gameObject()->name());
    engine::Mesh* mesh = engine::AssetStore::New<engine::Mesh>();
    // The pose is copied into a new mesh at this moment, so later animation of the source does not
    // move the baked object.
    renderer->BakeMesh(mesh);
    baked->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    const std::vector<engine::Material*> materials = renderer->sharedMaterials();
    baked->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
    return baked;
}
