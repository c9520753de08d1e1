// UIRewardDisplay: shows a reward quantity on screen: the reward's icon, its amount text and its
// title, each in an optional widget. A scene component of a screen; main thread.
#pragma once

#include "engine/ui/UI.h"
#include "progression/rewards/Reward.h"

namespace Vanto::Rewards {

class UIRewardDisplay : public engine::MonoBehaviour {
public:
    // A missing quantity, or one whose reward is not registered, is logged and changes nothing.
    virtual void Refresh(const RewardQuantity* quantity);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Text> title;
};

}  // namespace Vanto::Rewards
