/*
 * Stores a shown reward with its callback, and pays it out when the collect message arrives; Show
 * switches back on the buttons that collecting switched off.
 */
#include "foundation/ui/RewardCollectPopup.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(RewardCollectPopup, "RewardCollectPopup", UIPanel) {
    type.Field("rewardDisplay", &RewardCollectPopup::rewardDisplay);
}

RewardCollectPopup::RewardCollectPopup() {
    RegisterMessage("OnClickCollect", [this] { OnClickCollect(); });
}

void RewardCollectPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

void RewardCollectPopup::Show(const Vanto::Rewards::RewardQuantity& shownReward, Callback onCollectCallback) {
    UIPanel::Show();
    reward = shownReward;
    onCollect = std::move(onCollectCallback);
    // The display is handed the popup's own copy, which outlives the caller's argument.
    if (rewardDisplay) rewardDisplay->Refresh(&reward);
    SetButtonsInteractable(true);
}

void RewardCollectPopup::OnClickCollect() {
    SetButtonsInteractable(false);
    Hide();
    // The callback of this collect, whatever the popup is asked to show meanwhile.
    reward.Give([collected = onCollect] {
        if (collected) collected();
    });
}
