// CameraRegistry: one rendering camera (`mainCamera`) that takes the pose of the current entry of
// a list of pose cameras named by id; a switch to another entry snaps or blends over a time on
// the tween engine's scaled clock, and between switches the main camera follows the current pose
// at every fixed physics step (so pose cameras may be animated). A scene object owned by its
// scene; `instance` is the registry that woke last. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/util/RecordListTraits.h"

class CameraRegistry : public engine::MonoBehaviour {
public:
    struct Config {
        std::string id;
        engine::Ref<engine::Camera> camera;  // a pose marker only: disabled when the registry wakes
    };

    static CameraRegistry* instance() { return instance_.get(); }

    engine::Ref<engine::Camera> mainCamera;  // moved, never disabled
    std::vector<Config> cameras;
    bool isTransitioning = false;

    // The entry whose pose the main camera takes, or nullptr.
    Config* currentConfig();

    void Awake() override;
    void FixedUpdate() override;

    // Makes the first entry with that id current; a duration of 0 or less snaps at once and calls
    // onComplete, a longer one blends (smoothly eased) and calls onComplete when done. An unknown id
    // leaves no current entry.
    void SwitchTo(std::string_view id, float duration, std::function<void()> onComplete = {});
    void SnapToCurrent();
    // The first entry with that id gets the camera as its pose marker; an unknown id changes nothing.
    void SetCamera(std::string_view id, engine::Camera* camera);

private:
    Config* Find(std::string_view id);

    static inline engine::Ref<CameraRegistry> instance_;
    int current_ = -1;  // index into `cameras`
};

FOUNDATION_RECORD_LIST_TRAITS(CameraRegistry::Config);
