#include "app/host/GameHost.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/diag/Debug.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenFrame.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "framework/core/Core.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "world/islands/IslandSceneManager.h"

GameHost::GameHost(GameHostOptions options) : options_(std::move(options)) {
    if (!(options_.step > 0.0f)) options_.step = 1.0f / 60.0f;
}

GameHost::~GameHost() {
    Shutdown();
}

void GameHost::RegisterScenes() {
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes()) {
        const std::string name = IslandSceneName(island);
        engine::SceneManager::RegisterSceneAsset(buildIndex, name, ScenePath(name));
    }
}

bool GameHost::Start() {
    if (running_) return true;
    engine::EngineOptions engineOptions;
    engineOptions.persistentPrefs = options_.persistentPrefs;
    engineOptions.persistentDataPath = options_.persistentDataPath;
    engineOptions.contentRoot = options_.contentRoot;
    engineOptions.logToStderr = options_.echoEngineLog;
    engine::Engine::Initialize(engineOptions);
    // The wall clock moves with the frames, not with the machine: a scripted run repeats itself.
    engine::WallClock::UseSystemClock(false);
    if (options_.screenWidth > 0 && options_.screenHeight > 0)
        engine::Screen::SetResolution(options_.screenWidth, options_.screenHeight);
    engine::ScreenFrame::SetEnabled(options_.drawScreen);
    frame_ = 0;
    running_ = true;
    if (!InstallPlatformTrust()) {
        Shutdown();
        return false;
    }

    events_.set_echo(options_.echoEvents);
    events_.Clear();
    events_.Attach([this] { return frame_; });

    // The framework starts itself before the first scene, when its configuration allows it.
    Velloran::Core::RuntimeInitializeOnLoad();
    if (options_.registerScenes)
        options_.registerScenes();
    else
        RegisterScenes();
    engine::SceneManager::LoadSceneImmediate(0);
    return true;
}

bool GameHost::InstallPlatformTrust() {
    std::string path = options_.trustedAuthoritiesFile;
    if (path.empty()) {
        const char* fromEnvironment = std::getenv(kTrustVariable);
        if (fromEnvironment) path = fromEnvironment;
    }
    if (path.empty()) return true;  // the system's store
    std::ifstream file(path, std::ios::binary);
    std::ostringstream pem;
    if (file) pem << file.rdbuf();
    if (!file || pem.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        engine::Debug::LogError("the platform's certificate authority file \"" + path +
                                "\" could not be read as PEM certificates");
        return false;
    }
    KorrinSDK::KorrinRequestRunner::UseHttpClient(std::make_shared<engine::HttpClient>(pem.str()));
    return true;
}

void GameHost::Step() {
    if (!running_) return;
    ++frame_;
    engine::Engine::Step(options_.step);
}

void GameHost::StepFrames(long frames) {
    for (long i = 0; i < frames && running_; ++i) Step();
}

long GameHost::RunScript(const engine::InputScript& script, const std::function<bool()>& stop) {
    if (!running_) return 0;
    engine::InputReplayer replayer(script);
    replayer.set_positionScale(engine::Vector2(static_cast<float>(engine::Screen::width()) / kScriptScreenWidth,
                                               static_cast<float>(engine::Screen::height()) / kScriptScreenHeight));
    replayer.Start();
    long ran = 0;
    while (running_ && !replayer.finished() && !engine::Application::quitRequested() && !(stop && stop())) {
        Step();
        ++ran;
    }
    replayer.Stop();
    return ran;
}

void GameHost::Shutdown() {
    if (!running_) return;
    running_ = false;
    engine::PlayerPrefs::Save();
    if (events_.attached()) events_.Note("saved");
    events_.Detach();
    engine::Engine::Shutdown();
    // The next run (a test, a second start) begins with the engine's own client again.
    KorrinSDK::KorrinRequestRunner::UseHttpClient(nullptr);
}
