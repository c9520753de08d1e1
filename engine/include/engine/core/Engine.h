// Engine: start-up, the frame loop and shutdown. The host (app/) and test fixtures own the one
// engine instance of the process. One call to Step is one frame, in this order:
//   1. clocks advance (Time, WallClock); systems' OnFrameStart (input)
//   2. AsyncRuntime tick: main-thread dispatcher work, due task delays, HTTP completions
//   3. fixed steps (none, one or several): pending Starts, FixedUpdate, WaitForFixedUpdate
//      routines, systems' OnFixedStep (physics, triggers)
//   4. pending Starts, then Update; routines waiting a frame / seconds / a condition resume;
//      Invoke calls; systems' OnUpdate (animation, navigation, particles, audio)
//   5. LateUpdate; systems' OnLateUpdate, then OnRender (cameras)
//   6. routines waiting for the end of the frame
//   7. objects destroyed this frame go (OnDisable for the whole subtree, parents first, then
//      OnDestroy, children first); a requested scene load happens; stored settings written this
//      frame are flushed
// Objects added during any phase never make another object's callback run twice or be skipped.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A part of the runtime (physics, animation, input, UI, rendering, audio) driven by the frame
// loop. Systems register with Engine::AddSystem and are called in ascending order().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void OnFrameStart() {}
    virtual void OnFixedStep(float /*fixedDelta*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloading() {}
};

struct EngineOptions {
    // Stored settings: in memory (tests) or an SQLite file in the persistent data folder.
    bool persistentPrefs = false;
    std::string persistentDataPath;  // "" keeps Application's default
    std::string contentRoot;         // "" keeps the build's content folder
    uint32_t randomSeed = 12345;
    bool logToStderr = true;
};

// Process-wide state that lives outside any object (a runtime area's settings and records, a game
// class's statics: switches, trackers, the local player) cannot be reached by Shutdown. Whoever
// owns such state adds one reset for it here, from a static initialiser in its own source file:
//
//     ENGINE_RUN_RESET([] { Haptics::lastThrottledTime = 0; });
//
// Engine::Initialize runs every reset (in the order they were added, which across files is not
// fixed, so each reset stands alone), so every run and every test starts from the same state and
// no test puts such state back by hand. Returns true so that it can initialise a constant.
using RunReset = void (*)();
bool AddRunReset(RunReset reset);

class Engine {
public:
    // Also puts the process-wide state back to its defaults through every reset added with
    // AddRunReset: the scene build list, physics settings and layer names, the walkable area, the
    // audio timeline and listener, haptic and notification records, input, and the game's own
    // statics.
    static void Initialize(const EngineOptions& options = {});
    static bool initialized();
    // One frame of `realDeltaSeconds` of real time (scaled by Time::timeScale for game time).
    static void Step(float realDeltaSeconds);
    // Application events, raised on every active behaviour (tests and the host call these).
    static void SetPaused(bool paused);    // OnApplicationPause; pausing flushes stored settings
    static void SetFocused(bool focused);  // OnApplicationFocus; losing focus flushes
    // OnApplicationQuit on every behaviour, then every object is destroyed, settings flushed,
    // systems and async work shut down. Initialize may be called again afterwards (tests).
    static void Shutdown();

    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);

    // The thread that called Initialize.
    static bool IsMainThread();
};

}  // namespace engine

#define ENGINE_RUN_RESET_CONCAT2(a, b) a##b
#define ENGINE_RUN_RESET_CONCAT(a, b) ENGINE_RUN_RESET_CONCAT2(a, b)
// Adds a run reset (engine::AddRunReset) from a static initialiser, at namespace scope in a source
// file. The constant it initialises is numbered by __COUNTER__, which counts through the whole
// translation unit: two resets never clash, not even when a unity build compiles several sources
// as one.
#define ENGINE_RUN_RESET(...)                                                                 \
    [[maybe_unused]] static const bool ENGINE_RUN_RESET_CONCAT(engineRunReset_, __COUNTER__) = \
        ::engine::AddRunReset(__VA_ARGS__)
