/*
 * Gives each test its own engine, folders and configuration, then takes them down in reverse. The
 * log is captured before the engine starts, so messages from its start are recorded too.
 */
#include "FrameworkFixture.h"

#include "engine/platform/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"

namespace frameworktests {

void FrameworkTest::SetUp() {
    dir_ = std::make_unique<engine::testing::TempDir>();
    log_ = std::make_unique<engine::testing::LogCapture>();
    engine::EngineOptions options;
    options.persistentDataPath = (dir_->path() / "data").string();
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Application::facts().persistentDataPath = (dir_->path() / "data").string();
    engine::Application::facts().temporaryCachePath = (dir_->path() / "cache").string();
    engine::PlayerPrefs::UseMemoryStore();
    UseConfig("{}");
}

void FrameworkTest::TearDown() {
    // The core has to stop while the engine still exists; resetting the type source then keeps one
    // test's services out of the next.
    if (Velloran::Core::IsInitialized()) Velloran::Core::Deinitialize(nullptr);
    Velloran::Core::SetServiceTypeSource(nullptr);
    engine::Engine::Shutdown();
    engine::Resources::UnloadAll();
    // Released last, so the log capture and the temporary folder outlast the engine's shutdown.
    log_.reset();
    dir_.reset();
}

void FrameworkTest::UseConfig(const std::string& json) {
    engine::Resources::InjectText("Core/config", json);
    // Loads at once, so the injected text is in effect when this returns.
    Velloran::ConfigTools::LoadConfig(true);
}

void FrameworkTest::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(delta);
}

std::string FrameworkTest::AllLogText() const {
    std::string out;
    for (const auto& m : log_->messages()) out += m.text + "\n";
    return out;
}

std::string ConfigWith(const std::vector<std::string>& entries) {
    std::string out = "{";
    // The comma goes before every entry but the first: two entries give {a,b} and none gives {}.
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "}";
}

}  // namespace frameworktests
