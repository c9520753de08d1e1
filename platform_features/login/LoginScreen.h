// LoginScreen: the platform login panel. This form is the panel with its static instance (set
// when it wakes) and its show on the first step; the sign-in steps join here with the platform
// features. A scene component; main thread.
#pragma once

#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class LoginScreen : public UIPanel {
public:
    void Awake() override;
    using UIPanel::Show;
    // Shows the panel on its first step, animated unless instant.
    void Show(bool instant);

    static inline engine::Ref<LoginScreen> instance;
};
