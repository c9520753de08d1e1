// The tester panel tests' fixture: a fresh engine (settings in memory, the data folder in a
// temporary folder), a captured log, and the framework core started over the host service and
// the tester panel's services with a chosen configuration. Helpers find a section's foldout in
// the shown panel, buttons by their text, and step frames with an explicit delta.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/uitk/UIDocument.h"
#include "tester/core/TesterGUIService.h"

namespace testertests {

class TesterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the core with the host, the panel, the frame-time counter and the launcher (and the
    // extra service types named), reading `configJson` as the configuration document.
    void StartCore(const std::string& configJson = "{}", std::vector<std::string> extraServices = {});
    void StopCore();
    std::shared_ptr<Velloran::TesterGUI::TesterGUIService> Service() const;
    static void Step(int frames = 1, float dt = 1.0f / 60.0f);

    // The shown panel's root; null while hidden.
    engine::uitk::VisualElement* Root() const;
    // The foldout of a section by its name, in the shown panel.
    std::shared_ptr<engine::uitk::Foldout> Section(const std::string& name) const;
    // The first button of that text under `root`.
    static std::shared_ptr<engine::uitk::Button> ButtonOf(engine::uitk::VisualElement& root, const std::string& text);
    static std::shared_ptr<engine::uitk::Toggle> ToggleOf(engine::uitk::VisualElement& root, const std::string& label);
    static std::shared_ptr<engine::uitk::Slider> SliderOf(engine::uitk::VisualElement& root, const std::string& label);
    static std::shared_ptr<engine::uitk::Foldout> FoldoutOf(engine::uitk::VisualElement& root, const std::string& text);
    static std::vector<std::string> LabelTexts(engine::uitk::VisualElement& root);
    // The status line's text.
    std::string Status() const;

    std::unique_ptr<engine::testing::TempDir> dir_;
    std::unique_ptr<engine::testing::LogCapture> log_;
};

// A configuration document holding a tester node with the given inner JSON.
std::string TesterConfig(const std::string& nodeJson);

}  // namespace testertests
