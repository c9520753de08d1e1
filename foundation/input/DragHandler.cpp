/*
 * Runs a drag as a two-state machine on isDragging, which a press sets and a release clears, each
 * before raising its event, so a listener asking IsDragging gets the new state.
 */
#include "foundation/input/DragHandler.h"

#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/MainCameraCache.h"
#include "foundation/util/SceneObjectUtils.h"

ENGINE_REGISTER(DragHandler, "DragHandler", engine::MonoBehaviour) {
    type.Field("onDragBegin", &DragHandler::onDragBegin)
        .Field("onDragFinish", &DragHandler::onDragFinish)
        .Field("onDrag", &DragHandler::onDrag)
        .Field("raycastMask", &DragHandler::raycastMask)
        .Field("moveThisTransform", &DragHandler::moveThisTransform)
        .Field("positionOffset", &DragHandler::positionOffset);
}

void DragHandler::Update() {
    if (engine::Input::GetMouseButtonDown(0) && !SceneObjectUtils::IsPointerOverUI() && !isDragging) {
        isDragging = true;
        onDragBegin.Invoke();
    }
    // The press frame goes on past this check, so onDragBegin and the first onDrag can come in the
    // same frame.
    if (!isDragging) return;
    // The release frame returns before the raycast, so no onDrag follows onDragFinish.
    if (engine::Input::GetMouseButtonUp(0)) {
        isDragging = false;
        onDragFinish.Invoke();
        return;
    }
    const engine::Camera* camera = MainCameraCache::GetMainCamera();
    // Without a camera the drag stays active and simply reports nothing this frame.
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                  kMaxRayDistance, raycastMask))
        return;
    onDrag.Invoke(hit.point);
    if (moveThisTransform) transform()->set_position(hit.point + positionOffset);
}
