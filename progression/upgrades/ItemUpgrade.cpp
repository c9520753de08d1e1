#include "progression/upgrades/ItemUpgrade.h"

#include <cmath>

#include "engine/storage/PlayerPrefs.h"

void ItemUpgrade::Save() { engine::PlayerPrefs::SetInt(StoredKey(), level); }

void ItemUpgrade::Load() { level = engine::PlayerPrefs::GetInt(StoredKey(), 0); }

double ItemUpgrade::GetCost() const {
    if (level == 0) return baseCost;
    const float at = static_cast<float>(level);
    return static_cast<double>(baseCost * std::pow(baseExpo, at) + linearIncrease * at);
}

float ItemUpgrade::GetAffect(int atLevel) const {
    const int used = atLevel == -1 ? EffectiveLevel() : atLevel;
    return baseAffect + affectMultiplier * static_cast<float>(used);
}

float ItemUpgrade::GetAffect2(int atLevel) const {
    const int used = atLevel == -1 ? EffectiveLevel() : atLevel;
    return baseAffect2 + affect2Multiplier * static_cast<float>(used);
}
