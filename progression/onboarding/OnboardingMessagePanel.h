// OnboardingMessagePanel: the panel that shows the running onboarding step's message, with an
// optional progress bar. A screen with a static instance set when it wakes; main thread.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class OnboardingMessagePanel : public UIPanel {
public:
    void Awake() override;

    // Shows the panel (animated) with the message; without the bar, the bar and its backing are off.
    void Show(const std::string& text, bool showProgressBar);
    // -1 means no bar: nothing changes. Otherwise the bar is on and filled to the fraction.
    void SetProgress(float fraction);
    std::string GetMessage() const;
    void SetMessage(const std::string& text);

    static inline engine::Ref<OnboardingMessagePanel> instance;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Image> progressBarBacking;
};
