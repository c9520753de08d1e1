/*
 * Registers the coin multiplier panel and remembers the one that woke last.
 */
#include "ads/boosts/RewardedBoosts.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CoinMultiplierPopup, "CoinMultiplierPopup", UIPanel) {
    RegisterUIPanelFields<CoinMultiplierPopup>(type);
}

void CoinMultiplierPopup::Awake() {
    UIPanel::Awake();
    Instance = this;
}
