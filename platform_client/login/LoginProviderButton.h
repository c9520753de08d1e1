// LoginProviderButton: one sign-in button of the login screen, dressed from one provider of the
// platform's sign-in configuration: the button's colours from the provider's colour text, its
// icon downloaded from the provider's icon address, its label the provider's name. A press starts
// the provider sign-in (LoginAuth) on the route the login screen chose. Without a configuration
// the same component serves as the plain e-mail and wallet buttons. A scene component; main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/login/AuthObject.h"

namespace KorrinSDK {

class LoginProviderButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RawImage> logo;
    engine::Ref<engine::Text> displayText;  // may be absent
    std::optional<AuthObject> currentConfig;
    LoginRoute route = LoginRoute::SIGNUP;
    engine::Event<> onClicked;  // a configured button was pressed

    void Setup(const AuthObject& config);
    void OnClick();
    engine::Color ParseColor(const std::string& text) const;
    static engine::Color Darken(engine::Color color, float percent);
    void SetIcon(const RemoteImageCache::Image& image);

    // "login" for SIGNUP and LOGIN, "link" for LINK.
    static std::string RouteText(LoginRoute route);
};

}  // namespace KorrinSDK
