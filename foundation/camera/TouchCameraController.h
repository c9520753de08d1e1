// TouchCameraController: moves an orthographic top-down camera rig by touch. One finger grabs the
// ground and drags the view with an elastic follow and inertia after release, two fingers pinch
// the orthographic size between limits, scripted focus moves bring a world point under the
// screen centre, and a zoom reset eases back to the default size; the rig stays inside a box
// volume. Runs every frame on the scaled frame time. A scene object on the rig (which carries the
// camera), owned by its scene; `instance` is the controller that woke last. Main thread only.
#pragma once

#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"

class TouchCameraController : public engine::MonoBehaviour {
public:
    static TouchCameraController* instance() { return instance_.get(); }

    int layer = 0;                            // physics layer of the ground; rays use the mask 1 << layer
    engine::Ref<engine::BoxCollider> limits;  // volume the rig stays in
    bool allowPanning = true;
    // Per-axis factor of the drag; an axis whose factor is 0 is neither dragged nor clamped.
    engine::Vector3 movementMask;
    float elasticity = 24;   // follow rate of drag and inertia, per second
    float brakingSpeed = 5;  // decay rate of the inertia velocity, per second
    bool allowPinchZoom = false;
    float zoomSensitivity = 1;  // size change per unit of normalised finger distance
    float zoomMin = 5;
    float zoomMax = 18;
    float zoomDefault = 15;  // what ResetZoom returns to

    engine::Vector3 velocity;  // inertia
    bool isDragging = false;
    float lastPinchChange = 0;
    bool isFocusing = false;
    bool focusZoom = false;
    engine::Vector3 focusTarget;
    engine::Vector3 dragAnchor;  // ground point under the finger at the last drag step
    engine::Vector3 dragTarget;  // rig position the drag heads for
    bool isResettingZoom = false;
    bool pinchStarting = true;
    float pinchStartDistance = 0;
    bool wasDragging = false;

    void Awake() override;
    void Update() override;

    // The closest point of `limits` on the masked axes; the point's own value on the others.
    engine::Vector3 ClampToLimits(engine::Vector3 point) const;
    // Brings the point under the screen centre; ignored while a focus move runs unless forced.
    void FocusOn(engine::Vector3 point, bool force = false);
    // As FocusOn, also easing the orthographic size to 6.
    void FocusAndZoomOn(engine::Vector3 point);
    void ResetZoom() { isResettingZoom = true; }

private:
    bool CastThroughPointer(int mask, engine::Vector3& hitPoint) const;
    void StartFocus(engine::Vector3 point, bool force, bool zoom);
    void StepFocus(float dt);
    void StepPinch();
    void StepDrag(float dt);

    static inline engine::Ref<TouchCameraController> instance_;
    engine::Ref<engine::Camera> camera_;
};
