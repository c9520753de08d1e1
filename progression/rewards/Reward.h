// Rewards: authored definitions of what the player can be given (here: amounts of a currency),
// their registry and reference, and the reward quantity {reward, amount} that quests, missions
// and the reward popup pay and show. Definitions are shared assets; quantities are plain values.
// Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/util/RecordJson.h"
#include "progression/economy/Currency.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace Vanto::Rewards {

class BaseReward : public Vanto::Core::BaseScriptableType {
public:
    using Action = std::function<void()>;

    // Pays the amount (nothing in the base), then runs the action when there is one.
    virtual void Give(double amount, Action onDone);
    // The title with "(s)" made plural above 1 and removed otherwise.
    virtual std::string GetTitle(double amount) const;
    // The format with "{a}" replaced by the amount in grouped whole-number form.
    virtual std::string GetAmountText(double amount) const;

    std::string title = "Reward(s)";
    engine::Ref<engine::Sprite> icon;
    std::string amountDisplayFormat = "{a}";
    engine::Ref<engine::Texture2D> uiParticleTexture;
};

class CurrencyReward : public BaseReward {
public:
    // Adds the amount to the local player's stack of the currency, then runs the action.
    void Give(double amount, Action onDone) override;
    // The currency's formatted amount.
    std::string GetAmountText(double amount) const override;

    CurrencyReference currency;
};

class RewardDatabase : public Vanto::Core::DefinitionRegistry<BaseReward> {};

class RewardReference : public Vanto::Core::BaseScriptableTypeReference<BaseReward> {
public:
    RewardReference() = default;
    explicit RewardReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

struct RewardQuantity {
    RewardQuantity() = default;
    explicit RewardQuantity(RewardReference type) : rewardType(std::move(type)) {}
    RewardQuantity(RewardReference type, double startAmount)
        : rewardType(std::move(type)), amount(startAmount) {}
    virtual ~RewardQuantity() = default;

    BaseReward* GetDefinition() const;
    std::string GetTitle() const;
    std::string GetAmountText() const;
    // The definition pays the amount and then runs the action; a quantity whose reward is not
    // registered pays nothing (logged) and still runs it.
    virtual void Give(BaseReward::Action onDone) const;

    RewardReference rewardType;
    double amount = 0;
};

FOUNDATION_RECORD_JSON(RewardQuantity)

// Every "(s)" becomes "s" when the number is above 1 and is removed otherwise.
std::string ApplyPluralMarker(std::string_view text, double number);

}  // namespace Vanto::Rewards

VANTO_REFERENCE_HASH(Vanto::Rewards::RewardReference);
