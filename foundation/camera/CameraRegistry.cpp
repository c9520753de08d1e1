/*
 * Moves one main camera to the pose of the current entry, which is kept as an index into the list.
 * SwitchTo changes the index, then either snaps or starts a tween that writes the pose at each
 * step. isTransitioning decides who moves the camera: while it is set, FixedUpdate stays out of
 * the way, and otherwise it copies the current pose. All of them tolerate a missing entry or
 * camera by leaving the main camera where it is.
 */
#include "foundation/camera/CameraRegistry.h"

#include "engine/math/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/TweenEngine.h"

using engine::Camera;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

ENGINE_REGISTER(CameraRegistry::Config, "CameraRegistry.Config") {
    type.Field("id", &CameraRegistry::Config::id).Field("camera", &CameraRegistry::Config::camera);
}
ENGINE_REGISTER(CameraRegistry, "CameraRegistry", engine::MonoBehaviour) {
    type.Field("mainCamera", &CameraRegistry::mainCamera).Field("cameras", &CameraRegistry::cameras);
}

// Checks the index against the list at each call, so -1 or a list that has since become shorter
// gives nullptr.
CameraRegistry::Config* CameraRegistry::currentConfig() {
    if (current_ < 0 || current_ >= static_cast<int>(cameras.size())) return nullptr;
    return &cameras[static_cast<size_t>(current_)];
}

CameraRegistry::Config* CameraRegistry::Find(std::string_view id) {
    for (size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i].id == id) return &cameras[i];
    return nullptr;
}

void CameraRegistry::Awake() {
    instance_ = this;
    // The first entry is current without any SwitchTo, so the next fixed step already places the
    // main camera there.
    current_ = cameras.empty() ? -1 : 0;
    for (Config& config : cameras)
        if (config.camera) config.camera->set_enabled(false);
}

void CameraRegistry::FixedUpdate() {
    // Snapping during a blend would jump straight to the end pose between the tween's steps.
    if (isTransitioning) return;
    SnapToCurrent();
}

// Copies position and rotation only; the main camera keeps its own lens settings.
void CameraRegistry::SnapToCurrent() {
    const Config* config = currentConfig();
    if (!config || !config->camera || !mainCamera) return;
    mainCamera->transform()->SetPositionAndRotation(config->camera->transform()->position(),
                                                    config->camera->transform()->rotation());
}

void CameraRegistry::SwitchTo(std::string_view id, float duration, std::function<void()> onComplete) {
    const Config* match = Find(id);
    // The distance from the start of the list is the index, so a match on the third entry gives 2.
    current_ = match ? static_cast<int>(match - cameras.data()) : -1;
    if (duration <= 0) {
        SnapToCurrent();
        if (onComplete) onComplete();
        return;
    }
    isTransitioning = true;
    // The blend's start is fixed here while its end is read live. With a start at x = 0 and a pose
    // at x = 8, k = 0.25 places the camera at x = 2.
    const Vector3 p0 = mainCamera ? mainCamera->transform()->position() : Vector3::zero;
    const Quaternion r0 = mainCamera ? mainCamera->transform()->rotation() : Quaternion::identity;
    Ref<CameraRegistry> self = this;
    TweenEngine::StartTween(
        duration, 0, TweenEasing::SMOOTH,
        [self, p0, r0](float t) {
            if (!self || !self->mainCamera) return;
            const Config* config = self->currentConfig();
            if (!config || !config->camera) return;
            // The pose camera is read at every step, so a moving one is tracked.
            const engine::Transform* pose = config->camera->transform();
            const float k = engine::Mathf::Clamp01(t);
            self->mainCamera->transform()->SetPositionAndRotation(p0 + (pose->position() - p0) * k,
                                                                  Quaternion::Slerp(r0, pose->rotation(), k));
        },
        [self, onComplete = std::move(onComplete)] {
            // The flag is cleared first, so a callback that starts another blend keeps the flag
            // that blend sets. The callback runs even when the registry is gone.
            if (self) self->isTransitioning = false;
            if (onComplete) onComplete();
        });
}

// For the current entry the new pose is taken up at the next fixed step or blend step; a null
// camera leaves the main camera where it is.
void CameraRegistry::SetCamera(std::string_view id, Camera* camera) {
    if (Config* config = Find(id)) config->camera = camera;
}
