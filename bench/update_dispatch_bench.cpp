// Update dispatch over 10,000 behaviours (goal: under 5 ns a call). BM_UpdatePass times the
// Update pass of a frame alone (from the first behaviour's Update to the systems' update that
// follows the pass); BM_Frame times whole frames, whose Update and LateUpdate passes both walk
// every behaviour, divided by the behaviours.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Counter : engine::MonoBehaviour {
    static inline int64_t calls = 0;
    void Update() override { ++calls; }
};

struct Stopwatch : engine::MonoBehaviour, engine::EngineSystem {
    Clock::time_point started, stopped;
    void Update() override { started = Clock::now(); }
    void OnUpdate() override { stopped = Clock::now(); }
};

constexpr int kBehaviours = 10000;

Stopwatch* StartWorld() {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Time::set_fixedDeltaTime(1000.0f);  // no fixed steps
    auto* watch = engine::GameObject::Create("Watch")->AddComponent<Stopwatch>();
    engine::Engine::AddSystem(watch);
    for (int i = 0; i < kBehaviours; ++i) engine::GameObject::Create("B")->AddComponent<Counter>();
    engine::Engine::Step(1.0f / 60);  // everyone starts
    return watch;
}

void Report(benchmark::State& state, int64_t callsBefore) {
    if (Counter::calls - callsBefore != static_cast<int64_t>(state.iterations()) * kBehaviours)
        state.SkipWithError("an Update was skipped or repeated");
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::Shutdown();
}

void BM_UpdatePass(benchmark::State& state) {
    Stopwatch* watch = StartWorld();
    const int64_t before = Counter::calls;
    for (auto _ : state) {
        engine::Engine::Step(1.0f / 60);
        state.SetIterationTime(std::chrono::duration<double>(watch->stopped - watch->started).count());
    }
    Report(state, before);
}
BENCHMARK(BM_UpdatePass)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    StartWorld();
    const int64_t before = Counter::calls;
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    Report(state, before);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
