#include "progression/achievements/UIAchievementScreen.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(UIAchievementScreen, "UIAchievementScreen", UIPanel) {
    RegisterUIPanelFields<UIAchievementScreen>(type);
}

void UIAchievementScreen::Awake() {
    instance = this;
    UIPanel::Awake();
}

void UIAchievementScreen::Show() {
    UIPanel::Show();
    onOpenScreen.Raise();
}
