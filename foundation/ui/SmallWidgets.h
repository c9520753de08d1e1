// Small widgets of the screens. BonusSlider: the multiplier slider of a reward popup, swinging
// between its ends until stopped; the bonus is minBonus + (maxBonus − minBonus) × its position.
// This form keeps the position, the stop flag and the bonus; the swing and the other widgets join
// here with the small UI widgets. Screen components; main thread.
#pragma once

#include "engine/core/Component.h"

class BonusSlider : public engine::MonoBehaviour {
public:
    // minBonus + (maxBonus − minBonus) × the position clamped to [0, 1].
    float GetCurrentBonus() const;

    float movementSpeed = 1.5f;
    float minBonus = 1;
    float maxBonus = 4;
    bool isAnimating = true;
    float Position = 0;  // 0..1
};
