/*
 * Builds and tears down the world that the panel tests run in, and looks up elements in the shown
 * panel. SetUp prepares the engine only; a test calls StartCore itself, so it can change
 * application facts or settings first. The lookups start from Root, which is null while no panel
 * is shown, and they return null or an empty text when nothing matches.
 */
#if GAME_TESTER_PANEL
#include "TesterFixture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"

namespace testertests {

using namespace engine::uitk;

void TesterTest::SetUp() {
    dir_ = std::make_unique<engine::testing::TempDir>();
    log_ = std::make_unique<engine::testing::LogCapture>();
    engine::EngineOptions options;
    options.persistentDataPath = (dir_->path() / "data").string();
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Application::facts().persistentDataPath = (dir_->path() / "data").string();
    engine::PlayerPrefs::UseMemoryStore();
    // A portrait screen; the launcher's touch points and the expected panel width of 1080 depend
    // on it.
    engine::Screen::SetResolution(1080, 1920);
}

void TesterTest::TearDown() {
    // The core stops while the engine its services use is still up. The log and the folder go
    // last, so both still exist during the shutdown.
    StopCore();
    engine::Engine::Shutdown();
    engine::Resources::UnloadAll();
    log_.reset();
    dir_.reset();
}

void TesterTest::StartCore(const std::string& configJson, std::vector<std::string> extraServices) {
    // The text has to be in place before LoadConfig reads it, and the configuration has to be
    // loaded before the core starts its services.
    engine::Resources::InjectText("Core/config", configJson);
    Velloran::ConfigTools::LoadConfig(true);
    std::vector<std::string> names = {"Velloran.IHostService", "Velloran.TesterGUI.TesterGUIService",
                                      "Velloran.TesterGUI.FpsCounter.FpsCounterService",
                                      "Velloran.TesterGUI.Launcher.TesterGUILauncherService"};
    names.insert(names.end(), extraServices.begin(), extraServices.end());
    // The list is captured by copy because the source stays installed after this call returns,
    // until StopCore clears it.
    Velloran::Core::SetServiceTypeSource([names] {
        std::vector<const engine::TypeInfo*> types;
        for (const auto& n : names) types.push_back(engine::TypeRegistry::Find(n));
        return types;
    });
    Velloran::Core::Initialize(nullptr);
}

void TesterTest::StopCore() {
    // The check lets a test stop the core itself and TearDown call this again.
    if (Velloran::Core::IsInitialized()) Velloran::Core::Deinitialize(nullptr);
    Velloran::Core::SetServiceTypeSource(nullptr);
}

std::shared_ptr<Velloran::TesterGUI::TesterGUIService> TesterTest::Service() const {
    return Velloran::Core::GetService<Velloran::TesterGUI::TesterGUIService>();
}

void TesterTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
}

VisualElement* TesterTest::Root() const {
    auto* handler = Velloran::TesterGUI::TesterGUIDocumentHandler::Existing();
    if (!handler || !handler->Doc()) return nullptr;
    return handler->Doc()->rootVisualElement();
}

std::shared_ptr<Foldout> TesterTest::Section(const std::string& name) const {
    VisualElement* root = Root();
    if (!root) return nullptr;
    // Only foldouts with the toolbar class count, so a plain foldout inside a section is not taken
    // for a section of the same name.
    for (const auto& f : root->Query<Foldout>({}, "foldout-toolbar"))
        if (f->text() == name) return f;
    return nullptr;
}

std::shared_ptr<Button> TesterTest::ButtonOf(VisualElement& root, const std::string& text) {
    for (const auto& b : root.Query<Button>())
        if (b->text() == text) return b;
    return nullptr;
}

std::shared_ptr<Toggle> TesterTest::ToggleOf(VisualElement& root, const std::string& label) {
    for (const auto& t : root.Query<Toggle>())
        if (t->label() == label) return t;
    return nullptr;
}

std::shared_ptr<Slider> TesterTest::SliderOf(VisualElement& root, const std::string& label) {
    for (const auto& s : root.Query<Slider>())
        if (s->label() == label) return s;
    return nullptr;
}

std::shared_ptr<Foldout> TesterTest::FoldoutOf(VisualElement& root, const std::string& text) {
    for (const auto& f : root.Query<Foldout>())
        if (f->text() == text) return f;
    return nullptr;
}

std::vector<std::string> TesterTest::LabelTexts(VisualElement& root) {
    std::vector<std::string> out;
    for (const auto& l : root.Query<Label>())
        if (!l->text().empty()) out.push_back(l->text());
    return out;
}

std::string TesterTest::Status() const {
    VisualElement* root = Root();
    if (!root) return {};
    auto bar = root->Q("statusBar");
    // Takes the first label inside the bar; a hidden panel, a missing bar and a missing label all
    // give an empty text.
    auto label = bar ? bar->Q<Label>() : nullptr;
    return label ? label->text() : std::string();
}

std::string TesterConfig(const std::string& nodeJson) {
    // The text is inserted as it is, so it must be a complete JSON object: {"a":1} gives
    // {"TesterGUIConfigNode":{"a":1}}.
    return "{\"TesterGUIConfigNode\":" + nodeJson + "}";
}

}  // namespace testertests

#endif  // GAME_TESTER_PANEL
