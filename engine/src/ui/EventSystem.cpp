// Pointer routing: hit testing against the live graphics, then the press / release / move /
// drag steps per pointer.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "ui/UIRuntime.h"
#include "engine/diag/Debug.h"
#include "engine/diag/GuardedCall.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Two presses on one object this close together count as a double click.
constexpr float kMultiClickSeconds = 0.3f;

// A graphic under the pointer, with the keys that Above compares. The raw pointer serves one
// RaycastAll call and doesn't leave it.
struct Hit {
    Graphic* graphic;
    bool overlay;
    int sortingOrder;
    // Filled by ui::HierarchyPath and compared number by number as the last tie-breaker.
    std::vector<int> path;
};

// Topmost first: overlay canvases above camera ones, then the sorting order, then the later in
// hierarchy order (drawn last).
bool Above(const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // The arguments are swapped on purpose: a goes above b when b's path comes first. With a =
    // {0,2} and b = {0,1} the answer is true. A path that is a prefix of another counts as
    // smaller, so the longer one goes on top.
    return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
}

// Gives the deepest object that holds both a and b in its branch. Each one counts as part of its
// own branch, so a parent and its child give the parent. The result is null when the two sit in
// separate trees or one of them is null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        for (Transform* u = b->transform(); u; u = u->parent())
            if (t == u) return t->gameObject();
    return nullptr;
}

}  // namespace

namespace ExecuteEvents::detail {

// Collects references before a handler runs, so the caller doesn't walk the object's live
// component list while handlers change it. A null or inactive object gives an empty list.
std::vector<Ref<Component>> Receivers(const GameObject* go) {
    std::vector<Ref<Component>> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components()) {
        // Components that aren't Behaviours fail this cast and are left out along with the
        // disabled ones.
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled()) out.emplace_back(c.get());
    }
    return out;
}

void Guard(Component* handler, const std::function<void()>& call) {
    GuardedCall(handler, call);
}

}  // namespace ExecuteEvents::detail

// ---- current, selection -------------------------------------------------------------------------

EventSystem* EventSystem::current() {
    // The last entry of the list wins. When it is disabled and removed, the one before it becomes
    // current again.
    const auto& list = ui::EventSystems().items;
    return list.empty() ? nullptr : list.back();
}

void EventSystem::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        // Removing first keeps the system from being listed twice, and lets a newly enabled one
        // take a fresh place in the list.
        ui::EventSystems().Remove(this);
        ui::EventSystems().Add(this);
        // An existing selection is kept; firstSelected_ fills in only when there is none.
        if (!selected_ && firstSelected_) SetSelectedGameObject(firstSelected_.get());
    } else {
        // The pointers are cleared while this system is still listed, so exit and deselect
        // handlers that ask for current() can still find it.
        ClearPointers();
        ui::EventSystems().Remove(this);
    }
}

void EventSystem::OnBeforeDestroy() {
    ui::EventSystems().Remove(this);
}

// Moves the selection in a fixed order: the old object hears OnDeselect while selected_ still
// names it, then selected_ changes, then the new object hears OnSelect. Passing null just
// deselects.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A select or deselect handler that changes the selection again would nest inside this call
    // and mix up the order of events, so the inner call is logged and dropped.
    if (selecting_) {
        Debug::LogError("SetSelectedGameObject called while selecting an object", this);
        return;
    }
    // Selecting the selected object again sends no events, and neither does null when nothing is
    // selected.
    if (selected_.get() == selected) return;
    selecting_ = true;
    BaseEventData data;
    if (GameObject* old = selected_.get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
    selected_ = selected;
    if (selected) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

// True when at least one pointer, mouse or touch, is hovering over something. The answer dates
// from the last processed step, as no new hit test is made here.
bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, data] : pointers_)
        if (data.pointerEnter) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses find rather than PointerData, because asking about an unknown id must not create an
    // entry for it. Such an id gives false.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

// ---- hit testing --------------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<Hit> hits;
    // Works on a copy of the registered list, so a change to the registry during the tests doesn't
    // disturb the loop.
    const std::vector<Graphic*> graphics = ui::Graphics().items;
    for (Graphic* g : graphics) {
        if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        const Canvas* canvas = g->canvas();
        if (!canvas) continue;
        // The root canvas decides the render mode, while the camera and the sorting order are
        // asked of the graphic's own canvas, which may be nested in it.
        const Canvas* root = canvas->rootCanvas();
        const Camera* camera = canvas->EventCamera();
        // A world-space canvas without an event camera can't be pointed at.
        if (root->renderMode() == RenderMode::WorldSpace && !camera) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        if (!g->Raycast(screenPosition, camera)) continue;
        // A canvas in camera mode that has no camera is ranked with the overlay ones. World-space
        // canvases without a camera were already skipped above.
        const bool overlay = root->renderMode() == RenderMode::ScreenSpaceOverlay || !camera;
        hits.push_back(
            {g, overlay, canvas->SortingCanvas()->sortingOrder(), ui::HierarchyPath(g->transform())});
    }
    // Hits that tie on all the keys keep the order in which they were registered.
    std::stable_sort(hits.begin(), hits.end(), Above);
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back({Ref<GameObject>(h.graphic->gameObject()), screenPosition, h.sortingOrder});
    return out;
}

RaycastResult EventSystem::RaycastTop(Vector2 position) const {
    // A miss still carries the position, with an empty object, so callers read gameObject as null
    // and need no separate flag for it.
    auto all = RaycastAll(position);
    return all.empty() ? RaycastResult{Ref<GameObject>(), position, 0} : all.front();
}

// ---- routing ------------------------------------------------------------------------------------

PointerEventData& EventSystem::PointerData(int id) {
    // An entry lives across frames and holds the press, drag and hover state of its pointer.
    // try_emplace leaves an existing one as it is, so the id and button are set just once.
    auto [it, made] = pointers_.try_emplace(id);
    if (made) {
        it->second.pointerId = id;
        // The left button and touches keep the button value the data starts with.
        if (id == kMouseRightId) it->second.button = PointerEventData::InputButton::Right;
        if (id == kMouseMiddleId) it->second.button = PointerEventData::InputButton::Middle;
    }
    return it->second;
}

void EventSystem::Process() {
    // Handlers called below may destroy this system. The reference turns empty then, which tells
    // the code after the routing not to read pointers_ any more.
    const Ref<EventSystem> alive(this);
    // Touches drive the UI while there are any; the mouse only when one is really present.
    if (Input::touchCount() > 0)
        ProcessTouches();
    else if (Input::mousePresent())
        ProcessMouse();
    if (!alive) return;
    // Hovers over objects that went away or were switched off end.
    for (auto& [id, data] : pointers_)
        if (data.pointerEnter && !data.pointerEnter->activeInHierarchy())
            HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessMouse() {
    const Vector2 position(Input::mousePosition());
    static constexpr int kIds[] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    // One hit test serves the three buttons.
    const RaycastResult hit = RaycastTop(position);
    for (int button = 0; button < 3; ++button) {
        PointerEventData& data = PointerData(kIds[button]);
        // The delta needs the old position, so it comes before the assignment below. A move from
        // (10,10) to (14,10) gives (4,0).
        data.delta = position - data.position;
        data.position = position;
        data.pointerCurrentRaycast = hit;
        // Handlers may mark the event as used; each button starts every frame with a fresh mark.
        data.used = false;
        // The hover moves first, so a press lands on an object that already knows the pointer.
        if (button == 0) ProcessMove(data);
        // Down and up can both be true in one frame. ProcessPress handles the press first and the
        // release second, so a very quick click still completes.
        ProcessPress(data, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), false);
        ProcessDrag(data);
    }
}

// Runs each finger through hover, press and drag in turn. A finger's entry is created when first
// seen and erased when it lifts, so a reused finger id starts from clean state.
void EventSystem::ProcessTouches() {
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool canceled = touch.phase == TouchPhase::Canceled;
        const bool released = touch.phase == TouchPhase::Ended || canceled;
        PointerEventData& data = PointerData(touch.fingerId);
        // A new finger has no earlier position, and subtracting the default one would look like a
        // jump across the screen.
        data.delta = pressed ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        data.pointerCurrentRaycast = RaycastTop(touch.position);
        data.used = false;
        // The hover enters before the press is sent, as with the mouse. Later phases get theirs
        // from ProcessMove.
        if (pressed && data.pointerCurrentRaycast.gameObject.get() != data.pointerEnter.get())
            HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
        ProcessPress(data, pressed, released, canceled);
        // The press step has already closed the click and the drag here. A lifted finger hovers
        // over nothing, so the exits go out next, and the entry is erased last because the
        // handlers receive its data. The reference is dead after the erase, hence the continue.
        if (released) {
            HandlePointerExitAndEnter(data, nullptr);
            pointers_.erase(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
    // Fingers that vanished without an end (input reset) leave no hover behind.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        // Touch ids are zero or above. Negative ids belong to the mouse buttons, whose entries
        // survive this sweep.
        const bool live = id >= 0 && std::any_of(touches.begin(), touches.end(),
                                                 [id](const Touch& t) { return t.fingerId == id; });
        if (id >= 0 && !live) {
            HandlePointerExitAndEnter(it->second, nullptr);
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Handles both edges of a press. The press part records who gets the later up, click and drag
// events; the release part sends them and clears the record. With both flags false it does
// nothing.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero;
        data.dragging = false;
        // Set before the handlers run, so one that clears it lets just this press start its drag
        // without the threshold.
        data.useDragThreshold = true;
        // ProcessDrag measures the threshold from this fixed point, so slow movement adds up over
        // several frames.
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // A press elsewhere than on the selected object deselects it.
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.get())
            SetSelectedGameObject(nullptr);
        GameObject* pressedObject =
            ExecuteEvents::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not presses still has to be remembered, or the release
        // would find no press to match.
        if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        const float now = Time::unscaledTime();
        if (pressedObject && pressedObject == data.pointerPress.get() &&
            now - data.clickTime < kMultiClickSeconds)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        // pointerPress is the object that answers the press, while rawPointerPress is the one
        // actually hit. For a label inside a button that handles the press, the first is the
        // button and the second the label.
        data.pointerPress = pressedObject;
        data.rawPointerPress = over;
        // The drag target is chosen at the press and kept, so the drag goes on with the same
        // object after the pointer has left it.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    }
    if (released) {
        // The up event goes to the pressed object even when the pointer is now over something
        // else.
        if (GameObject* press = data.pointerPress.get())
            ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        // The click handler is looked up from the object under the pointer now. Pressing a button
        // and releasing over its label both lead to the button, so that is a click; releasing
        // elsewhere finds another handler or none.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // pointerPress is tested again because OnPointerUp may have destroyed the object. A
        // canceled touch gets its up event but no click.
        if (!canceled && data.eligibleForClick && data.pointerPress &&
            data.pointerPress.get() == clickHandler)
            ExecuteEvents::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // The end of the drag comes after the up and the click, and only if OnBeginDrag was sent,
        // since dragging is set right after it.
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        // What the pointer ended over may have been passed by while the press held it.
        if (data.pointerId < 0 && over != data.pointerEnter.get()) {
            // Going through null first sends exits to the whole hovered chain, shared parents
            // included, before the chain under the pointer is entered.
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, over);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold_);
        // Squares are compared, which needs no square root. With a threshold of 10, a move of
        // (6,8) gives 100 >= 100 and starts the drag.
        const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !far) return;
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IBeginDragHandler::OnBeginDrag);
        // The method carries on after this, so the frame that begins a drag also sends its first
        // OnDrag.
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag that leaves a press on another object cancels that press (no click).
    if (data.pointerPress && data.pointerPress.get() != data.pointerDrag.get()) {
        // The up event is sent early, and clearing pointerPress keeps the release from sending it
        // again. When press and drag share one object, the press stays and a release over it can
        // still click.
        ExecuteEvents::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Tested again because the handlers above may have destroyed the target.
    if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

// `hovered` runs from the outermost object to the innermost: enter goes outside in, exit inside out.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    // Also covers a hovered object that was destroyed: its reference is empty, so the parents
    // still listed get their exits and the new chain is entered from its root.
    if (!newEnter || !data.pointerEnter) {
        // A copy, because an exit handler may lead back here and change the list during the loop.
        const auto hovered = data.hovered;
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (*it) ExecuteEvents::Execute(it->get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;
    // Null when nothing was hovered or the trees differ; the walks below then run up to the root.
    GameObject* common = CommonRoot(data.pointerEnter.get(), newEnter);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
            GameObject* go = t->gameObject();
            ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
            // Entries whose object is gone are dropped at the same time.
            std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return h.get() == go || !h; });
        }
    }
    // Set before the enter events, so their handlers already see the new object in the data.
    data.pointerEnter = newEnter;
    // Parents can be walked only from the inside out, so the chain is collected first and then
    // sent in reverse.
    std::vector<GameObject*> entering;
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        entering.push_back(t->gameObject());
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        ExecuteEvents::Execute(*it, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(*it);
    }
}

void EventSystem::ClearPointers() {
    for (auto& [id, data] : pointers_) HandlePointerExitAndEnter(data, nullptr);
    pointers_.clear();
    // Deselecting here leaves selected_ empty, so enabling the system again can pick
    // firstSelected_.
    if (selected_) SetSelectedGameObject(nullptr);
}

}  // namespace engine
