// SpeedBoostPopup: offers a 60-second speed boost for watching a rewarded video
// ("RV_SpeedBoost"). While a boost runs the popup does not show again, and a second video's
// success does not restart or extend it. onSpeedBoostUpdate(true/false) tells the player's
// character when the boost starts and ends. The boost counts seconds of game time on the scene's
// timers, so it ends even when the popup is hidden. A screen (UIPanel). Main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class SpeedBoostPopup : public UIPanel {
public:
    static constexpr int kBoostSeconds = 60;

    // Authored buttons open the offer ("Show") and take it ("OnClickStartBoost").
    SpeedBoostPopup();

    // Shows the video mark and the panel, unless a boost runs.
    void Show() override;
    // The start button.
    void OnClickStartBoost();

    bool boostActive = false;
    engine::Ref<engine::GameObject> adIcon;

    static inline engine::Event<bool> onSpeedBoostUpdate;

private:
    void StartBoost();
};
