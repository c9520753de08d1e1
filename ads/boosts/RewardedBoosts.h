// The two rewarded boosts' offers that the player character follows: the 60-second speed boost
// starting (true) and ending (false), and the coin multiplier being collected. This form keeps
// their static events and the coin-multiplier offer's panel with its static instance (set when it
// wakes), which multiplier interest points open; the offers' videos and payouts come with the
// advertising screens. Main thread.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class SpeedBoostPopup {
public:
    static inline engine::Event<bool> onSpeedBoostUpdate;
};

class CoinMultiplierPopup : public UIPanel {
public:
    void Awake() override;

    static inline engine::Event<int32_t> onMultipleBonusCollected;
    static inline engine::Ref<CoinMultiplierPopup> Instance;
};
