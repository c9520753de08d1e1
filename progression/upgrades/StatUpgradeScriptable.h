// Stat upgrades: affect upgrades that write their affect values into an observable stat
// collection of their own, so whatever combines that collection sees the upgrade at once. The
// single-stat upgrade exists as an authored definition (StatUpgradeScriptable) and as a scene
// component (UpgradeComponent) with the same rules; MultiStatUpgradeScriptable raises several
// stats, each by its own curve. Every level change recomputes the collection before listeners
// hear of it. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/stats/StatCollection.h"
#include "progression/upgrades/Upgrade.h"

class IStatUpgrade {
public:
    virtual ~IStatUpgrade() = default;
    virtual Vanto::Stats::Stat* StatToModify() const = 0;
    virtual Vanto::Stats::ObservableStatCollection& Stats() = 0;
};

// The single-stat rules over either purchasable base.
template <class Base>
class StatAffectRules : public AffectRules<Base>, public IStatUpgrade {
public:
    Vanto::Stats::Stat* StatToModify() const override { return statToModify.get(); }
    Vanto::Stats::ObservableStatCollection& Stats() override { return _stats; }

    // The collection holds the stat at the current affect (nothing at an affect of 0), and
    // raises its change event once.
    virtual void RefreshStats() {
        _stats.Clear(false);
        if (Vanto::Stats::Stat* stat = statToModify.get()) _stats.Add(stat, this->GetAffect(), true, false);
        _stats.NotifyChanged();
    }
    // Listeners always see the stats of the new level.
    void NotifyLevelChanged() override {
        RefreshStats();
        AffectRules<Base>::NotifyLevelChanged();
    }
    std::string GetAffectText(std::optional<int> atLevel = std::nullopt) const override {
        return statToModify ? AffectRules<Base>::GetAffectText(atLevel) : std::string();
    }
    std::string GetAffectIncreaseText() const override {
        return statToModify ? AffectRules<Base>::GetAffectIncreaseText() : TextWithoutStat();
    }
    bool IsMaxed() const { return this->Level() >= this->MaxLevel(); }

    engine::Ref<Vanto::Stats::Stat> statToModify;
    Vanto::Stats::ObservableStatCollection _stats;

protected:
    std::string AffectPrefix() const override { return statToModify ? statToModify->prefix : std::string(); }
    std::string AffectSuffix() const override { return statToModify ? statToModify->suffix : std::string(); }
    virtual std::string TextWithoutStat() const { return {}; }
};

class StatUpgradeScriptable : public StatAffectRules<Vanto::Core::BasePurchasebleScriptable> {
public:
    // A definition made at run time with calculated costs and affects.
    static StatUpgradeScriptable* Create(const CurrencyReference& currency,
                                         const GrowthFunctionReference& costFunction,
                                         const GrowthFunctionReference& affectFunction);

protected:
    std::string TextWithoutStat() const override { return "NO STAT SET"; }
};

class UpgradeComponent : public StatAffectRules<Vanto::Core::PurchasableComponent> {};

class MultiStatUpgradeScriptable : public Vanto::Core::BasePurchasebleScriptable {
public:
    struct StatAffect {
        Vanto::Stats::StatReference statToModify;
        GrowthFunctionReference affectFunction;
    };

    virtual int LevelBoost() const { return _levelBoost; }
    virtual void LevelBoost(int boost) { _levelBoost = boost; }
    virtual int EffectiveLevel() const { return Level() + _levelBoost; }
    // Recomputed first, so it always matches the level.
    virtual Vanto::Stats::ObservableStatCollection& Stats();
    // The applied values at the effective level, the level the texts show.
    virtual void RefreshStats(bool silent);
    // A new collection of every entry whose stat resolves and that has a curve.
    virtual Vanto::Stats::StatCollection StatsForLevel(int level) const;
    virtual std::string GetAffectsText(std::optional<int> level = std::nullopt,
                                       std::string_view separator = "\n") const;
    virtual void SetLevelBoost(int boost);

    void Init() override { RefreshStats(true); }
    void NotifyLevelChanged() override;

    std::vector<StatAffect> statsToModify;
    int affectLevelOffset = 0;  // authored; the curves are read at the level itself
    int _levelBoost = 0;
    Vanto::Stats::ObservableStatCollection _stats;

private:
    // Adds each resolvable entry's value at the level to the collection, silently.
    void AddStatsAt(Vanto::Stats::StatCollection& into, int level) const;
};

void to_json(engine::Json& j, const MultiStatUpgradeScriptable::StatAffect& affect);
void from_json(const engine::Json& j, MultiStatUpgradeScriptable::StatAffect& affect);
