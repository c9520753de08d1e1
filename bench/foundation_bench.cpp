// Foundation costs: one SecurePrefs write and read (SHA-256 of the key, AES of the value, Base64;
// the engine's store writes to disk once per frame, so in-memory cost is what a caller pays), and
// one frame of the delayed-action scheduler, the tween engine and the timers with 10,000 live
// entries each (a whole engine frame of a scene holding only that service; the entries are spread
// so that some fall due in every frame).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TimerManager.h"
#include "foundation/scheduling/TweenEngine.h"

namespace {

constexpr int kLiveEntries = 10'000;

// The engine for one benchmark, stored settings in memory, no log echo.
class EngineRun {
public:
    EngineRun() {
        engine::EngineOptions options;
        options.persistentPrefs = false;
        options.logToStderr = false;
        engine::Engine::Initialize(options);
        engine::Engine::Step(1.0f / 60.0f);
    }
    ~EngineRun() { engine::Engine::Shutdown(); }
};

void BM_SecurePrefsSetInt(benchmark::State& state) {
    EngineRun run;
    int value = 0;
    for (auto _ : state) SecurePrefs::SetInt("player.coins", ++value);
}
BENCHMARK(BM_SecurePrefsSetInt);

void BM_SecurePrefsGetInt(benchmark::State& state) {
    EngineRun run;
    SecurePrefs::SetInt("player.coins", 123456);
    for (auto _ : state) benchmark::DoNotOptimize(SecurePrefs::GetInt("player.coins", 0));
}
BENCHMARK(BM_SecurePrefsGetInt);

void BM_SecurePrefsSetGetString(benchmark::State& state) {
    EngineRun run;
    const std::string record(200, 'r');  // a saved JSON record of typical size
    for (auto _ : state) {
        SecurePrefs::SetString("Player.saveData", record);
        benchmark::DoNotOptimize(SecurePrefs::GetString("Player.saveData", ""));
    }
}
BENCHMARK(BM_SecurePrefsSetGetString);

void BM_DelayedInvokerFrame(benchmark::State& state) {
    EngineRun run;
    int runs = 0;
    for (int i = 0; i < kLiveEntries; ++i)
        DelayedInvoker::ScheduleRepeating([&runs] { ++runs; }, 1.0f + static_cast<float>(i % 600) / 60.0f,
                                          1'000'000);
    engine::Engine::Step(1.0f / 60.0f);  // the entries join
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_DelayedInvokerFrame)->Unit(benchmark::kMicrosecond);

void BM_TweenEngineFrame(benchmark::State& state) {
    EngineRun run;
    float sink = 0;
    for (int i = 0; i < kLiveEntries; ++i) TweenEngine::TweenLinear(1.0e9f, [&sink](float v) { sink += v; });
    engine::Engine::Step(1.0f / 60.0f);
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TweenEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_TimerManagerFrame(benchmark::State& state) {
    EngineRun run;
    int ticks = 0;
    for (int i = 0; i < kLiveEntries; ++i)
        TimerManager::StartTimer(
            1'000'000, [&ticks](TimerManager::Timer&) { ++ticks; }, nullptr);
    TimerManager* timers = TimerManager::instance();
    engine::Engine::Step(1.0f / 60.0f);
    for (auto _ : state) timers->Update();
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TimerManagerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
