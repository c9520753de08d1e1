// Levelled purchasables: the rules of buying level by level (costs from a growth curve or a
// preset price list, an optional last level, rewarded videos from a level on), shared by the
// authored definition form (BasePurchasebleScriptable, one per kind, kept for the process) and
// the scene component form (PurchasableComponent). Each saves only its level, as {"level": n},
// through whichever owner persists it; loading never notifies. Main thread.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/definitions/BaseScriptableType.h"
#include "progression/balance/GrowthFunction.h"
#include "progression/economy/Currency.h"
#include "progression/purchasables/IPurchasable.h"

namespace Vanto::Core {

enum class CostMode { CALCULATED = 0, PRESET_VALUES = 1 };

// The shared rules over a definition or a behaviour base.
template <class Base>
class PurchasableRules : public Base, public IPurchasable {
public:
    engine::Json SaveToJson() override { return engine::Json{{"level", level()}}; }
    // The saved level as stored: no clamping, no notification.
    void LoadFromJson(const engine::Json& node) override {
        if (node.is_object() && node.contains("level") && node["level"].is_number())
            set_level(node["level"].template get<int>());
    }
    engine::Json ToJson() { return SaveToJson(); }

    engine::SubscriptionId AddLevelChangedListener(Listener listener) override {
        return onLevelChanged.Subscribe(std::move(listener));
    }
    void RemoveLevelChangedListener(engine::SubscriptionId listener) override {
        onLevelChanged.Unsubscribe(listener);
    }
    int Level() const override { return level(); }
    void NotifyLevelChanged() override { onLevelChanged.Raise(); }
    // The price list's length in preset mode, else setMaxLevel.
    int MaxLevel() const override {
        return costMode != CostMode::CALCULATED ? static_cast<int>(presetCosts.size()) : setMaxLevel;
    }
    // Buys one level with the local player's stack of the currency, when affordable and allowed.
    virtual void Purchase() {
        const double cost = GetCost();
        auto stack = currency.GetPlayerStack();
        if (!stack || !stack->Has(cost) || !CanLevelUp()) return;
        AddLevels(1);
        stack->Add(-cost, false, false);
    }
    virtual bool AddLevels(int count) {
        if (!CanLevelUp()) return false;
        int next = Level() + count;
        if (MaxLevel() > 0 && next > MaxLevel()) next = MaxLevel();
        set_level(next);
        NotifyLevelChanged();
        return true;
    }
    // The price of the given level (the current one without); a level past the price list, or
    // a curve without a function, costs 0.
    virtual double GetCost(std::optional<int> atLevel = std::nullopt) const {
        const int i = atLevel.value_or(Level());
        // By the cost mode alone: upgrades widen IsPreset to their affect lists.
        if (costMode != CostMode::CALCULATED)
            return i >= 0 && i < static_cast<int>(presetCosts.size()) ? presetCosts[i] : 0.0;
        return costFunction.Evaluate(i + costLevelOffset);
    }
    virtual void ResetLevel() {
        set_level(0);
        NotifyLevelChanged();
    }
    virtual void SetLevel(int value, bool notify) {
        const int last = MaxLevel();
        set_level(last < 0 ? std::max(value, 0) : std::clamp(value, 0, last));
        if (notify) NotifyLevelChanged();
    }
    CurrencyReference Currency() const override { return currency; }
    double Cost() const override { return GetCost(); }
    virtual bool CanAfford() const {
        auto stack = currency.GetPlayerStack();
        return stack && stack->Has(Cost());
    }
    bool CanLevelUp() const override { return MaxLevel() <= 0 || Level() < MaxLevel(); }
    bool CanWatchRewarded() const override { return Level() >= rvMinLevel; }
    bool IsPurchased() const override { return Level() > 0; }
    std::string Id() const override { return this->type; }
    void LevelUp() override { AddLevels(1); }

    engine::Event<> onLevelChanged;
    int rvMinLevel = 1;
    CurrencyReference currency;
    CostMode costMode = CostMode::CALCULATED;
    int costLevelOffset = 0;
    GrowthFunctionReference costFunction;
    std::vector<double> presetCosts;
    int setMaxLevel = -1;

protected:
    bool HasCurrency() const { return !currency.type.empty() && currency.type != "NONE"; }
    virtual bool IsPreset() const { return costMode != CostMode::CALCULATED; }
    virtual int level() const = 0;
    virtual void set_level(int value) = 0;
};

class BasePurchasebleScriptable : public PurchasableRules<BaseScriptableType> {
public:
    int _level = 0;

protected:
    int level() const override { return _level; }
    void set_level(int value) override { _level = value; }
};

class PurchasableItemScriptable : public BasePurchasebleScriptable {
public:
    // A definition made at run time, priced by the curve, kept by the asset store.
    static PurchasableItemScriptable* Create(const CurrencyReference& currency,
                                             const GrowthFunctionReference& costFunction, int maxLevel);
};

class PurchasableComponent : public PurchasableRules<BaseBehaviourType> {
public:
    int levelValue = 0;  // saved as "level"

protected:
    int level() const override { return levelValue; }
    void set_level(int value) override { levelValue = value; }
};

class PurchasableItemComponent : public PurchasableComponent {};

}  // namespace Vanto::Core
