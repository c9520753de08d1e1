/*
 * Runs the countdown overlay and keeps a saved flag that tells the next start whether a countdown
 * was cut short. ShowCountdown sets the flag and the end of the tween clears it; Awake is where a
 * flag left over is acted on.
 */
#include "ads/boosts/AdCountdown.h"

#include <cmath>

#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/TweenEngine.h"
#include "world/game/GameManager.h"

ENGINE_REGISTER(AdCountdown, "AdCountdown", engine::MonoBehaviour) {
    type.Field("timer", &AdCountdown::timer);
}

void AdCountdown::Awake() {
    instance = this;
    gameObject()->SetActive(false);
    // The leftover flag is cleared below whether or not an interstitial is asked for, so a player
    // with under 120 seconds of play is not asked again at a later start.
    if (!SecurePrefs::GetBool(kMarkDirtyKey, false)) return;
    if (GameManager::GetTimeInGame() >= kAvoidedAdMinimumPlaySeconds)
        AdsManager::ShowInterstitial(AdVariantReference("I_AvoidedAd"), false, nullptr);
    SecurePrefs::SetBool(kMarkDirtyKey, false);
}

std::string AdCountdown::TimerText(float secondsLeft) {
    // The ":0" is fixed text, so the value should round to a single digit. 4.6 gives ":05".
    return ":0" + std::to_string(std::lround(secondsLeft));
}

bool AdCountdown::ShowCountdown(float seconds, std::function<void()> then) {
    AdCountdown* overlay = instance.get();
    if (!overlay) {
        engine::Debug::LogError("There is no AdCountdown object in the scene!");
        return false;
    }
    overlay->gameObject()->SetActive(true);
    SecurePrefs::SetBool(kMarkDirtyKey, true);
    const engine::Ref<AdCountdown> self = overlay;
    TweenEngine::TweenLinear(
        seconds,
        [self, seconds](float progress) {
            // Progress runs from 0 to 1, so the time left is the remaining share: with 5 seconds,
            // progress 0.7 leaves 1.5, shown as ":02".
            if (self && self->timer) self->timer->set_text(TimerText((1.0f - progress) * seconds));
        },
        [self, then = std::move(then)] {
            if (!self) return;
            self->gameObject()->SetActive(false);
            if (then) then();
            SecurePrefs::SetBool(kMarkDirtyKey, false);
        });
    return true;
}
