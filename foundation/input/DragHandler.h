// DragHandler: drags a point over the world's colliders with the primary pointer (the first
// touch on a phone) and can carry its own object along. A press that starts over the UI starts
// no drag; while the drag lasts, each frame whose pointer ray (from the main camera, at most 100
// units, against raycastMask) hits a collider reports the hit point. Listeners are authored on
// the events. A scene component; main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIEvent.h"
#include "engine/math/Vector.h"

class DragHandler : public engine::MonoBehaviour {
public:
    static constexpr float kMaxRayDistance = 100.0f;

    void Update() override;
    bool IsDragging() const { return isDragging; }

    engine::UIEvent<> onDragBegin;
    engine::UIEvent<> onDragFinish;
    engine::UIEvent<engine::Vector3> onDrag;
    engine::LayerMask raycastMask = engine::Physics::DefaultRaycastLayers;
    bool moveThisTransform = false;
    engine::Vector3 positionOffset;

private:
    bool isDragging = false;
};
