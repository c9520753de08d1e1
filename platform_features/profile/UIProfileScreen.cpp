#include "platform_features/profile/UIProfileScreen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"

ENGINE_REGISTER(UIProfileScreen, "Korrin.UIProfileScreen", UIPanel) {
    RegisterUIPanelFields<UIProfileScreen>(type);
}

void UIProfileScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UIProfileScreen::StartProfileOnboarding() {
    if (engine::PlayerPrefs::GetInt(kOnboardingKey, 0) == 1) return;
    engine::PlayerPrefs::SetInt(kOnboardingKey, 1);
    Show();
}
