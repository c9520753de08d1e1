// WalletLinkButton: the button that attaches a wallet to the signed-in platform account, or
// starts the platform sign-in first when nobody is signed in. Its panel (the offer to link) is
// hidden once a wallet was linked, and follows the stored wallet address when the platform's
// wallet record arrives. A scene component; main thread.
#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace KorrinSDK {

class WalletLinkButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;

    void OnClick();
    void HidePanel();
    void OnResponseCached(const std::any& record);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace KorrinSDK
