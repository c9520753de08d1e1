/*
 * Turns a level into balance numbers by two routes. Damage and coins come from one closed formula
 * held here, while duel damage, health and the curve part of experience go through growth function
 * references. Each text getter formats the result of its numeric counterpart, so a shown number
 * and a computed one can't drift apart. The getters are const, yet a curve evaluation writes its
 * parameters into a shared function asset, so they belong on the main thread.
 */
#include "progression/balance/GlimmoraSettings.h"

#include "engine/math/Mathf.h"
#include "engine/core/Engine.h"
#include "engine/text/TextFormat.h"

ENGINE_REGISTER(GlimmoraSettings, "GlimmoraSettings", engine::ScriptableObject) {
    type.Field("enableIMX", &GlimmoraSettings::enableIMX)
        .Field("numberResourcesPerHarvest", &GlimmoraSettings::numberResourcesPerHarvest)
        .Field("maxResourceUpgradeLevel", &GlimmoraSettings::maxResourceUpgradeLevel)
        .Field("DMGBase", &GlimmoraSettings::DMGBase)
        .Field("DMGExpo", &GlimmoraSettings::DMGExpo)
        .Field("reviveAllCostPercentage", &GlimmoraSettings::reviveAllCostPercentage)
        .Field("coinLossPercentage", &GlimmoraSettings::coinLossPercentage)
        .Field("coinBase", &GlimmoraSettings::coinBase)
        .Field("coinExpo", &GlimmoraSettings::coinExpo)
        .Field("growthFunctionBattle", &GlimmoraSettings::growthFunctionBattle)
        .Field("growthFunction", &GlimmoraSettings::growthFunction)
        .Field("baseLevelXPRequired", &GlimmoraSettings::baseLevelXPRequired)
        .Field("growthFunctionHealth", &GlimmoraSettings::growthFunctionHealth);
}

namespace {

// floor(base + expo ^ sqrt(level)), every step in single precision.
double SinglePrecisionLevelFormula(float base, float expo, int level) {
    using engine::Mathf;
    // The root in the exponent slows growth at high levels. With base 10, expo 4 and level 9 the
    // root is 3, the power 64 and the result 74; level 16 gives 4 ^ 4 + 10 = 266.
    const float root = Mathf::Sqrt(static_cast<float>(level));
    const float sum = base + Mathf::Pow(expo, root);
    // The floor is taken before widening to double. Computing the sum in double could land on the
    // other side of a whole number and shift the result by one.
    return static_cast<double>(Mathf::Floor(sum));
}

}  // namespace

// Yields 0 while no function is assigned to the reference, as does the health getter.
double GlimmoraSettings::GetBattleDamage(int level) const {
    return growthFunctionBattle.Evaluate(level);
}

double GlimmoraSettings::GetDamageForLevel(int level) const {
    return SinglePrecisionLevelFormula(DMGBase, DMGExpo, level);
}

double GlimmoraSettings::GetCoinsForLevel(int level) const {
    return SinglePrecisionLevelFormula(coinBase, coinExpo, level);
}

double GlimmoraSettings::GetXpRequired(int level) const {
    // The linear part is multiplied in single precision and only then widened to join the curve.
    // With 10 per level, level 3 adds 30 to the curve's value, and without a function the result
    // is just that 30.
    const float perLevel = baseLevelXPRequired * static_cast<float>(level);
    return growthFunction.Evaluate(level) + static_cast<double>(perLevel);
}

double GlimmoraSettings::GetHealthForLevel(int level) const {
    return growthFunctionHealth.Evaluate(level);
}

std::string GlimmoraSettings::GetBattleDamageText(int level) const {
    return engine::ToString(GetBattleDamage(level));
}
std::string GlimmoraSettings::GetDamageText(int level) const {
    return engine::ToString(GetDamageForLevel(level));
}
std::string GlimmoraSettings::GetCoinsText(int level) const {
    return engine::ToString(GetCoinsForLevel(level));
}
std::string GlimmoraSettings::GetXpRequiredText(int level) const {
    return engine::ToString(GetXpRequired(level));
}
std::string GlimmoraSettings::GetHealthText(int level) const {
    return engine::ToString(GetHealthForLevel(level));
}

namespace {
// The portal multiplier is a run's own tuning: a new run starts from the neutral value.
ENGINE_RUN_RESET([] { GlimmoraSettings::portalResourcesMutliplier = 1; });
}  // namespace
