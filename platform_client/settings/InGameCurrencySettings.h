// InGameCurrencySettings: how platform screens name and show the game's own currency, and the
// random in-game reward they offer (the last one kept in the plain stored settings as
// "KorrinSettings.lastInGameReward"). A settings asset referenced by the platform settings.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/storage/Resources.h"

namespace engine {
class Sprite;
}

namespace KorrinSDK {

class IInGameCurrencyFormula {
public:
    virtual ~IInGameCurrencyFormula() = default;
    virtual float RollInGameReward() = 0;
    virtual float GetLastInGameReward() = 0;
};

class InGameCurrencySettings : public engine::ScriptableObject, public IInGameCurrencyFormula {
public:
    static constexpr const char* kLastRewardKey = "KorrinSettings.lastInGameReward";

    std::string currencyName;
    std::string currencyPluralName;
    engine::Ref<engine::Sprite> currencyIcon;

    // A reward drawn uniformly from 100 to 1000 (both included), stored as the last reward.
    float RollInGameReward() override;
    // The last rolled reward; 0 before any roll.
    float GetLastInGameReward() override;
};

}  // namespace KorrinSDK
