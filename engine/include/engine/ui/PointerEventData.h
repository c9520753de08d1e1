// The data the event system hands to handlers: BaseEventData (any event), PointerEventData (one
// pointer's press, drag and hover state) and RaycastResult (what a pointer is over). Values
// filled by the event system each frame; main thread only.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler may mark the event used; routing does not stop for it.
    void Use() { used = true; }
    bool used = false;
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition;
    int sortingOrder = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // -1 left mouse, -2 right, -3 middle; a touch's finger id
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the current press began
    int clickCount = 0;     // quick successive clicks on one object: 1, 2, ...
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;     // the hovered object (the raycast hit)
    Ref<GameObject> pointerPress;     // the object that took the press (handles down or click)
    Ref<GameObject> rawPointerPress;  // the object hit when the press began
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object that got enter and not yet exit

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
