/*
 * Connects the link button and its panel to two static events: a press goes to WalletLogin or to
 * the platform sign-in, and the panel is then switched by onWalletLinked and by the cached wallet
 * record. Both subscriptions capture `this`, so OnDestroy has to remove them.
 */
#include "platform_client/login/WalletLinkButton.h"

#include "engine/core/TypeRegistry.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/PlatformApiClient.h"

namespace KorrinSDK {

void WalletLinkButton::Awake() {
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { OnClick(); });
    }
    PlatformApiClient::onCachedResponse.Subscribe(this, [this](const std::any& record) { OnResponseCached(record); });
    WalletLogin::onWalletLinked.Subscribe(this, [this] { HidePanel(); });
}

void WalletLinkButton::OnDestroy() {
    PlatformApiClient::onCachedResponse.UnsubscribeAll(this);
    WalletLogin::onWalletLinked.UnsubscribeAll(this);
}

void WalletLinkButton::OnClick() {
    if (PlatformAuthManager::isLoggedIn) {
        WalletLogin::LoginViaDeeplink(false);
    } else {
        // This press only starts the sign-in; linking needs another press once the player is
        // signed in.
        PlatformAuthManager::LoginUser();
    }
}

void WalletLinkButton::HidePanel() {
    if (panel) panel->SetActive(false);
}

void WalletLinkButton::OnResponseCached(const std::any& record) {
    // Called for cached records of other types too. The pointer form of any_cast yields null for
    // those instead of throwing.
    if (!panel || !std::any_cast<IMXData>(&record)) return;
    panel->SetActive(WalletLogin::GetWalletAddress().empty());
}

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::WalletLinkButton, "KorrinSDK.WalletLinkButton", engine::MonoBehaviour) {
    type.Field("button", &KorrinSDK::WalletLinkButton::button).Field("panel", &KorrinSDK::WalletLinkButton::panel);
}
