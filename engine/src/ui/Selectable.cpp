// Selectable: pointer states, interactability and the colour tint of the target graphic.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "ui/ControlSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

using detail::EventCameraOf;
using detail::LeftButton;

const ColorBlock ColorBlock::defaultColorBlock{};

// Writes the same seven keys that from_json reads, so a written block reads back whole.
void to_json(Json& j, const ColorBlock& c) {
    j = Json{{"normalColor", c.normalColor},     {"highlightedColor", c.highlightedColor},
             {"pressedColor", c.pressedColor},   {"selectedColor", c.selectedColor},
             {"disabledColor", c.disabledColor}, {"colorMultiplier", c.colorMultiplier},
             {"fadeDuration", c.fadeDuration}};
}

// Keys are optional. One that is absent keeps the value already in c, so a partial object such as
// {"fadeDuration": 0.2} changes just that setting.
void from_json(const Json& j, ColorBlock& c) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    // Reading goes into a copy that is assigned back at the end, so a field of the wrong type
    // throws before c has changed.
    ColorBlock v = c;
    auto read = [&j](const char* key, auto& field) {
        if (j.contains(key)) j.at(key).get_to(field);
    };
    read("normalColor", v.normalColor);
    read("highlightedColor", v.highlightedColor);
    read("pressedColor", v.pressedColor);
    read("selectedColor", v.selectedColor);
    read("disabledColor", v.disabledColor);
    read("colorMultiplier", v.colorMultiplier);
    read("fadeDuration", v.fadeDuration);
    c = v;
}

// Also the first step of Toggle's own enable handling. A graphic assigned earlier is kept; the
// component's own object is searched only when there is none.
void Selectable::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
        ui::Selectables().Add(this);
    } else {
        ui::Selectables().Remove(this);
        // No exit, release or deselect event is counted on after disabling, so the flags are
        // cleared here; otherwise the control could come back looking pressed.
        pointerInside_ = pointerDown_ = hasSelection_ = false;
    }
    RefreshState();
}

// The registry is given a raw this pointer, so it has to be dropped before the object goes away.
void Selectable::OnBeforeDestroy() {
    ui::Selectables().Remove(this);
}

void Selectable::set_interactable(bool value) {
    interactable_ = value;
    if (!value) {
        // A control that can no longer be used must not stay the event system's selected object.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshState();
}

// The control's own flag and the canvas groups must both allow it, so this can be false while
// interactable_ is true.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    RefreshState();
}

void Selectable::set_colors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshState();
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    RefreshState();
}

// The order of the tests is the priority. A selected control that is held with the pointer over it
// reports Pressed, and after release Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Call this after a change to any input of currentSelectionState. It recomputes the state from the
// flags and starts a fade towards that colour.
void Selectable::RefreshState() {
    if (transition_ != Transition::ColorTint || !targetGraphic_) return;
    Color c = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    targetGraphic_->CrossFadeColor(c * colors_.colorMultiplier, colors_.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!LeftButton(eventData)) return;
    if (IsInteractable())
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // Recorded even when the control is not interactable; the Disabled test comes first, so the
    // press does not show.
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Buttons other than the left are ignored on both press and release, so letting go of the
    // right one does not end a left press.
    if (!LeftButton(eventData)) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    RefreshState();
}

}  // namespace engine
