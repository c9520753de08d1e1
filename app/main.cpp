// The game host: brings the engine up, loads build index 0 and runs the frame loop headless at
// the target frame rate, for a given number of frames or until stopped (Ctrl-C or a quit
// request from the game).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "framework/core/Core.h"
#include "world/game/GameManager.h"
#include "world/islands/IslandSceneManager.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

struct HostOptions {
    long frames = -1;   // -1: until stopped
    bool paced = true;  // sleep to keep the target frame rate
    bool quiet = false;
};

void PrintUsage() {
    std::puts(
        "usage: game_app [--frames N] [--fast] [--quiet]\n"
        "  --frames N  run N frames, then quit (default: until Ctrl-C)\n"
        "  --fast      do not wait between frames (game time still advances one frame step each)\n"
        "  --quiet     do not echo the engine log");
}

bool ParseArgs(int argc, char** argv, HostOptions& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            out.frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || out.frames < 0) {
                std::fprintf(stderr, "game_app: --frames needs a whole number >= 0\n");
                return false;
            }
        } else if (arg == "--fast") {
            out.paced = false;
        } else if (arg == "--quiet") {
            out.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "game_app: unknown argument '%s'\n", arg.c_str());
            PrintUsage();
            return false;
        }
    }
    return true;
}

// The nine scenes of the build list by the island scene manager's build indexes, each opening with
// the scene-wide objects every island carries: the game manager, the island scene manager and, on
// islands the player explores, the recorder of the last visited island. The rest of a scene is
// authored content.
void RegisterIslandScenes() {
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes()) {
        const IslandScene scene = island;
        engine::SceneManager::RegisterScene(buildIndex, IslandSceneName(scene), [scene](engine::Scene&) {
            engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            engine::GameObject::Create("IslandSceneManager")->AddComponent<IslandSceneManager>();
            if (IslandSceneManager::IsExplorableIsland(scene))
                engine::GameObject::Create("LastVisitedIsland")->AddComponent<LastVisitedIslandRecorder>();
        });
    }
}

void DescribeScene(const engine::Scene* scene) {
    if (!scene) {
        std::puts("no scene loaded");
        return;
    }
    const auto roots = scene->GetRootGameObjects();
    std::printf("loaded scene %d \"%s\" with %zu root objects\n", scene->buildIndex(), scene->name().c_str(),
                roots.size());
    for (const engine::GameObject* go : roots) std::printf("  - %s\n", go->name().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    if (!ParseArgs(argc, argv, options)) return 2;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::EngineOptions engineOptions;
    engineOptions.persistentPrefs = true;
    engineOptions.logToStderr = !options.quiet;
    engine::WallClock::UseSystemClock(true);
    engine::Engine::Initialize(engineOptions);
    engine::Time::set_targetFrameRate(60);
    // The framework starts itself before the first scene, when its configuration allows it.
    Velloran::Core::RuntimeInitializeOnLoad();

    // The build list; a start always opens GrassLand, whose island scene manager sends a returning
    // player on to the island last visited.
    RegisterIslandScenes();
    engine::SceneManager::LoadSceneImmediate(0);
    std::printf("%s %s on the headless engine\n", engine::Application::productName().c_str(),
                engine::Application::version().c_str());
    DescribeScene(engine::SceneManager::GetActiveScene());

    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    long frame = 0;
    while (!stopRequested && !engine::Application::quitRequested() &&
           (options.frames < 0 || frame < options.frames)) {
        const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
        const float step = 1.0f / static_cast<float>(fps);
        engine::Engine::Step(step);
        ++frame;
        if (options.paced) {
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
    }
    std::printf("ran %ld frames (%.2f s of game time); framework core %s\n", frame, engine::Time::time(),
                Velloran::Core::IsInitialized() ? "initialised" : "not initialised");
    engine::Engine::Shutdown();
    return 0;
}
