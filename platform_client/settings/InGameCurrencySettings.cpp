/*
 * Rolls the in-game reward and keeps it in the stored preferences rather than in the asset, so
 * every instance reads back the same last roll.
 */
#include "platform_client/settings/InGameCurrencySettings.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"

namespace KorrinSDK {

float InGameCurrencySettings::RollInGameReward() {
    float reward = engine::Random::Range(100.0f, 1000.0f);
    engine::PlayerPrefs::SetFloat(kLastRewardKey, reward);
    return reward;
}

float InGameCurrencySettings::GetLastInGameReward() {
    return engine::PlayerPrefs::GetFloat(kLastRewardKey, 0.0f);
}

}  // namespace KorrinSDK

// Binds the authored currency fields to their names in the asset; the rolled reward is
// deliberately absent from them.
ENGINE_REGISTER(KorrinSDK::InGameCurrencySettings, "KorrinSDK.InGameCurrencySettings", engine::ScriptableObject) {
    type.Field("currencyName", &KorrinSDK::InGameCurrencySettings::currencyName)
        .Field("currencyPluralName", &KorrinSDK::InGameCurrencySettings::currencyPluralName)
        .Field("currencyIcon", &KorrinSDK::InGameCurrencySettings::currencyIcon);
}
