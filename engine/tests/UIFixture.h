// Shared pieces of the UI tests: an engine fixture with an 800 x 600 screen and a clean input
// state, builders for canvases and elements placed in screen pixels, and a behaviour that logs
// every pointer event it gets.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace engine::testing {

// Entries have the form "name.event" and stay in the order of arrival, so a test can compare a
// whole sequence with one string such as "A.down A.up A.click".
struct EventLog {
    std::vector<std::string> entries;
    std::string Join() const {
        std::string out;
        for (const std::string& e : entries) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    // Without the enter and exit entries.
    std::string Presses() const {
        // The filter looks for the text anywhere in the entry, so a probe's own name must not
        // contain ".enter" or ".exit".
        std::string out;
        for (const std::string& e : entries)
            if (e.find(".enter") == std::string::npos && e.find(".exit") == std::string::npos)
                out += (out.empty() ? "" : " ") + e;
        return out;
    }
    void Clear() { entries.clear(); }
};

// Handles all eight pointer events, so it can be the target of hovering, presses, clicks and drags
// alike. It does not own the log, which must outlive it; with a null log the probe still keeps the
// last event.
class PointerProbe : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    EventLog* log = nullptr;
    PointerEventData last;
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        // The event is copied, so a test can inspect its values after the handler has returned.
        last = e;
        if (log) log->entries.push_back(name() + "." + what);
    }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        // The engine is set up first, then the screen. The safe area is set to the full 800 x 600
        // so that layouts based on it have no margins.
        EngineFixture::SetUp();
        Screen::SetResolution(800, 600);
        Screen::set_safeArea(Rect(0, 0, 800, 600));
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->set_sortingOrder(sortingOrder);
        return canvas;
    }
    static EventSystem* MakeEventSystem() {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A child of `parent` covering `area`, in pixels from the parent's bottom-left corner.
    static RectTransform* Place(GameObject* go, Component* parent, Rect area) {
        // Adding a RectTransform replaces a plain transform, so it is done only when the object
        // does not have one yet, and rt is used from then on.
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        if (!rt) rt = go->AddComponent<RectTransform>();
        rt->SetParent(parent->transform(), false);
        // With both anchors on the parent's corner the element does not stretch, so sizeDelta is
        // its size. With the pivot at zero, anchoredPosition is its lower-left corner. Rect(10,
        // 20, 100, 50) thus covers x from 10 to 110 and y from 20 to 70.
        rt->set_anchorMin(Vector2::zero);
        rt->set_anchorMax(Vector2::zero);
        rt->set_pivot(Vector2::zero);
        rt->set_sizeDelta(area.size());
        rt->set_anchoredPosition(area.position());
        return rt;
    }
    template <class T>
    static T* Make(const std::string& name, Component* parent, Rect area) {
        auto* go = GameObject::Create(name);
        // The component is added before Place runs, so a RectTransform that came with it is
        // reused.
        T* t = go->AddComponent<T>();
        Place(go, parent, area);
        return t;
    }
    // A button with its image as the target graphic.
    static Button* MakeButton(const std::string& name, Component* parent, Rect area, int* clicks = nullptr) {
        auto* image = Make<Image>(name, parent, area);
        auto* button = image->gameObject()->AddComponent<Button>();
        // The lambda keeps the pointer itself, so the counter must live as long as the button can
        // be clicked. Without a counter no listener is added.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // An image that logs its pointer events.
    static PointerProbe* MakeProbe(const std::string& name, Component* parent, Rect area, EventLog& log) {
        auto* image = Make<Image>(name, parent, area);
        auto* probe = image->gameObject()->AddComponent<PointerProbe>();
        probe->log = &log;
        return probe;
    }

    // The element's rectangle in its parent's space, from the parent's bottom-left corner.
    static Rect RectInParent(const RectTransform* rt) {
        // The parent must have a RectTransform, because its rect is needed for the conversion.
        const auto* parent = dynamic_cast<const RectTransform*>(rt->parent());
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corners 0 and 2 are the lower-left and upper-right ones. Two opposite corners describe
        // the rectangle only while the element is not turned relative to its parent.
        const Vector3 min = parent->InverseTransformPoint(corners[0]);
        const Vector3 max = parent->InverseTransformPoint(corners[2]);
        const Rect pr = parent->rect();
        // Local points are measured from the parent's pivot, so its rect's minimum is subtracted.
        // With an 800 wide parent pivoted at the centre, xMin is -400 and a corner at -390 becomes
        // 10.
        return Rect::MinMaxRect(min.x - pr.xMin(), min.y - pr.yMin(), max.x - pr.xMin(), max.y - pr.yMin());
    }

    // Press and release are both injected before the single Step, so the UI has to recognise a
    // click whose two halves arrive in the same frame.
    static void Click(Vector2 at) {
        InputInjector::PointerDown(at);
        InputInjector::PointerUp(at);
        Step();
    }
};

}  // namespace engine::testing
