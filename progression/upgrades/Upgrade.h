// Affect upgrades: levelled purchasables whose level also sets an affect value (a percentage or
// an amount that something else applies: a producer's capacity or speed, a stat of the player).
// The value of a level comes from a growth curve or from a list of preset values; a level boost
// adds levels when the value is read. AffectRules holds those rules over either purchasable base
// (the authored definition or the scene component); Upgrade is the plain authored form, written
// with its own prefix and suffix. Main thread.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/text/TextFormat.h"
#include "progression/balance/GrowthFunction.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/purchasables/Purchasable.h"

template <class Base>
class AffectRules : public Base {
public:
    using CostMode = Vanto::Core::CostMode;

    virtual int LevelBoost() const { return _levelBoost; }
    // Sets the boost without telling anyone; SetLevelBoost notifies.
    virtual void LevelBoost(int boost) { _levelBoost = boost; }
    virtual int EffectiveLevel() const { return this->Level() + LevelBoost(); }

    // The affect at a level (the effective level without one): the preset entry (0 past the
    // list's end) or the curve at the level plus the offset (0 without a curve).
    virtual double GetAffect(std::optional<int> atLevel = std::nullopt) const {
        const int i = atLevel.value_or(EffectiveLevel());
        if (affectMode != CostMode::CALCULATED)
            return i >= 0 && i < static_cast<int>(presetAffects.size())
                       ? static_cast<double>(presetAffects[static_cast<size_t>(i)])
                       : 0.0;
        return affectFunction.Evaluate(i + affectLevelOffset);
    }
    virtual double GetNextAffect() const { return GetAffect(EffectiveLevel() + 1); }
    virtual double GetAffectPercent() const { return GetAffect() / 100.0; }
    virtual double GetNextAffectPercent() const { return GetNextAffect() / 100.0; }
    virtual std::string GetAffectText(std::optional<int> atLevel = std::nullopt) const {
        return AffectPrefix() + engine::ToString(GetAffect(atLevel)) + AffectSuffix();
    }
    // The step to the next level, kept to two decimals (ties to even): 0.125 shows as 0.12.
    virtual std::string GetAffectIncreaseText() const {
        const double hundredths = NumberFormatter::RoundHalfToEven((GetNextAffect() - GetAffect()) * 100.0);
        return AffectPrefix() + engine::ToString(hundredths / 100.0) + AffectSuffix();
    }
    virtual void SetLevelBoost(int boost) {
        LevelBoost(boost);
        this->NotifyLevelChanged();
    }

    // Both lists preset: the shorter one; one of them: that one's length; else setMaxLevel.
    int MaxLevel() const override {
        const bool costsPreset = this->costMode != CostMode::CALCULATED;
        const bool affectsPreset = affectMode != CostMode::CALCULATED;
        const int costs = static_cast<int>(this->presetCosts.size());
        const int affects = static_cast<int>(presetAffects.size());
        if (costsPreset && affectsPreset) return std::min(costs, affects);
        if (costsPreset) return costs;
        if (affectsPreset) return affects;
        return this->setMaxLevel;
    }

    CostMode affectMode = CostMode::CALCULATED;
    int affectLevelOffset = 0;
    GrowthFunctionReference affectFunction;
    std::vector<float> presetAffects;
    int _levelBoost = 0;

protected:
    bool IsPreset() const override {
        return affectMode != CostMode::CALCULATED || this->costMode != CostMode::CALCULATED;
    }
    virtual std::string AffectPrefix() const = 0;
    virtual std::string AffectSuffix() const = 0;
};

// Registers the affect fields of a class A built on AffectRules inside its ENGINE_REGISTER block.
template <class A>
void RegisterAffectFields(engine::TypeInfo& type) {
    type.Field<A, Vanto::Core::CostMode>("affectMode", &A::affectMode)
        .template Field<A, int>("affectLevelOffset", &A::affectLevelOffset)
        .template Field<A, GrowthFunctionReference>("affectFunction", &A::affectFunction)
        .template Field<A, std::vector<float>>("presetAffects", &A::presetAffects)
        .template Field<A, int>("_levelBoost", &A::_levelBoost);
}

class Upgrade : public AffectRules<Vanto::Core::BasePurchasebleScriptable> {
public:
    // A definition made at run time with calculated costs and affects.
    static Upgrade* Create(const CurrencyReference& currency, const GrowthFunctionReference& costFunction,
                           const GrowthFunctionReference& affectFunction);

    std::string affectPrefix = "+";
    std::string affectSuffix = "%";
    std::string displayName;
    engine::Ref<engine::Sprite> icon;

protected:
    std::string AffectPrefix() const override { return affectPrefix; }
    std::string AffectSuffix() const override { return affectSuffix; }
};
