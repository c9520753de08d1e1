/*
 * Checks how the Console section's controls reach OutputPanel: the text filter decides which
 * messages its current list holds, the colour filters decide a line's colour, and the zoom sliders
 * set the part of a line to show. The tests work the toggles, text field and sliders, then read
 * the panel's filter, lineConfig and list directly. Several choices are also looked up in
 * PlayerPrefs, where they are kept as text.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "TesterFixture.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "tester/foldouts/UIStyles.h"
#include "tester/output/ConsoleFoldout.h"
#include "tester/output/OutputPanel.h"

using namespace Velloran::TesterGUI;
using namespace Velloran::TesterGUI::Output;
using namespace engine::uitk;

namespace testertests {
namespace {

class FiltersTest : public TesterTest {
protected:
    OutputPanel& Console() { return *Service()->console(); }
    Foldout& Sub(const std::string& title) {
        auto section = Section("Console");
        auto sub = section ? FoldoutOf(*section, title) : nullptr;
        EXPECT_NE(sub, nullptr) << title;
        return *sub;
    }
    // Reads whichever list the panel is showing at the moment, so the same call gives the full
    // capture or the filtered messages depending on the toggles.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& m : Console().GetList().list) out.push_back(m.message);
        return out;
    }
};

TEST_F(FiltersTest, EnablingTextMatchSelectsThePresetFiltersAndNarrowsTheConsole) {
    StartCore();
    Service()->Show();
    // Drops what was logged during start-up; otherwise those messages could turn up in the exact
    // lists compared below.
    Console().Clear();
    for (const char* m : {"LumkitSelector ready", "a plain line", "an error here", "Advertisements loaded"})
        engine::Debug::Log(m);
    Foldout& text = Sub("Text match");
    ToggleOf(text, "Enabled")->Click();
    EXPECT_TRUE(Console().filtersEnabled);
    EXPECT_EQ(Console().filter.filterStrings.size(), 5u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"LumkitSelector ready", "an error here", "Advertisements loaded"}));

    // Inverting keeps the same filter texts and flips the result: the one line that matched none
    // of them is now the only one shown.
    ToggleOf(*Section("Console"), "Exclude (invert)")->Click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a plain line"}));

    // With the filter inverted, removing "error" adds a line: "an error here" no longer matches
    // anything, so it is no longer excluded. It appears in capture order, after the plain line.
    ToggleOf(text, "error")->Click();  // one option off: re-filtered at once, and remembered
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_errorPreconfigured Filters"), "False");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a plain line", "an error here"}));
}

TEST_F(FiltersTest, TypingACustomTextSwitchesItOnAndClearingItSwitchesItOff) {
    StartCore();
    Service()->Show();
    Foldout& text = Sub("Text match");
    ToggleOf(text, "Enabled")->Click();
    auto field = text.Q<TextField>();
    ASSERT_NE(field, nullptr);
    field->set_value("abc");
    EXPECT_TRUE(ToggleOf(text, "Use Custom Filter")->value());
    // A reference to the panel's own vector, so the check after the field is emptied sees the new
    // selection without fetching it again.
    const auto& selected = Console().filter.filterStrings;
    EXPECT_NE(std::find(selected.begin(), selected.end(), "abc"), selected.end());
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_Custom Filter"), "abc");
    field->set_value("");
    EXPECT_FALSE(ToggleOf(text, "Use Custom Filter")->value());
    EXPECT_EQ(std::find(selected.begin(), selected.end(), "abc"), selected.end());
}

TEST_F(FiltersTest, ColourFiltersColourMatchingLinesOnlyWhenOneWasOnAtEnabling) {
    StartCore();
    Service()->Show();
    Foldout& colours = Sub("Custom colors");
    auto enabled = ToggleOf(colours, "Enabled");
    // The click must have no effect: the option stays on, as it was by default.
    ToggleOf(colours, "Advertisements")->Click();  // greyed out until the sub-section is enabled
    EXPECT_TRUE(ToggleOf(colours, "Advertisements")->value());
    enabled->Click();
    EXPECT_TRUE(Console().lineConfig.enableColorFiltering);  // every option is on by default
    for (const char* option : {"LumkitSelector", "Advertisements", "CrossPromotion", "the", "Engine"})
        ToggleOf(colours, option)->Click();
    // Switching off and on again makes the panel decide anew. Colouring is settled at the moment
    // of enabling, from the options on at that time, and all five have just been switched off.
    enabled->Click();
    enabled->Click();
    EXPECT_FALSE(Console().lineConfig.enableColorFiltering);  // nothing switched on
    ToggleOf(colours, "Advertisements")->Click();
    EXPECT_FALSE(Console().lineConfig.enableColorFiltering);  // switched on afterwards: not yet
    enabled->Click();
    enabled->Click();
    EXPECT_TRUE(Console().lineConfig.enableColorFiltering);

    const ConsoleLineHandler& h = Console().lineHandler;
    // Both messages are errors, yet neither gets a colour for its type: with colour filtering on,
    // a match takes the filter's colour and anything else is dimmed.
    EXPECT_EQ(h.LineColor(ConsoleMessage{"Advertisements shown", {}, engine::LogType::Error, 1}),
              engine::Color(0.6f, 0.4f, 0.8f, 1));
    EXPECT_EQ(h.LineColor(ConsoleMessage{"other", {}, engine::LogType::Error, 1}), Styles::UIStyles::dimColor);
}

TEST_F(FiltersTest, WithoutColourPresetsTheSubSectionSaysSo) {
    StartCore(TesterConfig(R"({"console":{"colorFilters":[]}})"));
    Service()->Show();
    Foldout& colours = Sub("Custom colors");
    const auto labels = LabelTexts(colours);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "No color filtering presets found."), labels.end());
    // The toggle still exists but is hidden, since there would be nothing for it to enable.
    EXPECT_EQ(ToggleOf(colours, "Enabled")->style.display, DisplayStyle::None);
}

TEST_F(FiltersTest, ZoomLengthSnapsToTenPastTheStart) {
    StartCore();
    Service()->Show();
    Foldout& zoom = Sub("Substring zoom");
    auto start = SliderOf(zoom, "\u3016    Start");
    auto length = SliderOf(zoom, "       Len    \u3017");
    // The start has to move first, because it sets the lower bound of the other slider: 100 + 10 =
    // 110, so a length of 50 is raised to 110 in both the slider and lineConfig.
    start->set_value(100);
    length->set_value(50);
    EXPECT_FLOAT_EQ(length->value(), 110);
    EXPECT_EQ(Console().lineConfig.zoomLength, 110);
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_zoomFrom"), "100");
}

}  // namespace
}  // namespace testertests
#endif
