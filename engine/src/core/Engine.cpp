// The frame loop: one Step is one frame, its phases in the order documented in Engine.h. Also
// start-up, application events and shutdown (which leaves the engine ready to start again).
#include "engine/core/Engine.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "async/CoroutineScheduler.h"
#include "core/EngineInternal.h"
#include "core/LifecycleDriver.h"
#include "engine/platform/Application.h"
#include "engine/async/Async.h"
#include "engine/time/Clock.h"
#include "engine/diag/Debug.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/net/Http.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "render/RenderPipeline.h"

namespace engine {

namespace {

struct EngineState {
    bool initialized = false;
    std::thread::id mainThread = std::this_thread::get_id();
    bool paused = false;
    bool focused = true;
    std::vector<EngineSystem*> systems;  // ascending order()
    // The systems of each phase under way (a system may start a scene load, which walks the
    // systems again); removed ones are nulled. Kept between frames to avoid allocating.
    std::vector<std::vector<EngineSystem*>> walks;
    size_t depth = 0;
};

EngineState& State() {
    static EngineState* state = new EngineState();
    return *state;
}

// Calls fn on each system; systems added meanwhile wait for the next phase, removed ones are
// skipped. An exception from a system is logged and the others still run.
template <class F>
void EachSystem(F&& fn) {
    EngineState& s = State();
    if (s.walks.size() <= s.depth) s.walks.resize(s.depth + 1);
    const size_t level = s.depth++;
    s.walks[level].assign(s.systems.begin(), s.systems.end());
    for (size_t i = 0; i < s.walks[level].size(); ++i)
        if (EngineSystem* sys = s.walks[level][i]) LifecycleDriver::Guarded(nullptr, [&] { fn(sys); });
    s.walks[level].clear();
    --s.depth;
}

std::vector<RunReset>& RunResets() {
    static auto* resets = new std::vector<RunReset>();
    return *resets;
}

}  // namespace

bool AddRunReset(RunReset reset) {
    RunResets().push_back(reset);
    return true;
}

void internal::NotifySceneUnloading() {
    EachSystem([](EngineSystem* s) { s->OnSceneUnloading(); });
}

void Engine::Initialize(const EngineOptions& options) {
    EngineState& s = State();
    if (s.initialized) {
        Debug::LogWarning("Engine::Initialize: already running; shutting down first");
        Shutdown();
    }
    s.mainThread = std::this_thread::get_id();
    MainThreadDispatcher::SetMainThread();
    s.paused = false;
    s.focused = true;
    Application::set_isFocused(true);  // a new run starts focused
    Debug::set_echoToStderr(options.logToStderr);
    Time::Reset();
    for (RunReset reset : RunResets()) reset();
    Random::InitState(static_cast<int>(options.randomSeed));
    if (!options.persistentDataPath.empty())
        Application::facts().persistentDataPath = options.persistentDataPath;
    if (!options.contentRoot.empty()) Resources::set_contentRoot(options.contentRoot);
    // A run starts from its own stored settings: what an earlier run of the process kept in memory
    // is dropped before the file opens, so it never lands in that file.
    PlayerPrefs::UseMemoryStore();
    if (options.persistentPrefs)
        PlayerPrefs::OpenFileStore(Application::persistentDataPath() + "/PlayerPrefs.sqlite");
    s.initialized = true;
}

bool Engine::initialized() {
    return State().initialized;
}

bool Engine::IsMainThread() {
    return std::this_thread::get_id() == State().mainThread;
}

void Engine::Step(float realDeltaSeconds) {
    // 1. clocks, input
    Time::BeginFrame(realDeltaSeconds);
    WallClock::Advance(realDeltaSeconds);
    EachSystem([](EngineSystem* sys) { sys->OnFrameStart(); });
    // 2. async completions and main-thread work
    AsyncRuntime::Tick(Time::realtimeSinceStartupAsDouble());
    // 3. fixed steps: fixed time catches up with scaled time in whole steps
    while (Time::FixedStepDue()) {
        const float step = Time::fixedDeltaTime();
        Time::BeginFixedStep();
        LifecycleDriver::RunStarts();
        LifecycleDriver::RunFixedUpdate();
        CoroutineScheduler::RunFixed();
        EachSystem([step](EngineSystem* sys) { sys->OnFixedStep(step); });
        Time::EndFixedStep();
    }
    // 4. Start, Update, routines and Invoke calls, systems' update
    LifecycleDriver::RunStarts();
    LifecycleDriver::RunUpdate();
    CoroutineScheduler::RunUpdate();
    EachSystem([](EngineSystem* sys) { sys->OnUpdate(); });
    // 5. LateUpdate, systems' late update and render
    LifecycleDriver::RunLateUpdate();
    EachSystem([](EngineSystem* sys) { sys->OnLateUpdate(); });
    EachSystem([](EngineSystem* sys) { sys->OnRender(); });
    // 6. end of frame
    CoroutineScheduler::RunEndOfFrame();
    EachSystem([](EngineSystem* sys) { sys->OnEndOfFrame(); });
    // 7. destruction, scene loads, stored settings
    LifecycleDriver::ProcessDestroys();
    SceneManager::ProcessPendingLoads();
    LifecycleDriver::ProcessDestroys();  // what the load's callbacks destroyed
    PlayerPrefs::EndFrame();
}

void Engine::SetPaused(bool paused) {
    EngineState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    LifecycleDriver::BroadcastPause(paused);
    if (paused) PlayerPrefs::Save();
}

void Engine::SetFocused(bool focused) {
    EngineState& s = State();
    if (s.focused == focused) return;
    s.focused = focused;
    LifecycleDriver::BroadcastFocus(focused);
    LifecycleDriver::Guarded(nullptr, [focused] { Application::set_isFocused(focused); });
    if (!focused) PlayerPrefs::Save();
}

void Engine::Shutdown() {
    EngineState& s = State();
    LifecycleDriver::BroadcastQuit();
    SceneManager::UnloadAll();
    LifecycleDriver::ProcessDestroys();
    CoroutineScheduler::Clear();
    // Requests still in flight are cancelled like pending delays: their callbacks run now, with
    // cancelled responses, and never in a later run or at exit.
    HttpClient::CancelAll();
    AsyncRuntime::Reset();
    LifecycleDriver::Reset();
    Resources::UnloadAll();
    render::ReleaseAll();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    s.systems.clear();
    for (auto& walk : s.walks) std::fill(walk.begin(), walk.end(), nullptr);
    s.initialized = false;
}

void Engine::AddSystem(EngineSystem* system) {
    EngineState& s = State();
    if (!system || std::find(s.systems.begin(), s.systems.end(), system) != s.systems.end()) return;
    auto at = std::upper_bound(s.systems.begin(), s.systems.end(), system,
                               [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    s.systems.insert(at, system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    EngineState& s = State();
    std::erase(s.systems, system);
    for (auto& walk : s.walks)
        std::replace(walk.begin(), walk.end(), system, static_cast<EngineSystem*>(nullptr));
}

}  // namespace engine
