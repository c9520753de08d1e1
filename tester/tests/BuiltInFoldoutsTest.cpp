/*
 * Works the panel's stock sections through their buttons and sliders and checks what reaches the
 * engine as well as what the widgets show. Each test starts the core, shows the panel and only
 * then looks a section up by its title. Results are read from the engine's time and application
 * state, stored settings, the file system, the log and the status line.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TesterFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "tester/foldouts/BuiltInFoldouts.h"

using namespace Velloran::TesterGUI;
using namespace engine::uitk;
namespace fs = std::filesystem;

namespace testertests {
namespace {

class BuiltInTest : public TesterTest {
protected:
    Foldout& Open(const std::string& name) {
        auto section = Section(name);
        EXPECT_NE(section, nullptr) << name;
        return *section;
    }
};

TEST_F(BuiltInTest, TimeButtonsSetTheScaleWhileTheSliderShowsAtMostTwo) {
    StartCore();
    Service()->Show();
    Foldout& time = Open("Time");
    ButtonOf(time, "Time Scale=4")->Click();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 4);
    auto scale = SliderOf(time, "Time Scale:");
    // The slider stops at 2 while the engine keeps 4. Its limited value must not be written back,
    // or pressing the button would leave the game at scale 2.
    EXPECT_FLOAT_EQ(scale->value(), 2);
    EXPECT_EQ(Status(), "Time Scale=4 clicked");

    scale->set_value(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    const auto scaleLabels = LabelTexts(time);
    EXPECT_NE(std::find(scaleLabels.begin(), scaleLabels.end(), "Time scale: 0.5"), scaleLabels.end());

    // A frame rate is a whole number, so 59.7 is cut to 59, not rounded to 60, and the slider is
    // moved to the value really in use.
    SliderOf(time, "Target Frame Rate")->set_value(59.7f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 59);
    EXPECT_FLOAT_EQ(SliderOf(time, "Target Frame Rate")->value(), 59);
    const auto labels = LabelTexts(time);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Target Frame Rate =59"), labels.end());
}

TEST_F(BuiltInTest, CustomParamsListTheScenesParametersAndClampToTheRange) {
    auto* go = engine::GameObject::Create("Player");
    auto* speed = go->AddComponent<ParameterReceiver>();
    speed->parameterName = "Speed";
    speed->range = {1, 5};
    // Starts outside the range of 1 to 5, to show that building the section corrects the component
    // too: 9 becomes 5 in the slider and in the receiver, before anyone moves the slider.
    speed->value = 9;
    StartCore();
    Service()->Show();
    Foldout& section = Open("Custom Params");
    EXPECT_EQ(section.style.display, DisplayStyle::Flex);
    const auto labels = LabelTexts(section);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "[Player] Speed"), labels.end());
    auto slider = SliderOf(section, "Speed");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(speed->value, 5);
    slider->set_value(2.5f);
    EXPECT_FLOAT_EQ(speed->value, 2.5f);
}

TEST_F(BuiltInTest, CleanupActsOnlyOnConfirm) {
    StartCore();
    const fs::path data = engine::Application::persistentDataPath();
    fs::create_directories(data / "sub");
    // The file sits in a subfolder, so the deletion has to be recursive to pass.
    std::ofstream(data / "sub" / "Old.log") << "x";
    engine::PlayerPrefs::SetInt("SomeKey", 3);
    Service()->Show();
    Foldout& cleanup = Open("Cleanup");
    auto clearData = FoldoutOf(cleanup, "Clear Persistent Data Path");
    // Cancel comes first, while there is still something to lose; the same file then proves that
    // Confirm did the work.
    ButtonOf(*clearData, "Cancel")->Click();
    EXPECT_TRUE(fs::exists(data / "sub" / "Old.log"));
    ButtonOf(*clearData, "Confirm")->Click();
    EXPECT_FALSE(fs::exists(data));
    // Files and stored settings are separate clean-ups: confirming the first must leave the key
    // for the second to delete.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("SomeKey"));

    ButtonOf(*FoldoutOf(cleanup, "Clear Stored Settings"), "Confirm")->Click();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SomeKey"));
    EXPECT_TRUE(log_->Contains(engine::LogType::Log, "[Cleanup] Deleted every stored setting"));

    ButtonOf(*FoldoutOf(cleanup, "CrashTest"), "Confirm")->Click();  // off Android the bridge refuses
    EXPECT_TRUE(log_->Contains(engine::LogType::Log, "Starting crash test (Android only)"));
    ButtonOf(*FoldoutOf(cleanup, "Quit"), "Confirm")->Click();
    // Only the request is checked; the test process itself goes on running.
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(BuiltInTest, AppInfoAndMetadataShowTheBuildsFacts) {
    StartCore("{\"core_applicationMetadata\":{\"appStoreId\":\"\"}}", {"Velloran.ApplicationMetadataService"});
    Service()->Show();
    const auto info = LabelTexts(Open("Basic App Info"));
    EXPECT_NE(std::find(info.begin(), info.end(), "Company name: " + engine::Application::companyName()), info.end());
    // Company name, data path and identifier are compared with what the engine reports at run
    // time, but the platform with a fixed text, so this test needs an Application that reports
    // Android.
    EXPECT_NE(std::find(info.begin(), info.end(), "Platform: Android"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), engine::Application::persistentDataPath()), info.end());

    const auto meta = LabelTexts(Open("Application Metadata"));
    EXPECT_NE(std::find(meta.begin(), meta.end(), engine::Application::identifier()), meta.end());
    EXPECT_NE(std::find(meta.begin(), meta.end(), "AppStore Id (meta) :"), meta.end());
    EXPECT_NE(std::find(meta.begin(), meta.end(), "no value"), meta.end());
}

}  // namespace
}  // namespace testertests
#endif
