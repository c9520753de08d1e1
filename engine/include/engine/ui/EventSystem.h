// EventSystem: routes the pointer (mouse) and each touch to the UI. Every frame, right after the
// input of the frame is built, it finds the topmost raycast-target graphic under each pointer
// (higher canvas sorting order first, then later in hierarchy order; canvas groups with
// blocksRaycasts off and inactive objects are skipped) and raises, on behaviours implementing the
// handler interfaces (PointerHandlers.h): enter/exit while the pointer moves over and off
// objects, down, up and click, and begin-drag/drag/end-drag once a press moves further than
// pixelDragThreshold. Down, click and drag go to the first object from the hit upwards that
// handles them; enter and exit to every object between the old and the new hover (enter outside
// in, exit inside out). The event system is a component; `current` is the last one enabled. Switched off, nothing is routed. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Camera;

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
