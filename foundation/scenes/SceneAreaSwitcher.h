// SceneAreaSwitcher: keeps several areas of one scene (each a subtree, optionally with its own
// camera and screen) and shows exactly one at a time. A switch activates the chosen area and
// deactivates the others, glides the new area's camera from the previous area's camera pose into
// its own over half a second of game time (tween engine), hides the previous area's screen, shows
// the new one and raises onLoadScene with the area's id. A scene component; main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIEvent.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/RecordJson.h"

class SceneAreaSwitcher : public engine::MonoBehaviour {
public:
    struct Scene {
        std::string id;
        engine::Ref<engine::GameObject> scene;
        engine::Ref<UIPanel> uiScreen;
    };

    static constexpr float kCameraGlideSeconds = 0.5f;

    void Start() override;
    // Switches to the area with that id, then calls onDone. An id that names no area is logged
    // and changes nothing.
    void LoadScene(const std::string& id, const std::function<void()>& onDone = nullptr);
    // Deactivates every area's root; the shown area and the screens are left as they are.
    void HideAll();

    bool useInitialScene = true;
    bool useCameraTransitions = true;
    std::string initialSceneID;
    std::vector<Scene> scenes;
    // The area shown now; absent before the first switch.
    std::optional<Scene> lastLoadedScene;
    engine::UIEvent<std::string> onLoadScene;
};
FOUNDATION_RECORD_JSON(SceneAreaSwitcher::Scene)
