/*
 * Checks how the parameter classes move values between memory and PlayerPrefs. Each case builds a
 * parameter, sets values, then reads the raw stored text under the prefixed key, so both the key
 * and the text format are pinned. Building a second parameter of the same name stands in for a
 * later session.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/storage/PlayerPrefs.h"
#include "tester/configuration/PrefsParam.h"

using namespace Velloran::TesterGUI::Configuration;
using engine::PlayerPrefs;

namespace {

class PrefsParamTest : public engine::testing::EngineFixture {};

TEST_F(PrefsParamTest, FloatWritesOnlyChangesAsTextAndCallsBackOnce) {
    FloatParam p("TESTERGUI_LAYOUT", 34);
    int changes = 0;
    p.onChanged.Add([&] { ++changes; });
    EXPECT_EQ(p.Value(), 34);
    EXPECT_FALSE(p.HasValue());

    // 34 is already the value, so nothing is written and the key stays absent.
    p.SetValue(34);
    EXPECT_FALSE(PlayerPrefs::HasKey("TesterGuiPrefs_TESTERGUI_LAYOUT"));
    p.SetValue(40);
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_LAYOUT"), "40");
    p.SetValue(0.8f);
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_LAYOUT"), "0.8");
    // Three calls make two changes: 34 is skipped, 40 and 0.8 count.
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(FloatParam("TESTERGUI_LAYOUT", 34).Value(), 0.8f);
}

TEST_F(PrefsParamTest, BooleansAreStoredAsTrueAndFalseAndTheStoredOneWins) {
    PlayerPrefs::SetString("TesterGuiPrefs_flag", "False");
    BoolParam p("flag", true);
    EXPECT_FALSE(p.Value());
    p.SetValue(true);
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_flag"), "True");
    EXPECT_FALSE(BoolParam("missing").Value());
}

TEST_F(PrefsParamTest, UnreadableStoredTextFallsBackToTheDefault) {
    engine::testing::LogCapture log;
    struct Case {
        const char* stored;
        float expected;
    };
    // The whole text has to be a number: "12x" gives 120, not 12. Blanks around it are accepted,
    // so " 7.5 " gives 7.5.
    for (auto c : {Case{"abc", 120}, Case{"12x", 120}, Case{"", 120}, Case{" 7.5 ", 7.5f}}) {
        PlayerPrefs::SetString("TesterGuiPrefs_TESTERGUI_DPI", c.stored);
        EXPECT_FLOAT_EQ(FloatParam("TESTERGUI_DPI", 120).Value(), c.expected) << c.stored;
    }
    // One warning each for "abc", "12x" and the empty text; " 7.5 " adds none.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "TesterGuiPrefs_TESTERGUI_DPI"), 3u);
    PlayerPrefs::SetString("TesterGuiPrefs_b", "yes");
    EXPECT_TRUE(BoolParam("b", true).Value());
}

TEST_F(PrefsParamTest, StringWithoutValueIsWrittenEvenWhenEmpty) {
    // Without a default there is no value to compare with, so even the empty text is a change.
    // With "" as the default, setting "" changes nothing.
    StringParam none("Custom Filter");
    none.SetValue("");
    EXPECT_TRUE(PlayerPrefs::HasKey("TesterGuiPrefs_Custom Filter"));
    StringParam withDefault("FoldoutPref", "");
    withDefault.SetValue("");
    EXPECT_FALSE(PlayerPrefs::HasKey("TesterGuiPrefs_FoldoutPref"));
}

TEST_F(PrefsParamTest, PrefsParamPrefsWritesAndCallsBackEveryTime) {
    engine::testing::LogCapture log;
    PrefsParamPrefs<float> p("speed", 2);
    int changes = 0;
    p.onChanged.Add([&] { ++changes; });
    EXPECT_FALSE(p.IsSet());
    EXPECT_EQ(p.Value(), 2);
    p.SetValue(3);
    // The repeated 3 is written and announced again, unlike in FloatParam, hence two callbacks.
    p.SetValue(3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(PlayerPrefs::GetString("PrefsParam_speed"), "3");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Writing PrefsParam_speed = 3"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "returning Value 2"));
}

TEST_F(PrefsParamTest, PrefsToggleShowsAndStoresItsParameter) {
    PrefsToggle toggle("lineNumbers", true);
    EXPECT_TRUE(toggle.value());
    toggle.Click();
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_lineNumbers"), "False");
}

}  // namespace
#endif
