// CoinMultiplierPopup: offers a multiplied coin reward for watching a rewarded video
// ("RV_CoinMultiplier"). Claiming hides the popup at once; a video watched to its end raises
// onMultipleBonusCollected(multiplier), which the player's character pays out. A screen (UIPanel);
// `instance` is the popup that woke last. Main thread.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class CoinMultiplierPopup : public UIPanel {
public:
    void Awake() override;

    // Sets the multiplier, then shows the popup.
    void ShowWithMultiplier(int32_t multiplier);
    // The claim button.
    void OnClickClaim();

    int32_t multiplier = 2;

    static inline engine::Event<int32_t> onMultipleBonusCollected;
    static inline engine::Ref<CoinMultiplierPopup> instance;
};
