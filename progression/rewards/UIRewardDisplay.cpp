/*
 * Copies one reward quantity into whichever of the three widgets are assigned, with the definition
 * supplying the icon and the quantity supplying both texts.
 */
#include "progression/rewards/UIRewardDisplay.h"

#include "engine/diag/Debug.h"

using Vanto::Rewards::UIRewardDisplay;

ENGINE_REGISTER(UIRewardDisplay, "Vanto.Rewards.UIRewardDisplay", engine::MonoBehaviour) {
    type.Field("icon", &UIRewardDisplay::icon)
        .Field("amount", &UIRewardDisplay::amount)
        .Field("title", &UIRewardDisplay::title);
}

namespace Vanto::Rewards {

void UIRewardDisplay::Refresh(const RewardQuantity* quantity) {
    const BaseReward* reward = quantity ? quantity->GetDefinition() : nullptr;
    // Covers both a null quantity and an unresolved reward, and returns before any widget is
    // touched, so the previous contents stay on screen.
    if (!reward) {
        engine::Debug::LogError("UIRewardDisplay.Refresh() Called with a NULL RewardQuantity", this);
        return;
    }
    if (icon) icon->set_sprite(reward->icon.get());
    if (amount) amount->set_text(quantity->GetAmountText());
    if (title) title->set_text(quantity->GetTitle());
}

}  // namespace Vanto::Rewards
