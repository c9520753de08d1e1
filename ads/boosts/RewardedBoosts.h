// The two rewarded boosts' announcements that the player character follows: the 60-second speed
// boost starting (true) and ending (false), and the coin multiplier being collected. Only the
// static events in this build; the popups that raise them come with the advertising screens.
// Main thread.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

class SpeedBoostPopup {
public:
    static inline engine::Event<bool> onSpeedBoostUpdate;
};

class CoinMultiplierPopup {
public:
    static inline engine::Event<int32_t> onMultipleBonusCollected;
};
