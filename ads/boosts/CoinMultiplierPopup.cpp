/*
 * Shows the multiplied coin offer and, once its rewarded video is watched, raises the bonus event
 * with the multiplier offered.
 */
#include "ads/boosts/CoinMultiplierPopup.h"

#include "ads/core/AdsManager.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CoinMultiplierPopup, "CoinMultiplierPopup", UIPanel) {
    RegisterUIPanelFields<CoinMultiplierPopup>(type);
    type.Field("multiplier", &CoinMultiplierPopup::multiplier);
}

void CoinMultiplierPopup::Awake() {
    UIPanel::Awake();
    instance = this;
}

void CoinMultiplierPopup::ShowWithMultiplier(int32_t value) {
    multiplier = value;
    Show();
}

void CoinMultiplierPopup::OnClickClaim() {
    // The multiplier is read when the video ends: the reward is the one offered.
    const int32_t offered = multiplier;
    // The callback holds the number copied at the click, not the popup, so a later
    // ShowWithMultiplier or the popup's destruction does not change the payout. It may run before
    // HideInstant, because ShowRewarded can answer at once.
    AdsManager::ShowRewarded(
        AdVariantReference("RV_CoinMultiplier"),
        [offered](bool watched) {
            if (watched) onMultipleBonusCollected.Raise(offered);
        },
        "", nullptr);
    HideInstant();
}
