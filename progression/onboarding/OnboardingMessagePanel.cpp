/*
 * Puts a step's text and progress on a shared screen. Show opens the panel and sets the text, and
 * SetProgress is the one place here that turns the bar on. Callers reach the panel through the
 * static instance, which is set in Awake.
 */
#include "progression/onboarding/OnboardingMessagePanel.h"

ENGINE_REGISTER(OnboardingMessagePanel, "Glimmora.OnboardingMessagePanel", UIPanel) {
    RegisterUIPanelFields<OnboardingMessagePanel>(type);
    type.Field("message", &OnboardingMessagePanel::message)
        .Field("progressBar", &OnboardingMessagePanel::progressBar)
        .Field("progressBarBacking", &OnboardingMessagePanel::progressBarBacking);
}

void OnboardingMessagePanel::Awake() {
    instance = this;
    UIPanel::Awake();
}

void OnboardingMessagePanel::Show(const std::string& text, bool showProgressBar) {
    UIPanel::Show();
    SetMessage(text);
    // When a bar is wanted, its state is left alone until SetProgress is called.
    if (showProgressBar) return;
    if (progressBar) progressBar->set_enabled(false);
    if (progressBarBacking) progressBarBacking->set_enabled(false);
}

void OnboardingMessagePanel::SetProgress(float fraction) {
    // The exact comparison works because -1 is passed as a literal marker, not calculated. A
    // fraction of 0 still shows an empty bar.
    if (fraction == -1 || !progressBar) return;
    progressBar->set_enabled(true);
    if (progressBarBacking) progressBarBacking->set_enabled(true);
    progressBar->set_fillAmount(fraction);
}

std::string OnboardingMessagePanel::GetMessage() const {
    return message ? message->text() : std::string();
}

void OnboardingMessagePanel::SetMessage(const std::string& text) {
    if (message) message->set_text(text);
}
