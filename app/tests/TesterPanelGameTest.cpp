// The tester panel in the game of a development build: the corner gesture through the engine's
// input or the configuration at start opens it over the island, its sections include the game's
// own (the platform developer buttons, the scene's game speed), the event log tells it shown and
// hidden, and a release build has none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "app/host/GameHost.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/time/Time.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"

#if GAME_TESTER_PANEL
#include "engine/uitk/Controls.h"
#include "engine/uitk/UIDocument.h"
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

GameHostOptions QuietHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    return options;
}

std::shared_ptr<Velloran::TesterGUI::TesterGUIService> Panel() {
    return Velloran::Core::GetService<Velloran::TesterGUI::TesterGUIService>();
}

// A section of the shown panel by its name.
std::shared_ptr<engine::uitk::Foldout> Section(const std::string& name) {
    auto* handler = Velloran::TesterGUI::TesterGUIDocumentHandler::Existing();
    if (!handler || !handler->Doc()) return nullptr;
    for (const auto& f : handler->Doc()->rootVisualElement()->Query<engine::uitk::Foldout>({}, "foldout-toolbar"))
        if (f->text() == name) return f;
    return nullptr;
}

bool Tells(GameHost& host, const std::string& line) {
    const auto texts = host.events().texts();
    return std::find(texts.begin(), texts.end(), line) != texts.end();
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

// The scene's own custom parameter: the game speed on the game manager, which moves the time
// scale and the fixed step together.
TEST(TesterPanelInTheGame, CustomParamsOfferTheScenesGameSpeed) {
    engine::testing::LogCapture log;
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    Velloran::Core::Deinitialize([] { Velloran::Core::Initialize(); });  // see the gesture's test
    host.StepFrames(5);
    auto panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    auto section = Section("Custom Params");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->style.display, engine::uitk::DisplayStyle::Flex);
    std::vector<std::string> labels;
    for (const auto& l : section->Query<engine::uitk::Label>()) labels.push_back(l->text());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "[GameManager] Game speed"), labels.end());
    std::shared_ptr<engine::uitk::Slider> speed;
    for (const auto& s : section->Query<engine::uitk::Slider>())
        if (s->label() == "Game speed") speed = s;
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->value(), 1);
    EXPECT_FLOAT_EQ(speed->lowValue(), 0);
    EXPECT_FLOAT_EQ(speed->highValue(), 2);

    const float step = engine::Time::fixedDeltaTime();
    speed->set_value(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step * 0.5f);
    speed->set_value(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step);
    panel->Hide();
    host.Shutdown();
}

// A development configuration that asks for the panel at start opens it with no gesture, while
// no open or closed state is stored yet.
TEST(TesterPanelInTheGame, TheConfigurationOpensThePanelAtStart) {
    engine::testing::LogCapture log;
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    const std::optional<std::string> shipped = engine::Resources::LoadText("Core/config");
    ASSERT_TRUE(shipped);
    engine::Json config = engine::Json::parse(*shipped);
    EXPECT_FALSE(config.contains("TesterGUIConfigNode"));  // the shipped one keeps the defaults
    config["TesterGUIConfigNode"] = {{"generalConfiguration", {{"showOnStartup", true}}}};
    engine::Resources::InjectText("Core/config", config.dump());
    Velloran::ConfigTools::LoadConfig(true);
    // The core starts afresh (see the gesture's test), reading this configuration.
    Velloran::Core::Deinitialize([] { Velloran::Core::Initialize(); });
    host.StepFrames(5);
    auto panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_NE(Section("Korrin Dev Buttons"), nullptr);
    EXPECT_TRUE(Tells(host, "tester panel shown"));

    // Later runs of this process read the shipped configuration again.
    engine::Resources::InjectText("Core/config", *shipped);
    Velloran::ConfigTools::LoadConfig(true);
    panel->Hide();
    host.Shutdown();
}

#else

TEST(TesterPanelInTheGame, AReleaseBuildHasNoPanelNorDeveloperTools) {
    for (const char* type : {"Velloran.TesterGUI.TesterGUIService", "Velloran.TesterGUI.Launcher.TesterGUILauncherService",
                             "Velloran.TesterGUI.FpsCounter.FpsCounterService", "Velloran.TesterGUI.KorrinDevFoldout"})
        EXPECT_EQ(engine::TypeRegistry::Find(type), nullptr) << type;
    // The scene documents' parameter receivers load as an empty component, without an unknown-type error.
    EXPECT_NE(engine::TypeRegistry::Find("Velloran.TesterGUI.ParameterReceiver"), nullptr);
}

#endif

}  // namespace
