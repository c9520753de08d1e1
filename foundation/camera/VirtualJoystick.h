// VirtualJoystick: the on-screen stick that appears where the finger goes down and reports its
// deflection (two axes in -1..1) every frame; the player's movement controller reads it. Input is
// the engine's primary pointer in screen pixels. A self-registering singleton of its scene;
// main thread only.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/SafeInstancedBehaviour.h"

class VirtualJoystick : public SafeInstancedBehaviour<VirtualJoystick> {
public:
    bool useUI = true;  // show and move the joystick graphics
    // Base of the stick; its width (the x of its size delta) sets the stick's reach.
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::GameObject> area;       // shown while a drag lasts
    engine::Ref<engine::RectTransform> handle;  // the knob, in root's local space
    engine::Event<> onBeginMovement;
    engine::Event<> onEndMovement;

    bool isMoving = false;
    engine::Vector3 startPosition;  // pointer position where the drag began
    engine::Vector3 direction;      // x and y are the deflection

    // Zero when no drag is under way.
    engine::Vector2 GetDirection() const { return {direction.x, direction.y}; }
    bool IsMoving() const { return isMoving; }
    void UpdateHandle();

    void Start() override;
    void OnEnable() override { isMoving = false; }
    void OnDisable() override;
    void Update() override;

private:
    void ShowArea(bool shown);
};
