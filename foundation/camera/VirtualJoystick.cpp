/*
 * Turns press, hold and release of the primary pointer into a deflection. A press outside the UI
 * fixes the start point, each held frame measures the pointer against it, and the release zeroes
 * the deflection and skips the rest of that frame's work.
 */
#include "foundation/camera/VirtualJoystick.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SceneObjectUtils.h"

using engine::Input;
using engine::Mathf;
using engine::Vector3;

ENGINE_REGISTER(VirtualJoystick, "VirtualJoystick", engine::MonoBehaviour) {
    type.Field("useUI", &VirtualJoystick::useUI)
        .Field("root", &VirtualJoystick::root)
        .Field("area", &VirtualJoystick::area)
        .Field("handle", &VirtualJoystick::handle);
}

void VirtualJoystick::ShowArea(bool shown) {
    if (area) area->SetActive(shown);
}

void VirtualJoystick::Start() {
    if (useUI) ShowArea(false);
}

void VirtualJoystick::OnDisable() {
    ShowArea(false);
}

void VirtualJoystick::Update() {
    const Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0) && !SceneObjectUtils::IsPointerOverUI() && !isMoving) {
        isMoving = true;
        if (useUI) ShowArea(true);
        onBeginMovement.Raise();
        startPosition = pointer;
        if (useUI && root) root->set_position(pointer);
    }
    if (isMoving && Input::GetMouseButtonUp(0)) {
        isMoving = false;
        if (useUI) ShowArea(false);
        // Raised before the deflection is cleared, so handlers can still read the last one.
        onEndMovement.Raise();
        direction = Vector3::zero;
        return;
    }
    if (!isMoving) return;

    const Vector3 d = startPosition - pointer;
    const float length = d.magnitude();
    const Vector3 unit = length > 0.00001f ? d / length : Vector3::zero;
    // A quarter of the root's width is full deflection; without a root there is no reach.
    const float reach = root ? root->sizeDelta().x * 0.25f : 0.0f;
    if (reach <= 0) {
        direction = Vector3::zero;
    } else {
        // `d` runs from the pointer back to the start, hence the minus. With a root 400 wide the
        // reach is 100: a pointer 50 to the right gives x = 0.5, and one 100 or more away gives 1.
        const Vector3 v = -unit * Mathf::Min(length, reach);
        direction.x = Mathf::Clamp(v.x / reach, -1.0f, 1.0f);
        direction.y = Mathf::Clamp(v.y / reach, -1.0f, 1.0f);
    }
    if (useUI) UpdateHandle();
}

void VirtualJoystick::UpdateHandle() {
    if (!handle || !root) return;
    // Full deflection puts the handle half a root width out, twice the reach the finger needs.
    const float half = root->sizeDelta().x * 0.5f;
    handle->set_localPosition({direction.x * half, direction.y * half, 0});
}
