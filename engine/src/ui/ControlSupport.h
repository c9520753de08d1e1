// Small helpers the controls share: which button a pointer event is, and the camera a control's
// canvas takes events through.
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

namespace engine::detail {

inline bool LeftButton(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}

inline const Camera* EventCameraOf(const Component* c) {
    const Canvas* canvas = c->GetComponentInParent<Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace engine::detail
