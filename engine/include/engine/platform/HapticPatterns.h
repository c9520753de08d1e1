// HapticPatterns: the device's vibration motor, headless. Presets, single emphasis pulses and
// constant buzzes are recorded (with the real time they were asked for) instead of felt, so tests
// can read what the player would have felt. Static, main thread; the records live for the process
// until cleared.
#pragma once

#include <nlohmann/json_fwd.hpp>  // the JSON forms are declared here, defined in the source
#include <vector>

namespace engine {

class HapticPatterns {
public:
    HapticPatterns() = delete;

    enum class PresetType {
        None = -1,
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8
    };

    // A preset as a pattern: pulses of the given lengths (seconds) and amplitudes (0..1).
    struct Pattern {
        std::vector<float> durations;
        std::vector<float> amplitudes;
    };
    static Pattern PresetPattern(PresetType preset);

    static void PlayPreset(PresetType preset);  // None plays nothing
    // One short pulse; amplitude and frequency (sharpness) in 0..1.
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayConstant(float amplitude, float frequency, float durationSeconds);
    static void Stop();

    enum class Kind { Preset, Emphasis, Constant, Stop };
    struct Record {
        Kind kind = Kind::Preset;
        PresetType preset = PresetType::None;
        float amplitude = 0;
        float frequency = 0;
        float duration = 0;
        float time = 0;  // unscaled seconds since start
    };
    static const std::vector<Record>& played();
    static void ClearRecords();
};

// Presets in data are written by name ("LightImpact").
void to_json(nlohmann::ordered_json& j, HapticPatterns::PresetType preset);
void from_json(const nlohmann::ordered_json& j, HapticPatterns::PresetType& preset);

}  // namespace engine
