/*
 * Pays rewards and produces their display texts. A quantity resolves its reference to a shared
 * definition and hands it the amount; the definition's override does the paying. The completion
 * action is passed along and run even when nothing could be paid, so callers waiting on it are not
 * left hanging.
 */
#include "progression/rewards/Reward.h"

#include "engine/diag/Debug.h"
#include "engine/text/StringUtil.h"
#include "engine/text/TextFormat.h"

using namespace Vanto::Rewards;

ENGINE_REGISTER(BaseReward, "Vanto.Rewards.BaseReward", Vanto::Core::BaseScriptableType) {
    type.Field("title", &BaseReward::title).Field("amountDisplayFormat", &BaseReward::amountDisplayFormat);
}
ENGINE_REGISTER(CurrencyReward, "Vanto.Rewards.CurrencyReward", BaseReward) {
    type.Field("currency", &CurrencyReward::currency);
}
ENGINE_REGISTER(RewardDatabase, "Vanto.Rewards.RewardDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<RewardDatabase>(type);
}
ENGINE_REGISTER(RewardReference, "Vanto.Rewards.RewardReference") {
    // The template arguments are spelled out because type is inherited: a pointer to it would
    // otherwise deduce the base class.
    type.Field<RewardReference, std::string>("type", &RewardReference::type);
}
ENGINE_REGISTER(RewardQuantity, "Vanto.Rewards.RewardQuantity") {
    type.Field("rewardType", &RewardQuantity::rewardType).Field("amount", &RewardQuantity::amount);
}

namespace Vanto::Rewards {

std::string ApplyPluralMarker(std::string_view text, double number) {
    // "Reward(s)" gives "Rewards" for 2 or 1.5, and "Reward" for 1 or 0.
    return engine::StringUtil::Replace(text, "(s)", number > 1 ? "s" : "");
}

void BaseReward::Give(double, Action onDone) {
    if (onDone) onDone();
}

std::string BaseReward::GetTitle(double amount) const {
    return ApplyPluralMarker(title, amount);
}

std::string BaseReward::GetAmountText(double amount) const {
    return engine::StringUtil::Replace(amountDisplayFormat, "{a}", engine::Format(amount, "n0"));
}

void CurrencyReward::Give(double amount, Action onDone) {
    if (auto stack = currency.GetPlayerStack())
        stack->Add(amount, false, false);
    else
        engine::Debug::LogError("Reward '" + type + "' pays in '" + currency.type +
                                "', which the player's wallet does not hold; nothing was paid");
    // Runs after a failed payment too, so the action means the attempt is over, not that the
    // player was paid.
    if (onDone) onDone();
}

std::string CurrencyReward::GetAmountText(double amount) const {
    // The currency decides the format here, so amountDisplayFormat has no effect on this kind of
    // reward.
    return currency.FormatAmount(amount);
}

BaseReward* RewardQuantity::GetDefinition() const {
    // Resolving works on a copy, which keeps this const method from changing rewardType.
    RewardReference lookup = rewardType;
    return lookup.Resolve();
}

std::string RewardQuantity::GetTitle() const {
    const BaseReward* reward = GetDefinition();
    return reward ? reward->GetTitle(amount) : std::string();
}

std::string RewardQuantity::GetAmountText() const {
    const BaseReward* reward = GetDefinition();
    return reward ? reward->GetAmountText(amount) : std::string();
}

void RewardQuantity::Give(BaseReward::Action onDone) const {
    if (BaseReward* reward = GetDefinition()) {
        reward->Give(amount, std::move(onDone));
        // The action has been moved into the definition's call, so the fallback below must not be
        // reached.
        return;
    }
    engine::Debug::LogError("Reward quantity names the reward '" + rewardType.type +
                            "', which is not registered; nothing was paid");
    if (onDone) onDone();
}

}  // namespace Vanto::Rewards
