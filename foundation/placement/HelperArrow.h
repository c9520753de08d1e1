// HelperArrow: onboarding arrows, each identified by an id, pointing from the host object toward a
// target, hidden while the host is near the target and removed (running a callback) when their
// completion condition holds. Arrows shown in a frame join late in that frame. A scene component;
// the one that woke last is the instance. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class HelperArrow : public engine::MonoBehaviour {
public:
    struct Entry {
        std::string id;
        engine::Ref<engine::Transform> target;
        std::function<bool()> isComplete;
        std::function<void()> onComplete;  // may be empty
        engine::Ref<engine::GameObject> arrow;
    };

    void Awake() override;
    void LateUpdate() override;

    // Ignored while an arrow with the id is active. Without a condition the arrow completes when
    // the local player comes within 1 unit of the target. Nothing before any arrow host woke.
    static void Show(const std::string& id, engine::Transform* target, std::function<bool()> isComplete,
                     std::optional<engine::Color> color, std::function<void()> onComplete);

    static inline engine::Ref<HelperArrow> instance;
    engine::Ref<engine::GameObject> helperArrow;  // the template, kept hidden
    float disappearRadius = 3;
    std::vector<Entry> activeEntries;
    std::vector<Entry> pendingEntries;
};

// HoverFollower: keeps its object at the offset it started at from another transform, optionally
// holding its own starting orientation. Late in every frame; main thread.
class HoverFollower : public engine::MonoBehaviour {
public:
    void Start() override;
    void LateUpdate() override;

    engine::Ref<engine::Transform> hoverTransform;
    bool keepOrientation = true;
    engine::Vector3 hoverOffset;
    engine::Quaternion startRotation;
};
