// GlimmoraSettings: the game's balance settings asset: the level formulas (damage, coins,
// experience, health, duel damage) and the economy constants read across the game. Loaded once
// from the content folder by its type name and kept for the life of the process. The closed-form
// formulas compute in single precision, the curves in double precision.
#pragma once

#include <string>

#include "foundation/util/SafeInstancedAsset.h"
#include "progression/balance/GrowthFunction.h"

class GlimmoraSettings : public SafeInstancedAsset<GlimmoraSettings> {
public:
    // One value for the whole game, not per asset.
    static inline float portalResourcesMutliplier = 1;

    bool enableIMX = false;
    float numberResourcesPerHarvest = 15;
    int maxResourceUpgradeLevel = 10;
    float DMGBase = 0;
    float DMGExpo = 0;
    int reviveAllCostPercentage = 20;
    int coinLossPercentage = 20;
    float coinBase = 0;
    float coinExpo = 0;
    GrowthFunctionReference growthFunctionBattle;
    GrowthFunctionReference growthFunction;
    float baseLevelXPRequired = 10;
    GrowthFunctionReference growthFunctionHealth;

    double GetBattleDamage(int level) const;
    double GetDamageForLevel(int level) const;
    double GetCoinsForLevel(int level) const;
    double GetXpRequired(int level) const;
    double GetHealthForLevel(int level) const;

    std::string GetBattleDamageText(int level) const;
    std::string GetDamageText(int level) const;
    std::string GetCoinsText(int level) const;
    std::string GetXpRequiredText(int level) const;
    std::string GetHealthText(int level) const;
};
