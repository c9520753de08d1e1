// Haptics: every tap feedback of the game (buttons, pickups, taming taps, duel hits, rewards)
// goes to the device's vibration motor through here. Play honours the player's switch, the plain
// stored setting "hapticsEnabled" (absent counts as on); the throttled and burst forms do not.
// Static; main thread only.
#pragma once

#include "engine/platform/HapticPatterns.h"

// The presets of the haptics library, under the name the game's code uses.
using HapticPreset = engine::HapticPatterns::PresetType;

class Haptics {
public:
    Haptics() = delete;

    // The player's switch (plain stored setting, int, 1 = on, default 1); the settings screen writes it.
    static constexpr const char* kEnabledKey = "hapticsEnabled";

    static void Play(HapticPreset preset);
    // At most once per interval of scaled game time: one emphasis pulse as strong as the preset's
    // strongest, with the interval as its frequency.
    static void PlayThrottled(float minimumIntervalSeconds, HapticPreset preset);
    // Six plays of the preset, a quarter of a second apart in real time.
    static void PlayBurst(HapticPreset preset);

    // Scaled game clock of the last throttled play.
    static inline float lastThrottledTime = 0;
};
