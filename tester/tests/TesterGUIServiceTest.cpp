/*
 * Drives the panel through its service as a game would and checks what is shown, stored and
 * announced. The tests cover showing and hiding, recovery from a lost document or a missing
 * layout, the list of sections, and the settings that survive a hide. Root is fetched again after
 * each Show, because hiding the panel drops the old one.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "TesterFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/Core.h"
#include "tester/output/OutputPanel.h"

using namespace Velloran::TesterGUI;
using namespace engine::uitk;
using engine::PlayerPrefs;

namespace testertests {
namespace {

class PanelTest : public TesterTest {
protected:
    // Subscribes after StartCore, since the service does not exist before it. Changes made during
    // the start itself are therefore not recorded.
    void StartWatching() {
        StartCore();
        Service()->OnVisibilityChanged().Add([this](bool v) { events_.push_back(v); });
    }
    // The visibility changes in the order they were announced.
    std::vector<bool> events_;
};

TEST_F(PanelTest, StaysClosedOnAFreshStartAndReopensWhenLeftOpen) {
    StartCore();
    Step();
    EXPECT_FALSE(Service()->IsVisible());
    // A start that leaves the panel closed writes no state; the key appears with the first Show.
    EXPECT_FALSE(PlayerPrefs::HasKey("TesterGUIVisibilityKey"));

    Service()->Show();
    EXPECT_TRUE(Service()->IsVisible());
    EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey", -1), 1);
    StopCore();  // the framework's end hides the panel without storing it closed
    // The document handler outlives the core, so it can still be asked after the service has
    // stopped.
    EXPECT_FALSE(TesterGUIDocumentHandler::Existing()->isShowing);
    EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey", -1), 1);

    StartCore();
    // No Show is called here: the stored 1 alone opens the panel during the start.
    EXPECT_TRUE(Service()->IsVisible());
    ASSERT_NE(Root(), nullptr);
}

TEST_F(PanelTest, CloseButtonHidesStoresClosedAndTheNextShowWorks) {
    StartWatching();
    Service()->Show();
    Service()->Show();  // already visible: nothing
    ASSERT_NE(Root(), nullptr);
    ButtonOf(*Root(), "Close")->Click();
    EXPECT_FALSE(Service()->IsVisible());
    EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey", -1), 0);
    EXPECT_EQ(Root(), nullptr);
    Service()->Hide();  // already hidden: nothing
    Service()->Show();
    EXPECT_NE(Root(), nullptr);
    // Three Show calls, the Close button and one Hide make only three events, because the repeated
    // Show and the late Hide change nothing.
    EXPECT_EQ(events_, (std::vector<bool>{true, false, true}));
}

TEST_F(PanelTest, EscapeClosesThePanelThroughHideSoItOpensAgain) {
    StartWatching();
    Service()->Show();
    // The press and the release each get a frame, so the key goes down and up as separate steps.
    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    Step();
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_FALSE(Service()->IsVisible());
    EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey", -1), 0);
    Service()->Show();
    EXPECT_TRUE(Service()->IsVisible());
    EXPECT_EQ(events_, (std::vector<bool>{true, false, true}));
}

TEST_F(PanelTest, APanelWhoseDocumentObjectWentIsShownAnew) {
    StartCore();
    Service()->Show();
    // Destroyed at once rather than at the frame's end, so the next line already finds no handler.
    engine::Object::DestroyImmediate(TesterGUIDocumentHandler::Existing()->gameObject());
    EXPECT_EQ(TesterGUIDocumentHandler::Existing(), nullptr);
    // No Hide came in between, so the service must not treat the panel as still visible and skip
    // this call.
    Service()->Show();
    EXPECT_TRUE(Service()->IsVisible());
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(Section("Time"), nullptr);
}

TEST_F(PanelTest, TheGamesUiTakesNoPointerWhileThePanelShows) {
    // The event system exists before Show, so there is one to switch off and later back on.
    auto* go = engine::GameObject::Create("events");
    auto* dispatcher = go->AddComponent<engine::EventSystem>();
    StartCore();
    Service()->Show();
    EXPECT_FALSE(dispatcher->enabled());
    Service()->Hide();
    EXPECT_TRUE(dispatcher->enabled());
}

TEST_F(PanelTest, AFailedLayoutIsLoggedAndALaterShowTriesAgain) {
    StartCore(TesterConfig(R"({"displayConfiguration":{"layoutFileName":"Missing_Layout"}})"));
    Service()->Show();
    EXPECT_FALSE(Service()->IsVisible());
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "[TesterGUIDocumentHandler:CheckDocument]"));
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "[TesterGUI] Could not find root visual element"));

    auto layout = engine::Resources::Load<VisualTreeAsset>("TesterGUI_Layout");
    ASSERT_NE(layout, nullptr);
    // Offers the real layout's tree under the missing name, so the second Show finds what the
    // first did not.
    auto copy = std::make_unique<VisualTreeAsset>();
    copy->root = layout->root;
    engine::Resources::Inject("Missing_Layout", std::move(copy));
    Service()->Show();
    EXPECT_TRUE(Service()->IsVisible());
}

TEST_F(PanelTest, SectionsAreFoundSortedByNameAndExclusionsAreSkipped) {
    // The exclusion goes by CleanupFoldout, not by the displayed name Cleanup. Eight of the nine
    // sections remain.
    StartCore(TesterConfig(R"({"exclusionConfiguration":{"excludedFoldouts":["CleanupFoldout"]}})"));
    const auto* sections = Service()->toolFoldouts();
    ASSERT_NE(sections, nullptr);
    std::vector<std::string> names;
    for (const auto& s : *sections) names.push_back(s->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Application Metadata", "Basic App Info", "Console",
                                                "Console Log Files", "Custom Params", "FPS Counter",
                                                "Korrin Dev Buttons", "Time"}));
    EXPECT_TRUE(log_->Contains(engine::LogType::Log, "[TesterGUI] skipping CleanupFoldout due to exclusion in config node"));
}

TEST_F(PanelTest, AttachingNamesTheAppAndTellsHowManySections) {
    StartCore();
    Service()->Show();
    EXPECT_EQ(Root()->Q<Label>("appHeader")->text(), "[" + engine::Application::productName() + "  " +
                                                          engine::Application::identifier() + "]  " +
                                                          engine::Application::version());
    // The count includes Custom Params, which is attached but not displayed.
    EXPECT_EQ(Status(), "TesterGUI started with 9 foldouts.");
    EXPECT_NE(Section("Console"), nullptr);
    EXPECT_EQ(Section("Custom Params")->style.display, DisplayStyle::None);  // no parameter in the scene
}

TEST_F(PanelTest, LayoutSplitSharesTheWidthAndDensitySetsTheReferenceDpi) {
    StartCore();
    Service()->Show();
    VisualElement& root = *Root();
    // The stored split is the toolbar's share, 34 by default; the output takes the other 66 of
    // 100.
    EXPECT_FLOAT_EQ(root.Q("OutputPanel")->style.width.value, 66);
    EXPECT_FLOAT_EQ(root.Q("ToolbarPanel")->style.width.value, 34);
    auto split = root.Q<Slider>("ConsolePosSlider");
    split->set_value(95);
    // The slider stops at 80, and the clamped value, not the 95, is what gets stored and reported.
    EXPECT_FLOAT_EQ(split->value(), 80);
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_LAYOUT"), "80");
    EXPECT_EQ(Status(), "Layout split 80");

    struct Case {
        float value, dpi;
    };
    // The scale runs linearly from 85 to 400: a value of 50 gives 85 + 315 * 0.5 = 242.5. Values
    // outside 0 to 100 give the nearer end.
    for (auto c : {Case{0, 85}, Case{50, 242.5f}, Case{100, 400}})
        EXPECT_FLOAT_EQ(DocumentBinding::DpiOf(c.value), c.dpi) << c.value;
    EXPECT_FLOAT_EQ(DocumentBinding::DpiOf(-5), 85);
    EXPECT_FLOAT_EQ(DocumentBinding::DpiOf(120), 400);
    auto density = root.Q<Slider>("ScreenScaleSlider");
    density->set_value(50);
    EXPECT_FLOAT_EQ(TesterGUIDocumentHandler::Existing()->Doc()->panelSettings()->referenceDpi, 242.5f);
    EXPECT_EQ(Status(), "Setting dpi: 242.5");
}

TEST_F(PanelTest, TheSectionOpenedLastIsOpenAtTheNextShow) {
    StartCore();
    Service()->Show();
    Section("Time")->set_value(true);
    Section("Cleanup")->set_value(true);
    Section("Cleanup")->set_value(false);  // closing stores nothing
    // Opening Cleanup replaced the stored Time. Closing it leaves the entry alone, so it opens
    // again at the next Show.
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_FoldoutPref"), "Cleanup");
    Service()->Hide();
    Service()->Show();
    EXPECT_TRUE(Section("Cleanup")->value());
    EXPECT_FALSE(Section("Time")->value());
}

TEST_F(PanelTest, ThePanelIsDrawnInScreenPixelsAboveTheGame) {
    StartCore();
    Service()->Show();
    Step();
    const auto items = DrawList();
    ASSERT_FALSE(items.empty());
    bool sawClose = false;
    // Items without text carry a null pointer, so the pointer is tested before the comparison.
    for (const auto& item : items) sawClose = sawClose || (item.text && *item.text == "Close");
    EXPECT_TRUE(sawClose);
    // The first item spans the full 1080 pixels of the screen width, which shows that the list is
    // in screen pixels.
    EXPECT_FLOAT_EQ(items.front().rect.width, 1080);
}

}  // namespace
}  // namespace testertests
#endif
