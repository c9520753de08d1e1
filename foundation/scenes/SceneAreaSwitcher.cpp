/*
 * Switches between areas by activating the entries whose id matches and deactivating the rest.
 * LoadScene finds both cameras, changes the active areas, starts the glide, swaps the screens and
 * then notifies listeners. lastLoadedScene links one switch to the next: it supplies the camera to
 * glide from and the screen to hide.
 */
#include "foundation/scenes/SceneAreaSwitcher.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/TweenEngine.h"

ENGINE_REGISTER(SceneAreaSwitcher::Scene, "SceneAreaSwitcher.Scene") {
    type.Field("id", &SceneAreaSwitcher::Scene::id)
        .Field("scene", &SceneAreaSwitcher::Scene::scene)
        .Field("uiScreen", &SceneAreaSwitcher::Scene::uiScreen);
}
// lastLoadedScene is not registered: it is run-time state, absent until a switch sets it.
ENGINE_REGISTER(SceneAreaSwitcher, "SceneAreaSwitcher", engine::MonoBehaviour) {
    type.Field("useInitialScene", &SceneAreaSwitcher::useInitialScene)
        .Field("useCameraTransitions", &SceneAreaSwitcher::useCameraTransitions)
        .Field("initialSceneID", &SceneAreaSwitcher::initialSceneID)
        .Field("scenes", &SceneAreaSwitcher::scenes)
        .Field("onLoadScene", &SceneAreaSwitcher::onLoadScene);
}

namespace {

engine::Camera* FirstCamera(const engine::Ref<engine::GameObject>& root) {
    return root ? root->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

// Puts `to` at `from`'s pose and glides it back into its own.
void GlideCamera(engine::Transform* from, engine::Transform* to) {
    // The camera's own pose must be read before the next step overwrites it, since it is where the
    // glide ends.
    const engine::Vector3 targetPosition = to->position();
    const engine::Quaternion targetRotation = to->rotation();
    to->SetPositionAndRotation(from->position(), from->rotation());
    // The tween outlives this call, so it captures Refs, and a step does nothing once either
    // transform is gone.
    const engine::Ref<engine::Transform> start = from, moved = to;
    TweenEngine::TweenLinear(SceneAreaSwitcher::kCameraGlideSeconds, [=](float v) {
        if (!start || !moved) return;
        // The start is read afresh at each step while the target stays fixed: from x = 0 to x =
        // 10, v = 0.25 gives 2.5.
        moved->set_position(
            engine::Vector3::Lerp(start->position(), targetPosition, engine::Mathf::Clamp01(v)));
        moved->set_rotation(engine::Quaternion::Slerp(start->rotation(), targetRotation, v));
    });
}

}  // namespace

void SceneAreaSwitcher::Start() {
    if (useInitialScene) LoadScene(initialSceneID);
}

void SceneAreaSwitcher::LoadScene(const std::string& id, const std::function<void()>& onDone) {
    // The first entry with the id supplies the camera and the screen. When none matches, onDone is
    // not called.
    const auto match = std::find_if(scenes.begin(), scenes.end(), [&](const Scene& s) { return s.id == id; });
    if (match == scenes.end()) {
        engine::Debug::LogError("SceneAreaSwitcher: no area has the id \"" + id + "\"", this);
        return;
    }
    // Copies: the callbacks of the switch (enabling, screens) may change the list.
    const Scene area = *match;
    const std::optional<Scene> previous = lastLoadedScene;
    engine::Camera* from = nullptr;
    engine::Camera* to = nullptr;
    // The first switch has no previous area, so its camera simply starts in its own pose.
    if (useCameraTransitions && previous) {
        from = FirstCamera(previous->scene);
        to = FirstCamera(area.scene);
    }
    const std::vector<Scene> entries = scenes;
    for (const Scene& entry : entries)
        if (entry.scene) entry.scene->SetActive(entry.id == id);
    if (from && to) GlideCamera(from->transform(), to->transform());
    // Hide comes before Show so that a panel shared by both areas, or an area loaded again, ends
    // up shown.
    if (previous && previous->uiScreen) previous->uiScreen->Hide();
    if (area.uiScreen) area.uiScreen->Show();
    onLoadScene.Invoke(id);
    if (onDone) onDone();
    // Set last, so during onLoadScene and onDone it still holds the previous area; listeners learn
    // the new one from the id.
    lastLoadedScene = area;
}

// lastLoadedScene is kept, so the next LoadScene still glides from that area's camera and hides
// its screen.
void SceneAreaSwitcher::HideAll() {
    for (const Scene& entry : scenes)
        if (entry.scene) entry.scene->SetActive(false);
}
