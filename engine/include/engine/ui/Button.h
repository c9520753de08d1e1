// Button: a control that raises onClick when clicked. Owned by its game object; main thread only.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised by a left click while the button is active and interactable.
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
