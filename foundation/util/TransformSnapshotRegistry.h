// TransformSnapshotRegistry: records where its object sits in the hierarchy (parent, local
// position and rotation) when it starts, and puts it back there at once or flies it back along an
// arc (a tween on the scaled game clock). Every live instance is listed in `objects`, so that all
// of them can be put back together. A scene behaviour owned by its object; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"

class TransformSnapshotRegistry : public engine::MonoBehaviour {
public:
    struct Snapshot {
        engine::Ref<engine::Transform> parent;  // absent for a root object
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
        engine::Ref<engine::Transform> transform;  // the transform it belongs to

        static Snapshot Of(engine::Transform* transform);
        // Back under the saved parent, at the saved local pose.
        void Restore() const;
        // Back under the saved parent, then a smooth arc to the saved local pose over `duration`
        // seconds, peaking `height` above the straight line in the parent's space.
        void ReturnAnimated(std::function<void()> onDone, float duration, float height) const;
    };

    // Every live instance, in the order they woke.
    static inline std::vector<engine::Ref<TransformSnapshotRegistry>> objects;

    Snapshot save;

    void Awake() override;
    void Start() override { TakeSnapshot(); }
    void OnDestroy() override;

    void TakeSnapshot() { save = Snapshot::Of(transform()); }
    void Restore() { save.Restore(); }
    // One second, arc height 12.
    void ReturnAnimated(std::function<void()> onDone = {}) {
        save.ReturnAnimated(std::move(onDone), 1.0f, 12.0f);
    }
    static void RestoreAll();
};
