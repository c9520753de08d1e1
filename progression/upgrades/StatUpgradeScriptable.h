// StatUpgradeScriptable: a levelled purchasable whose level gives an affect value: the entry of a
// preset list at that level (0 past its end), or its affect growth function at the level plus an
// offset. This form keeps the value at a level; the stat it feeds and the shop join here with the
// upgrade work. An authored definition kept for the process; main thread.
#pragma once

#include <optional>
#include <vector>

#include "progression/balance/GrowthFunction.h"
#include "progression/purchasables/Purchasable.h"

class StatUpgradeScriptable : public Vanto::Core::BasePurchasebleScriptable {
public:
    enum class AffectMode { CALCULATED = 0, PRESET_VALUES = 1 };

    // At the given level, or at the current level when none is given.
    double GetAffectValue(std::optional<int> atLevel = std::nullopt) const {
        const int at = atLevel.value_or(Level());
        if (affectMode == AffectMode::PRESET_VALUES)
            return at >= 0 && at < static_cast<int>(presetAffects.size()) ? presetAffects[static_cast<size_t>(at)] : 0.0;
        return affectFunction.Evaluate(at + affectLevelOffset);
    }

    AffectMode affectMode = AffectMode::CALCULATED;
    std::vector<double> presetAffects;
    GrowthFunctionReference affectFunction;
    int affectLevelOffset = 0;
};
