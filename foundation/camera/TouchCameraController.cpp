/*
 * Moves the rig and its orthographic camera once per frame. A running focus move takes the whole
 * frame; otherwise Update advances a zoom reset, then handles either a pinch or a one-finger drag,
 * and last applies inertia and the limits. A drag pulls the rig toward `dragTarget`, and the
 * distance left at release becomes `velocity`, which later frames spend. Without a camera on the
 * object, Update does nothing.
 */
#include "foundation/camera/TouchCameraController.h"

#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SceneObjectUtils.h"

using engine::Input;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER(TouchCameraController, "TouchCameraController", engine::MonoBehaviour) {
    type.Field("layer", &TouchCameraController::layer)
        .Field("limits", &TouchCameraController::limits)
        .Field("allowPanning", &TouchCameraController::allowPanning)
        .Field("movementMask", &TouchCameraController::movementMask)
        .Field("elasticity", &TouchCameraController::elasticity)
        .Field("brakingSpeed", &TouchCameraController::brakingSpeed)
        .Field("allowPinchZoom", &TouchCameraController::allowPinchZoom)
        .Field("zoomSensitivity", &TouchCameraController::zoomSensitivity)
        .Field("zoomMin", &TouchCameraController::zoomMin)
        .Field("zoomMax", &TouchCameraController::zoomMax)
        .Field("zoomDefault", &TouchCameraController::zoomDefault);
}

namespace {

constexpr float kRayLength = 100;
// The ground the end of a focus move re-anchors a running drag on, whatever `layer` says.
constexpr int kFocusAnchorMask = 1 << 13;
constexpr float kFocusZoomSize = 6;

// a + (b - a) × f with f clamped to 0..1.
Vector3 Lerp(Vector3 a, Vector3 b, float f) {
    return Vector3::Lerp(a, b, f);
}

}  // namespace

void TouchCameraController::Awake() {
    instance_ = this;
    camera_ = GetComponent<engine::Camera>();
}

bool TouchCameraController::CastThroughPointer(int mask, Vector3& hitPoint) const {
    if (!camera_) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera_->ScreenPointToRay(Input::mousePosition()), hit, kRayLength, mask))
        return false;
    // Written only on a hit, so StepDrag can pass in a fallback point and keep it on a miss.
    hitPoint = hit.point;
    return true;
}

Vector3 TouchCameraController::ClampToLimits(Vector3 point) const {
    if (!limits) return point;
    const Vector3 c = limits->ClosestPoint(point);
    return {movementMask.x != 0 ? c.x : point.x, movementMask.y != 0 ? c.y : point.y,
            movementMask.z != 0 ? c.z : point.z};
}

void TouchCameraController::FocusOn(Vector3 point, bool force) {
    StartFocus(point, force, false);
}

void TouchCameraController::FocusAndZoomOn(Vector3 point) {
    StartFocus(point, false, true);
}

void TouchCameraController::StartFocus(Vector3 point, bool force, bool zoom) {
    if (isFocusing && !force) return;
    const Vector3 rig = transform()->position();
    Vector3 offset = Vector3::zero;
    engine::RaycastHit hit;
    if (camera_ &&
        engine::Physics::Raycast(camera_->ViewportPointToRay({0.5f, 0.5f, 0}), hit, kRayLength, 1 << layer))
        offset = {hit.point.x - rig.x, 0, hit.point.z - rig.z};
    // Subtracting the offset brings the point, not the rig, to the screen centre: with the rig at
    // x 10 and the centre ray hitting x 12, focusing on x 30 sends the rig to 28. After a miss the
    // offset is zero and the rig heads straight over the point.
    focusTarget = {point.x - offset.x, rig.y, point.z - offset.z};
    isFocusing = true;
    focusZoom = zoom;
    // A pending reset would otherwise resume after the move and undo its zoom.
    isResettingZoom = false;
}

void TouchCameraController::Update() {
    if (!camera_) return;
    const float dt = engine::Time::deltaTime();
    if (isFocusing) {
        StepFocus(dt);
        return;
    }
    if (isResettingZoom) {
        // Aiming 0.5 past the default lets the easing cross it; aimed at the default itself, it
        // would only creep closer. A size already above the default is set to it on the first
        // step.
        const float size = Mathf::Lerp(camera_->orthographicSize(), zoomDefault + 0.5f, dt);
        if (size >= zoomDefault) {
            camera_->set_orthographicSize(zoomDefault);
            isResettingZoom = false;
        } else {
            camera_->set_orthographicSize(size);
        }
    }
    if (allowPinchZoom && Input::touchCount() >= 2) {
        StepPinch();
    } else {
        // Re-arms the pinch, so the next two-finger touch measures from its own starting distance.
        pinchStarting = true;
        Vector3 hit;
        if (Input::GetMouseButtonDown(0) && !SceneObjectUtils::IsPointerOverUI() &&
            CastThroughPointer(1 << layer, hit)) {
            dragAnchor = hit;
            dragTarget = transform()->position();
            isDragging = true;
        }
        if (isDragging && !Input::GetMouseButton(0)) isDragging = false;
        StepDrag(dt);
    }
    // Inertia.
    transform()->set_position(ClampToLimits(transform()->position() + velocity * (dt * elasticity)));
    // `velocity` holds a leftover distance, not a speed, which is why the step above also
    // multiplies by elasticity. With brakingSpeed 5 and a 0.02 s frame, 90% of it is kept.
    velocity = velocity * (1 - dt * brakingSpeed);
}

void TouchCameraController::StepFocus(float dt) {
    // The cap limits the step on slow frames: 0.02 s gives a factor of 0.07, 0.05 s gives 0.1
    // instead of 0.175.
    const Vector3 position = Lerp(transform()->position(), focusTarget, Mathf::Min(dt * 3.5f, 0.1f));
    transform()->set_position(position);
    if (focusZoom)
        camera_->set_orthographicSize(Mathf::Lerp(camera_->orthographicSize(), kFocusZoomSize, dt));
    // The easing slows as it nears the target, so being within one unit counts as arrival. A
    // finger still held down then drags on from here, not from its anchor before the move.
    if (Vector3::Distance(position, focusTarget) < 1) {
        isFocusing = false;
        Vector3 hit;
        if (CastThroughPointer(kFocusAnchorMask, hit)) {
            dragAnchor = hit;
            dragTarget = position;
        }
    }
}

void TouchCameraController::StepPinch() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    auto normalised = [&](Vector2 p) {
        return Vector2(p.x / static_cast<float>(width), p.y / static_cast<float>(height));
    };
    const float distance =
        Vector2::Distance(normalised(Input::GetTouch(0).position), normalised(Input::GetTouch(1).position));
    float previous = 0;
    // The first frame records the starting distance and yields a zero step. Later frames apply
    // just the change since the previous one: from a start of 0.30, distances of 0.35 and 0.37
    // give steps of 0.05 and 0.02.
    if (pinchStarting) {
        pinchStarting = false;
        pinchStartDistance = distance;
    } else {
        previous = lastPinchChange;
    }
    const float change = distance - pinchStartDistance;
    lastPinchChange = change;
    const float step = change - previous;
    camera_->set_orthographicSize(
        Mathf::Clamp(camera_->orthographicSize() + step * zoomSensitivity, zoomMin, zoomMax));
}

void TouchCameraController::StepDrag(float dt) {
    if (!allowPanning) isDragging = false;
    if (isDragging) {
        velocity = Vector3::zero;
        Vector3 hit;
        if (CastThroughPointer(1 << layer, hit)) {
            // The rig moves against the finger to hold the ground under it: with a mask factor of
            // 1, anchor x 4, finger now over x 6 and dragTarget x 10 give a goal of x 8.
            const Vector3 d = Vector3::Scale(hit - dragAnchor, movementMask);
            const Vector3 goal = ClampToLimits(dragTarget - d);
            transform()->set_position(Lerp(transform()->position(), goal, dt * elasticity));
            // Seen from where the camera is now; a miss keeps the point found before the move.
            Vector3 again = hit;
            // Without this second cast, the rig's own movement would count as finger movement in
            // the next frame.
            CastThroughPointer(1 << layer, again);
            dragAnchor = again;
            dragTarget = goal;
        }
        wasDragging = true;
    } else if (wasDragging) {
        // What the rig still had to go becomes its release velocity.
        velocity = dragTarget - transform()->position();
        wasDragging = false;
    }
}
