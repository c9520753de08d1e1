/*
 * Exercises the three ways of playing haptics by reading back the records that the pattern player
 * keeps. Plain and burst plays show up as preset records and throttled ones as emphasis records,
 * which lets one helper tell them apart. Time is stepped by hand, because both the throttle and
 * the burst depend on the game clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SteppedEngineFixture.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/effects/Haptics.h"

namespace {

using engine::HapticPatterns;
using Kind = HapticPatterns::Kind;

// Returns copies in the order played, so a result taken earlier does not grow with later plays.
std::vector<HapticPatterns::Record> Played(Kind kind) {
    std::vector<HapticPatterns::Record> out;
    for (const auto& record : HapticPatterns::played())
        if (record.kind == kind) out.push_back(record);
    return out;
}

class HapticsTest : public SteppedEngineFixture {};

TEST_F(HapticsTest, PlayFollowsThePlayersSwitchWhileThrottledPlaysDoNot) {
    Haptics::Play(HapticPreset::LightImpact);
    ASSERT_EQ(Played(Kind::Preset).size(), 1u) << "absent counts as on";
    EXPECT_EQ(Played(Kind::Preset)[0].preset, HapticPatterns::PresetType::LightImpact);

    engine::PlayerPrefs::SetInt("hapticsEnabled", 0);
    Haptics::Play(HapticPreset::LightImpact);
    EXPECT_EQ(Played(Kind::Preset).size(), 1u);
    Haptics::PlayThrottled(0.1f, HapticPreset::Selection);
    EXPECT_EQ(Played(Kind::Emphasis).size(), 1u);
}

TEST_F(HapticsTest, ThrottledPlaysComeAtMostOncePerIntervalAsTheStrongestPulseOfThePreset) {
    // The three calls come 0, 0.03 and 0.06 s after the first, all within the 0.1 s interval, so
    // only the first gets through.
    for (int i = 0; i < 3; ++i) {
        Haptics::PlayThrottled(0.1f, HapticPreset::HeavyImpact);
        Step(1, 0.03f);
    }
    const auto pulses = Played(Kind::Emphasis);
    ASSERT_EQ(pulses.size(), 1u);
    const auto amplitudes = HapticPatterns::PresetPattern(HapticPatterns::PresetType::HeavyImpact).amplitudes;
    EXPECT_FLOAT_EQ(pulses[0].amplitude, *std::max_element(amplitudes.begin(), amplitudes.end()));
    EXPECT_FLOAT_EQ(pulses[0].frequency, 0.1f);
    // The first call was made with the clock at one kFrame, and refused calls must not move this
    // time forward, or steady calling would block every later pulse.
    EXPECT_FLOAT_EQ(Haptics::lastThrottledTime, kFrame);
    Step(1, 0.03f);  // 0.12 s of game time after the first pulse
    Haptics::PlayThrottled(0.1f, HapticPreset::HeavyImpact);
    EXPECT_EQ(Played(Kind::Emphasis).size(), 2u);
}

TEST_F(HapticsTest, ABurstIsSixPlaysAQuarterSecondApartWhateverTheSwitch) {
    engine::PlayerPrefs::SetInt("hapticsEnabled", 0);
    Haptics::PlayBurst(HapticPreset::Success);
    Step(40, 0.05f);  // frames short enough to tell the plays apart
    const auto plays = Played(Kind::Preset);
    ASSERT_EQ(plays.size(), 6u);
    // A play can only land on a frame, so each gap may be off by one 0.05 s frame, plus a little
    // for rounding. Five gaps of 0.25 s make the 1.25 s checked below.
    for (size_t i = 1; i < plays.size(); ++i) EXPECT_NEAR(plays[i].time - plays[i - 1].time, 0.25f, 0.051f);
    EXPECT_NEAR(plays.back().time - plays.front().time, 1.25f, 0.051f);
}

}  // namespace
