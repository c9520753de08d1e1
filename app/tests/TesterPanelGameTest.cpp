// The tester panel in the game of a development build: the corner gesture through the engine's
// input opens it over the island, its sections include the game's own, the event log tells it
// shown and hidden, and a release build has none of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "app/host/GameHost.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/Core.h"

#if GAME_TESTER_PANEL
#include "tester/core/TesterGUIService.h"
#endif

namespace {

#if GAME_TESTER_PANEL

// A drag through the corners of the 1080 x 1920 screen (bottom-up pixels).
void Drag(GameHost& host, const std::vector<engine::Vector2>& points) {
    engine::InputInjector::TouchBegin(0, {540, 960});
    host.Step();
    for (const auto& p : points) {
        engine::InputInjector::TouchMove(0, p);
        host.Step();
    }
    engine::InputInjector::TouchEnd(0, points.back());
    host.Step();
}

TEST(TesterPanelInTheGame, TheGestureOpensThePanelAndTheEventLogTellsIt) {
    engine::testing::LogCapture log;
    setenv("GAME_TESTER_SEQUENCE", "TopLeft,TopRight,BottomRight", 1);
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    // The framework core outlives an engine run within one process (earlier tests ran hosts):
    // start it afresh, as the panel's "Core Reinit" does, so it reads the setting now.
    Velloran::Core::Deinitialize([] { Velloran::Core::Initialize(); });
    unsetenv("GAME_TESTER_SEQUENCE");
    engine::Screen::SetResolution(1080, 1920);
    host.StepFrames(5);
    auto panel = Velloran::Core::GetService<Velloran::TesterGUI::TesterGUIService>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible());

    Drag(host, {{50, 1870}, {540, 960}, {1030, 1870}, {1030, 50}});
    ASSERT_TRUE(panel->IsVisible());
    std::vector<std::string> names;
    for (const auto& s : *panel->toolFoldouts()) names.push_back(s->Name());
    EXPECT_NE(std::find(names.begin(), names.end(), "Korrin Dev Buttons"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Console"), names.end());

    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    host.Step();
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    host.Step();
    EXPECT_FALSE(panel->IsVisible());
    const auto texts = host.events().texts();
    const auto shown = std::find(texts.begin(), texts.end(), "tester panel shown");
    ASSERT_NE(shown, texts.end());
    EXPECT_NE(std::find(shown, texts.end(), "tester panel hidden"), texts.end());
    host.Shutdown();
}

#else

TEST(TesterPanelInTheGame, AReleaseBuildHasNoPanelNorDeveloperTools) {
    for (const char* type : {"Velloran.TesterGUI.TesterGUIService", "Velloran.TesterGUI.Launcher.TesterGUILauncherService",
                             "Velloran.TesterGUI.FpsCounter.FpsCounterService", "Velloran.TesterGUI.KorrinDevFoldout"})
        EXPECT_EQ(engine::TypeRegistry::Find(type), nullptr) << type;
}

#endif

}  // namespace
