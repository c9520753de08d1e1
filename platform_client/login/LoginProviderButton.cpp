#include "platform_client/login/LoginProviderButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/settings/ContrastColorHelper.h"

namespace KorrinSDK {

void LoginProviderButton::Setup(const AuthObject& config) {
    currentConfig = config;
    currentConfig->route = route;
    if (!button) {
        engine::Debug::LogError("login provider button without a button: " + config.provider);
        return;
    }
    button->onClick.RemoveAllListeners();
    engine::Ref<LoginProviderButton> self(this);
    button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
    const engine::Color color = ParseColor(config.UIParameters.buttonCol);
    engine::ColorBlock colors = button->colors();
    colors.normalColor = color;
    colors.highlightedColor = Darken(color, 20);
    colors.pressedColor = Darken(color, 20);
    colors.selectedColor = color;
    button->set_colors(colors);
    RemoteImageCache::DownloadIconImage(config.UIParameters.providerIcon,
                                        [self](const RemoteImageCache::Image& image) {
                                            if (self) self->SetIcon(image);
                                        },
                                        true);
    if (displayText) {
        displayText->set_text(config.provider);
        displayText->set_color(ContrastColorHelper::GetContrastColor(color));
    }
}

void LoginProviderButton::OnClick() {
    if (!currentConfig) {
        engine::Debug::LogError("tried to login with no config!!");
        return;
    }
    if (button && !button->interactable()) return;  // a press already under way
    onClicked.Raise();
    if (button) button->set_interactable(false);
    PlatformAuthManager::LoginAuth(*currentConfig, RouteText(route));
}

engine::Color LoginProviderButton::ParseColor(const std::string& text) const {
    engine::Color color = engine::Color::white;
    if (engine::ColorUtility::TryParseHtmlString(text, color)) return color;
    engine::Debug::LogError("could not parse hex to color " + text + " from auth: " +
                            (currentConfig ? currentConfig->provider : std::string()));
    return engine::Color::white;
}

engine::Color LoginProviderButton::Darken(engine::Color color, float percent) {
    const float factor = 1.0f - percent / 100.0f;
    return engine::Color(color.r * factor, color.g * factor, color.b * factor, color.a);
}

void LoginProviderButton::SetIcon(const RemoteImageCache::Image& image) {
    if (logo && image && image->texture) logo->set_texture(image->texture.get());
}

std::string LoginProviderButton::RouteText(LoginRoute route) {
    switch (route) {
        case LoginRoute::SIGNUP:
        case LoginRoute::LOGIN: return "login";
        case LoginRoute::LINK: return "link";
    }
    return "";
}

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::LoginProviderButton, "KorrinSDK.LoginProviderButton", engine::MonoBehaviour) {
    type.Field("button", &KorrinSDK::LoginProviderButton::button)
        .Field("logo", &KorrinSDK::LoginProviderButton::logo)
        .Field("displayText", &KorrinSDK::LoginProviderButton::displayText);
}
