#include "creatures/encyclopedia/EncyclopediaScreen.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(EncyclopediaScreen, "EncyclopediaScreen", UIPanel) {
    RegisterUIPanelFields<EncyclopediaScreen>(type);
}

void EncyclopediaScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void EncyclopediaScreen::Show() {
    UIPanel::Show();
    onScreenOpen.Raise();
}
