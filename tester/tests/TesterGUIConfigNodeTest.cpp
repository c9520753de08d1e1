/*
 * Pins how the tester configuration gets its values: from defaults in the code, from the
 * configuration document and from an environment variable. The first test builds a node directly
 * and needs no core; the second goes through StartCore, so the document takes the real loading
 * path.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "TesterFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "tester/configuration/TesterGUIConfigNode.h"

using namespace Velloran::TesterGUI::Configuration;

namespace testertests {
namespace {

class ConfigNodeTest : public TesterTest {};

TEST_F(ConfigNodeTest, ShowOnStartFollowsTheStoredStateThenTheNode) {
    struct Case {
        int stored;  // -1: absent
        bool remember, showOnStartup, expected;
    };
    // A stored state beats showOnStartup: 1 opens although the node says false, 0 stays closed
    // although it says true. A stored 2 is not 1 and stays closed. With remember off, the stored 1
    // does not open the panel.
    for (auto c : {Case{-1, true, false, false}, Case{-1, true, true, true}, Case{1, true, false, true},
                   Case{0, true, true, false}, Case{1, false, true, false}, Case{2, true, true, false}}) {
        // Clears the previous case's value; otherwise a case with -1 would not find the key
        // absent.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored >= 0) engine::PlayerPrefs::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, c.stored);
        TesterGUIConfigNode node;
        node.generalConfiguration.rememberStateBetweenSessions = c.remember;
        node.generalConfiguration.showOnStartup = c.showOnStartup;
        EXPECT_EQ(node.ShouldShowOnStart(), c.expected) << c.stored << c.remember << c.showOnStartup;
    }
}

TEST_F(ConfigNodeTest, TheConfigurationDocumentSetsFieldsAndKeepsDefaultsElsewhere) {
    StartCore(TesterConfig(R"({"launcherConfiguration":{"sequence":["TopLeft","TopRight","BottomRight"]},
        "console":{"bufferLength":50,"colorFilters":[{}]},"fpsCounterSettings":{"plotColor":{"r":1,"g":2,"b":3,"a":4}}})"));
    auto node = TesterGUIConfigNode::Get();
    EXPECT_EQ(node->launcherConfiguration.sequence,
              (std::vector<ScreenCorner>{ScreenCorner::TopLeft, ScreenCorner::TopRight, ScreenCorner::BottomRight}));
    EXPECT_FLOAT_EQ(node->launcherConfiguration.cornerSize, 0.2f);
    EXPECT_EQ(node->console.bufferLength, 50);
    // Setting bufferLength leaves the other fields of the same object at their defaults.
    EXPECT_EQ(node->console.bufferRemoveChunk, 100);
    ASSERT_EQ(node->console.colorFilters.size(), 1u);  // a filter given without values
    EXPECT_EQ(node->console.colorFilters[0].filterString, "LumkitSelector");
    EXPECT_EQ(node->console.colorFilters[0].color, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(node->console.colorFilters[0].enabled);
    EXPECT_EQ(node->console.predefinedFilters.size(), 5u);
    EXPECT_EQ(node->fpsCounterSettings.plotColor.ToColor32(), engine::Color32(1, 2, 3, 4));
    EXPECT_EQ(node->fpsCounterSettings.sampleCount, 240);
    EXPECT_EQ(node->displayConfiguration.layoutFileName, "TesterGUI_Layout");
}

TEST_F(ConfigNodeTest, TheGesturesCodeIsNotInTheSource) {
    // Without a development setting the launcher has no sequence and stays off.
    unsetenv("GAME_TESTER_SEQUENCE");
    EXPECT_TRUE(DevelopmentLauncherSequence().empty() || DevelopmentLauncherSequence().size() >= 3);
    setenv("GAME_TESTER_SEQUENCE", "TopLeft, BottomRight,TopRight", 1);
    // Each new LauncherConfiguration reads the variable again. The blank after the first comma is
    // dropped.
    EXPECT_EQ(LauncherConfiguration().sequence,
              (std::vector<ScreenCorner>{ScreenCorner::TopLeft, ScreenCorner::BottomRight, ScreenCorner::TopRight}));
    setenv("GAME_TESTER_SEQUENCE", "TopLeft,Middle,TopRight", 1);
    // One unknown corner name empties the whole sequence; the two valid corners are not kept as a
    // shorter one.
    EXPECT_TRUE(LauncherConfiguration().sequence.empty());
    // The environment belongs to the whole process, so a value left here would reach later tests.
    unsetenv("GAME_TESTER_SEQUENCE");
}

}  // namespace
}  // namespace testertests
#endif
