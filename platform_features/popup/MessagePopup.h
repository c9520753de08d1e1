// MessagePopup: the platform's message popup. This form keeps the scene instance and Hide; the
// preset messages build on it. A scene object; main thread.
#pragma once

#include "engine/core/Component.h"

class MessagePopup : public engine::MonoBehaviour {
public:
    static MessagePopup* instance();
    void Hide(bool instant);

protected:
    void Awake() override;
    void OnDestroy() override;
};
