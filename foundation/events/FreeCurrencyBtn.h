// FreeCurrencyBtn: a shop button that grants a fixed amount of one currency once, for free. Its
// claimed flag is the plain stored integer "<purchaseTitle>.FREE_IAP.CLAIMED" (1 = claimed).
// A scene component; main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/economy/Currency.h"

class FreeCurrencyBtn : public engine::MonoBehaviour {
public:
    void Start() override;
    bool IsClaimed() const;
    void SetClaimed(bool claimed) const;
    // Claims first, then plays the reward sound and pays the local player.
    void OnClickPurchase();

    std::string ClaimedKey() const { return purchaseTitle + ".FREE_IAP.CLAIMED"; }

    std::string purchaseTitle;
    CurrencyReference rewardPurchase;
    double amount = 0;
    engine::Ref<engine::GameObject> purchasedOverlay;
    engine::Ref<engine::Text> title;
};
