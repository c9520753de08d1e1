// The recorded vibration motor and the shapes of its presets.
#include "engine/platform/HapticPatterns.h"

#include <algorithm>

#include "core/EngineInternal.h"
#include "anim/RuntimeSupport.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// A function-local static, so the list exists by its first use, whatever order static objects are
// built in.
std::vector<HapticPatterns::Record>& Records() {
    static std::vector<HapticPatterns::Record> records;
    return records;
}

ENGINE_RUN_RESET(&HapticPatterns::ClearRecords);

// Every play call and Stop ends here, so the list is in call order. The time is stamped now, over
// whatever the record held, and on the unscaled clock.
void Add(HapticPatterns::Record r) {
    r.time = Time::unscaledTime();
    Records().push_back(r);
}

// Brings a strength into 0 to 1: 1.4 becomes 1 and -0.2 becomes 0.
float Unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A new preset needs an entry here and a case in PresetPattern; without the case its pattern is
// empty and PlayPreset ignores it.
const runtime::EnumNames<HapticPatterns::PresetType> kPresets{
    {{HapticPatterns::PresetType::None, "None"},
     {HapticPatterns::PresetType::Selection, "Selection"},
     {HapticPatterns::PresetType::Success, "Success"},
     {HapticPatterns::PresetType::Warning, "Warning"},
     {HapticPatterns::PresetType::Failure, "Failure"},
     {HapticPatterns::PresetType::LightImpact, "LightImpact"},
     {HapticPatterns::PresetType::MediumImpact, "MediumImpact"},
     {HapticPatterns::PresetType::HeavyImpact, "HeavyImpact"},
     {HapticPatterns::PresetType::RigidImpact, "RigidImpact"},
     {HapticPatterns::PresetType::SoftImpact, "SoftImpact"}}};

}  // namespace

ENGINE_ENUM_JSON(HapticPatterns::PresetType, kPresets)

HapticPatterns::Pattern HapticPatterns::PresetPattern(PresetType preset) {
    // Durations in seconds and amplitudes pair up by index, so both lists must be equally long. An
    // amplitude of 0 is a pause: Success is 0.05 s at 0.5, 0.08 s of silence, then 0.05 s at 0.9.
    switch (preset) {
        case PresetType::Selection:
            return {{0.02f}, {0.35f}};
        case PresetType::Success:
            return {{0.05f, 0.08f, 0.05f}, {0.5f, 0.0f, 0.9f}};
        case PresetType::Warning:
            return {{0.06f, 0.1f, 0.06f}, {0.9f, 0.0f, 0.6f}};
        case PresetType::Failure:
            return {{0.05f, 0.06f, 0.05f, 0.06f, 0.08f}, {0.7f, 0.0f, 0.7f, 0.0f, 1.0f}};
        case PresetType::LightImpact:
            return {{0.03f}, {0.4f}};
        case PresetType::MediumImpact:
            return {{0.04f}, {0.7f}};
        case PresetType::HeavyImpact:
            return {{0.05f}, {1.0f}};
        case PresetType::RigidImpact:
            return {{0.02f}, {0.95f}};
        case PresetType::SoftImpact:
            return {{0.06f}, {0.5f}};
        case PresetType::None:
            break;
    }
    return {};
}

void HapticPatterns::PlayPreset(PresetType preset) {
    if (preset == PresetType::None) return;
    const Pattern p = PresetPattern(preset);
    if (p.amplitudes.empty()) return;  // not a preset the motor knows
    Record r;
    r.kind = Kind::Preset;
    r.preset = preset;
    // The strongest pulse stands for the whole pattern, so Warning gives 0.9. max_element must not
    // be dereferenced on an empty list, hence the check above.
    r.amplitude = *std::max_element(p.amplitudes.begin(), p.amplitudes.end());
    // Pauses count towards the length: Success adds 0.05 + 0.08 + 0.05 = 0.18 s.
    for (float d : p.durations) r.duration += d;
    Add(r);
}

void HapticPatterns::PlayEmphasis(float amplitude, float frequency) {
    Record r;
    r.kind = Kind::Emphasis;
    r.amplitude = Unit(amplitude);
    r.frequency = Unit(frequency);
    Add(r);
}

void HapticPatterns::PlayConstant(float amplitude, float frequency, float durationSeconds) {
    Record r;
    r.kind = Kind::Constant;
    r.amplitude = Unit(amplitude);
    r.frequency = Unit(frequency);
    // A negative length becomes 0, and the call is still recorded.
    r.duration = std::max(0.0f, durationSeconds);
    Add(r);
}

// Only appends a marker; earlier records keep their full duration.
void HapticPatterns::Stop() {
    Record r;
    r.kind = Kind::Stop;
    Add(r);
}

// A reference to the live list: the next play call may move its elements, so copy what has to
// last.
const std::vector<HapticPatterns::Record>& HapticPatterns::played() {
    return Records();
}

void HapticPatterns::ClearRecords() {
    Records().clear();
}

}  // namespace engine
