// Button: clicks.
#include "engine/ui/Button.h"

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

// Invokes onClick for a left-button click while the control is active and interactable; other
// clicks return early, without reaching the listeners or changing any state.
void Button::OnPointerClick(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
