/*
 * Sends one call of each sort to HapticPatterns and reads back the static list of records it
 * keeps, where order and count show which calls were recorded and with what values.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "WallClockScope.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

using Preset = HapticPatterns::PresetType;

TEST(HapticPatterns, PresetsEmphasisAndConstantAreRecorded) {
    // The records are static, so plays from earlier tests in the same process would otherwise
    // shift the indices below.
    HapticPatterns::ClearRecords();
    const auto pattern = HapticPatterns::PresetPattern(Preset::Success);
    ASSERT_FALSE(pattern.amplitudes.empty());
    EXPECT_EQ(pattern.amplitudes.size(), pattern.durations.size());
    HapticPatterns::PlayPreset(Preset::HeavyImpact);
    HapticPatterns::PlayPreset(Preset::None);
    HapticPatterns::PlayEmphasis(1.7f, 0.1f);
    HapticPatterns::PlayConstant(0.5f, 0.5f, 2);
    HapticPatterns::Stop();
    const auto& r = HapticPatterns::played();
    // Five calls leave four records, because the None preset adds nothing; r[1] is therefore the
    // emphasis, whose 1.7 comes back as 1.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, HapticPatterns::Kind::Preset);
    EXPECT_EQ(r[0].amplitude, 1.0f) << "a preset plays at its pattern's strongest pulse";
    EXPECT_EQ(r[1].kind, HapticPatterns::Kind::Emphasis);
    EXPECT_EQ(r[1].amplitude, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(r[1].frequency, 0.1f);
    EXPECT_EQ(r[2].duration, 2.0f);
    EXPECT_EQ(r[3].kind, HapticPatterns::Kind::Stop);
}

}  // namespace
}  // namespace engine::testing
