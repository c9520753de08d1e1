// UIShopScreen: the hat shop. The player steps through the hats of the hat registry one by one
// (their models are children of `hatParent`, named as the hat ids, in registry order), buys the
// shown hat with money or by watching rewarded videos, and equips a bought hat. The screen keeps
// the shown index across openings. A UIPanel screen; main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/cosmetics/Hat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/RecordJson.h"

class UIShopScreen : public UIPanel {
public:
    static constexpr const char* kRewardedVariant = "RV_UnlockShopItem";

    struct PurchaseMetaData {
        Hat::PurchaseState purchaseState = Hat::PurchaseState::PURCHASED_NON_EQUIPPED;
        engine::Color primaryColor;
    };

    // The panel shows, the visit is logged, then the screen refreshes.
    void Show() override;
    // The panel's hide, then a light haptic.
    void Hide() override;
    void HideInstant() override;

    void OnClickLeft();
    void OnClickRightArrow();
    // Equips a bought hat or buys an affordable one; other states do nothing.
    void OnClickShopAction();
    void OnClickRV();
    // The hat at `currentIndex` in the registry; none past its end or without a registry.
    Hat* GetCurrentHat() const;
    void Refresh();
    void RefreshRVButton(Hat* hat);
    // An earned video counts towards the shown hat.
    void OnRewardedResult(bool success);

    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::GameObject> rightArrow;
    engine::Ref<engine::Transform> hatParent;
    engine::Ref<engine::GameObject> noneIcon;
    std::vector<PurchaseMetaData> purchaseButtonStates;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Text> purchaseButtonTxt;
    engine::Ref<engine::Text> RVButtonText;
    engine::Ref<engine::Text> title;
    engine::Color lockedItemColor;
    engine::Color unlockedItemColor;
    engine::Ref<engine::GameObject> RVbuttonObj;
    engine::Ref<engine::GameObject> purchaseButtonObj;
    int currentIndex = 0;
    std::string currentHatId;

private:
    int ModelCount() const { return hatParent ? hatParent->childCount() : 0; }
};

FOUNDATION_RECORD_JSON(UIShopScreen::PurchaseMetaData)
