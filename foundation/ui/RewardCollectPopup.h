// RewardCollectPopup: the popup that shows one reward with a collect button; collecting switches
// the buttons off, hides the popup and gives the reward, then runs the caller's callback once the
// reward reports it was given. Screens reach it through the static instance (the last popup that
// woke). A screen component; main thread only.
#pragma once

#include <functional>

#include "foundation/ui/UIPanel.h"
#include "progression/rewards/Reward.h"
#include "progression/rewards/UIRewardDisplay.h"

class RewardCollectPopup : public UIPanel {
public:
    RewardCollectPopup();

    void Awake() override;
    using UIPanel::Show;
    virtual void Show(const Vanto::Rewards::RewardQuantity& shownReward, Callback onCollectCallback);
    // Bound to the collect button.
    virtual void OnClickCollect();

    static inline engine::Ref<RewardCollectPopup> instance;

    engine::Ref<Vanto::Rewards::UIRewardDisplay> rewardDisplay;
    Vanto::Rewards::RewardQuantity reward;
    Callback onCollect;
};
