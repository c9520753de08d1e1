/*
 * Sends presets to the device in three ways: directly when the player's stored switch is on,
 * throttled through one shared timestamp, or as a burst of separate plays queued on the delayed
 * invoker.
 */
#include "foundation/effects/Haptics.h"

#include <algorithm>

#include "engine/platform/HapticPatterns.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {

constexpr int kBurstPlays = 6;
constexpr float kBurstSpacing = 0.25f;

void PlayPreset(HapticPreset preset) {
    engine::HapticPatterns::PlayPreset(preset);
}

}  // namespace

void Haptics::Play(HapticPreset preset) {
    if (engine::PlayerPrefs::GetInt(kEnabledKey, 1) != 0) PlayPreset(preset);
}

void Haptics::PlayThrottled(float minimumIntervalSeconds, HapticPreset preset) {
    const float now = engine::Time::time();
    // All callers and presets share this timestamp: with an interval of 0.1, a call 0.05 seconds
    // after the last accepted one is dropped.
    if (now - lastThrottledTime < minimumIntervalSeconds) return;
    lastThrottledTime = now;
    const engine::HapticPatterns::Pattern pattern = engine::HapticPatterns::PresetPattern(preset);
    // An empty range has no maximum to dereference, so a pattern without amplitudes gets strength
    // 0.
    const float amplitude = pattern.amplitudes.empty()
                                ? 0.0f
                                : *std::max_element(pattern.amplitudes.begin(), pattern.amplitudes.end());
    engine::HapticPatterns::PlayEmphasis(amplitude, minimumIntervalSeconds);
}

void Haptics::PlayBurst(HapticPreset preset) {
    // The plays fall at 0, 0.25 and so on up to 1.25 seconds.
    for (int i = 0; i < kBurstPlays; ++i)
        DelayedInvoker::Schedule([preset] { PlayPreset(preset); }, i * kBurstSpacing, "");
}

namespace {
// A new run has never played a throttled haptic.
ENGINE_RUN_RESET([] { Haptics::lastThrottledTime = 0; });
}  // namespace
