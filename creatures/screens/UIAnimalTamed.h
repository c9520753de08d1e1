// CaptureNotification: the notice shown on the island after a duel was won. This form is the panel
// with its static instance (set when it wakes); the pending flag and the bonus join here with the
// creatures. A screen component; main thread.
#pragma once

#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class CaptureNotification : public UIPanel {
public:
    void Awake() override;

    static inline engine::Ref<CaptureNotification> Instance;
};
