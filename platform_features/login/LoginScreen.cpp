/*
 * Keeps the last login panel to wake as the static instance and re-enables its buttons whenever
 * Show(bool) runs.
 */
#include "platform_features/login/LoginScreen.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(LoginScreen, "LoginScreen", UIPanel) {
    RegisterUIPanelFields<LoginScreen>(type);
}

void LoginScreen::Awake() {
    instance = this;
    UIPanel::Awake();
}

void LoginScreen::Show(bool instant) {
    SetButtonsInteractable(true);
    if (instant && panel) {
        panel->SetActive(true);
        return;
    }
    UIPanel::Show();
}
