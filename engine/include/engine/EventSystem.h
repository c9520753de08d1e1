// EventSystem: routes the pointer (mouse) and each touch to the UI. Every frame, right after the
// input of the frame is built, it finds the topmost raycast-target graphic under each pointer
// (higher canvas sorting order first, then later in hierarchy order; canvas groups with
// blocksRaycasts off and inactive objects are skipped) and raises, on behaviours implementing the
// handler interfaces below: enter/exit while the pointer moves over and off objects, down, up and
// click, and begin-drag/drag/end-drag once a press moves further than pixelDragThreshold. Down,
// click and drag go to the first object from the hit upwards that handles them; enter and exit to
// every object between the old and the new hover (enter outside in, exit inside out). The event system is a
// component; `current` is the last one enabled. Switched off, nothing is routed. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/Canvas.h"

namespace engine {

class Camera;
class EventSystem;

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

// Handler interfaces: a MonoBehaviour implements the ones it needs.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Raising an event on objects by hand (as routing does). Only active and enabled behaviours
// handle; an exception from a handler is logged and the others still run.
namespace ExecuteEvents {

namespace detail {
// The components of `go` that are active and enabled behaviours, in component order.
std::vector<Ref<Component>> Receivers(const GameObject* go);
void Guard(Component* handler, const std::function<void()>& call);
}  // namespace detail

template <class Handler>
bool CanHandleEvent(const GameObject* go) {
    for (const Ref<Component>& c : detail::Receivers(go))
        if (dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// Every handler on `target`; true when there was one.
template <class Handler, class Data>
bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
    if (!target) return false;
    bool handled = false;
    for (const Ref<Component>& c : detail::Receivers(target)) {
        auto* h = dynamic_cast<Handler*>(c.get());
        if (!h || !c) continue;
        handled = true;
        detail::Guard(c.get(), [&] { (h->*method)(data); });
    }
    return handled;
}

// The first object from `root` upwards with a handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Raises on the first object from `root` upwards that handles it; returns that object.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target) Execute(target, data, method);
    return target;
}

}  // namespace ExecuteEvents

class EventSystem : public UIBehaviour {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    // The last event system enabled (nullptr when none is).
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object (OnDeselect) and selects the new one (OnSelect).
    void SetSelectedGameObject(GameObject* selected);
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void set_firstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Pixels a press must move before it becomes a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void set_pixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

    // Whether the mouse or any touch is over a UI element that takes pointer hits.
    bool IsPointerOverGameObject() const;
    // Whether that pointer (mouse ids above, or a finger id) is over one.
    bool IsPointerOverGameObject(int pointerId) const;
    // Every raycast-target graphic under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // Engine-internal: routes this frame's input (the UI runtime calls it at frame start).
    void Process();

protected:
    bool NeedsRectTransform() const override { return false; }
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::UIReflect;
    PointerEventData& PointerData(int id);
    RaycastResult RaycastTop(Vector2 position) const;
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void ClearPointers();

    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    int pixelDragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
    bool selecting_ = false;
};

}  // namespace engine
