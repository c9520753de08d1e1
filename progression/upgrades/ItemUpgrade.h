// ItemUpgrade: a small levelled upgrade embedded in a game object (a resource's sale price with
// its harvest speed as a second value, a craft building's speed): a closed-form cost, two linear
// affect values, and its level kept in the stored settings under "upgrade." + id. A plain object
// owned by whatever embeds it; main thread.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

enum class ItemUpgradeRewardedRule { NO_RV = 0, RV_EVERY_X_LEVELS = 1, RV_WHEN_UNAFFORDABLE = 2 };

class ItemUpgrade {
public:
    virtual ~ItemUpgrade() = default;

    virtual void Save();
    virtual void Load();
    // baseCost at level 0, else baseCost × baseExpo^level + linearIncrease × level, in single
    // precision; the level boost plays no part.
    virtual double GetCost() const;
    // The affect at a level; -1 stands for the effective level (level + levelBoost).
    virtual float GetAffect(int atLevel = -1) const;
    virtual float GetAffect2(int atLevel = -1) const;

    int EffectiveLevel() const { return level + levelBoost; }
    bool IsMaxLevel() const { return maxLevel > 0 && level >= maxLevel - 1; }

    engine::Event<> onUpgrade;
    std::string id;
    std::string description;
    engine::Ref<engine::Sprite> icon;
    std::string displayName;
    std::string affectPrefix = "+";
    std::string affectSuffix = "%";
    float baseAffect = 0;
    float affectMultiplier = 100;
    std::string affect2Prefix = "+";
    std::string affect2Suffix = "%";
    float baseAffect2 = 0;
    float affect2Multiplier = 100;
    int maxLevel = -1;  // number of levels; 0 or below means unlimited
    float baseCost = 100;
    float baseExpo = 1.5f;
    float linearIncrease = 0;
    ItemUpgradeRewardedRule rvBehaviour = ItemUpgradeRewardedRule::RV_WHEN_UNAFFORDABLE;
    std::string adType = "RV_FREE_SALE_UPGRADE";  // ad variant id
    int rvMinLevel = 1;
    int rvFrequency = 5;
    int level = 0;
    int levelBoost = 0;

private:
    std::string StoredKey() const { return "upgrade." + id; }
};
