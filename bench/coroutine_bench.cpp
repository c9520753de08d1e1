// Coroutine resumes per second: 1,000 behaviours each running one routine that waits a frame at a
// time (BM_RoutineResumes), and a task awaiting completions made on the main thread, which
// resume it inline (BM_TaskResumes).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/async/Task.h"
#include "engine/time/Time.h"

namespace {

constexpr int kRoutines = 1000;
int64_t resumes = 0;

engine::Routine EveryFrame() {
    for (;;) {
        co_yield nullptr;
        ++resumes;
    }
}

struct Looper : engine::MonoBehaviour {
    void Start() override { StartCoroutine(EveryFrame()); }
};

void BM_RoutineResumes(benchmark::State& state) {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Time::set_fixedDeltaTime(1000.0f);  // no fixed steps
    for (int i = 0; i < kRoutines; ++i) engine::GameObject::Create("R")->AddComponent<Looper>();
    engine::Engine::Step(1.0f / 60);  // every routine started
    const int64_t before = resumes;
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    if (resumes - before != static_cast<int64_t>(state.iterations()) * kRoutines)
        state.SkipWithError("a routine was skipped or resumed twice");
    state.counters["resumes_per_s"] =
        benchmark::Counter(static_cast<double>(resumes - before), benchmark::Counter::kIsRate);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

engine::Task<void> AwaitEach(const engine::TaskCompletionSource<int>* source, int64_t* count) {
    for (;;) {
        const int value = co_await source->Task();
        if (value < 0) co_return;
        ++*count;
    }
}

void BM_TaskResumes(benchmark::State& state) {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);  // completions on this thread resume awaiters inline
    engine::TaskCompletionSource<int> source;
    int64_t count = 0;
    engine::Task<void> loop = AwaitEach(&source, &count);
    for (auto _ : state) {
        engine::TaskCompletionSource<int> done = source;
        source = engine::TaskCompletionSource<int>();
        done.SetResult(1);  // the awaiter resumes here and goes on to wait on the new source
    }
    source.SetResult(-1);
    if (count != static_cast<int64_t>(state.iterations()) || !loop.IsCompleted())
        state.SkipWithError("an awaiter was not resumed");
    state.counters["resumes_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_TaskResumes);

}  // namespace

BENCHMARK_MAIN();
