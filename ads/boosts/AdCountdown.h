// AdCountdown: the overlay that counts down before an announced interstitial (":05" to ":00"),
// then runs the caller's action. The secure flag "Ads.MarkDirty" is set while it counts, so an
// interstitial avoided by leaving the game mid-countdown is asked for ("I_AvoidedAd") when the
// overlay wakes at the next start, once the player has played two minutes. The count runs on a
// tween of real time. A scene object, one per scene; `instance` is the one that woke last.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class AdCountdown : public engine::MonoBehaviour {
public:
    static constexpr const char* kMarkDirtyKey = "Ads.MarkDirty";  // secure bool, false
    static constexpr int kAvoidedAdMinimumPlaySeconds = 120;

    void Awake() override;

    // Shows the overlay and counts `seconds` down, then hides it, calls `then` and clears the
    // flag; an overlay destroyed before the end calls nothing and leaves the flag set. Without an
    // overlay in the scene it logs "There is no AdCountdown object in the scene!", calls nothing
    // and returns false, so the caller ends its request itself.
    static bool ShowCountdown(float seconds, std::function<void()> then);
    // The timer's text for `secondsLeft`: ":0" and the whole seconds (":05").
    static std::string TimerText(float secondsLeft);

    static inline engine::Ref<AdCountdown> instance;
    engine::Ref<engine::Text> timer;
};
