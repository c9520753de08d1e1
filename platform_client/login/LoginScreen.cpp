#include "platform_client/login/LoginScreen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace KorrinSDK {
namespace {
engine::Ref<LoginScreen> current;
}

LoginScreen* LoginScreen::instance() {
    return current.get();
}

void LoginScreen::Show(bool /*instant*/) {
    ++timesShown;
    gameObject()->SetActive(true);
}

void LoginScreen::Awake() {
    current = engine::Ref<LoginScreen>(this);
}

void LoginScreen::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::LoginScreen, "KorrinSDK.LoginScreen", engine::MonoBehaviour) {}
