#include "world/hud/UIHUDScreen.h"

#include "engine/core/TypeRegistry.h"

void UIHUDScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UIHUDScreen::ShowEncyclopediaOnboarding() { ++encyclopediaOnboardingShown; }

void EmptyEggPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

ENGINE_REGISTER(UIHUDScreen, "UIHUDScreen", UIPanel) { RegisterUIPanelFields<UIHUDScreen>(type); }
ENGINE_REGISTER(EmptyEggPopup, "EmptyEggPopup", UIPanel) { RegisterUIPanelFields<EmptyEggPopup>(type); }
