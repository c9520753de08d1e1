// Foundation costs: one SecurePrefs write and read (SHA-256 of the key, AES of the value, Base64;
// the engine's store writes to disk once per frame, so in-memory cost is what a caller pays), and
// one frame of the delayed-action scheduler, the tween engine and the timers with 10,000 live
// entries each (a whole engine frame of a scene holding only that service; the entries are spread
// so that some fall due in every frame; the tweens and timers beside a plain loop over 10,000
// records doing the same, goal: at most twice its time), and starting 10,000 tweens or timers at
// once beside a plain list of the same records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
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
    EngineRun() { Start(); }
    static void Start() {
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

// The plain loop beside a frame of 10,000 tweens: each record's progress moves by the frame's
// share of its duration and its update callback gets the value.
struct PlainTween {
    float duration = 0;
    float progress = 0;
    std::function<void(float)> onUpdate;
};

void BM_TweenEngineFrame(benchmark::State& state) {
    EngineRun run;
    float sink = 0;
    for (int i = 0; i < kLiveEntries; ++i) TweenEngine::TweenLinear(1.0e9f, [&sink](float v) { sink += v; });
    std::vector<PlainTween> plain(kLiveEntries);
    for (PlainTween& tween : plain) {
        tween.duration = 1.0e9f;
        tween.onUpdate = [&sink](float v) { sink += v; };
    }
    engine::Engine::Step(1.0f / 60.0f);
    const float dt = 1.0f / 60.0f;
    bench::SideBySide(
        state, kLiveEntries, [] { engine::Engine::Step(1.0f / 60.0f); },
        [&] {
            for (PlainTween& tween : plain) {
                tween.progress = std::clamp(tween.progress + dt / tween.duration, 0.0f, 1.0f);
                tween.onUpdate(tween.progress);
            }
        });
    if (TweenEngine::ActiveCount() != kLiveEntries) state.SkipWithError("tweens ended or went missing");
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TweenEngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain loop beside a frame of 10,000 timers: a record ticks when a second passed since its
// last tick.
struct PlainTimer {
    double lastTickTime = 0;
    int32_t secondsLeft = 0;
    std::function<void(PlainTimer&)> onTick;
};

// Timers started over a second of frames, so that about a sixtieth of them tick in each frame.
void BM_TimerManagerFrame(benchmark::State& state) {
    EngineRun run;
    int ticks = 0, plainTicks = 0;
    std::vector<PlainTimer> plain;
    plain.reserve(kLiveEntries);
    constexpr double kStep = 1.0 / 60.0;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = frame; i < kLiveEntries; i += 60) {
            TimerManager::StartTimer(
                1'000'000, [&ticks](TimerManager::Timer&) { ++ticks; }, nullptr);
            PlainTimer& timer = plain.emplace_back();
            timer.lastTickTime = frame * kStep;
            timer.secondsLeft = 1'000'000;
            timer.onTick = [&plainTicks](PlainTimer&) { ++plainTicks; };
        }
        engine::Engine::Step(1.0f / 60.0f);
    }
    const int before = ticks;
    long frame = 60;
    bench::SideBySide(
        state, kLiveEntries, [] { engine::Engine::Step(1.0f / 60.0f); },
        [&] {
            const double now = static_cast<double>(frame++) * kStep;
            for (PlainTimer& timer : plain) {
                if (now - timer.lastTickTime < 1.0) continue;
                timer.lastTickTime = now;
                timer.secondsLeft -= 1;
                timer.onTick(timer);
            }
        });
    if (state.iterations() >= 60 && (ticks == before || plainTicks == 0))
        state.SkipWithError("no timer ticked in the timed frames");
    state.counters["ticks_per_frame"] =
        static_cast<double>(ticks - before) / static_cast<double>(state.iterations());
    state.counters["plain_ticks_per_frame"] = static_cast<double>(plainTicks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimerManagerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a start does, without the service: a shared record with its callbacks, queued, and its
// first update called.
struct PlainRecord {
    float duration = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    std::string id;
};

void PlainStarts(std::vector<std::shared_ptr<PlainRecord>>& list, float& sink) {
    list.clear();
    for (int i = 0; i < kLiveEntries; ++i) {
        auto record = std::make_shared<PlainRecord>();
        record->duration = 1.0f;
        record->onUpdate = [&sink](float v) { sink += v; };
        list.push_back(record);
        record->onUpdate(0.0f);
    }
}

// Starts of 10,000 records into a fresh engine, beside the plain list.
template <class StartOne>
void Starts(benchmark::State& state, StartOne startOne) {
    float sink = 0;
    std::vector<std::shared_ptr<PlainRecord>> plain;
    bench::SideBySide(
        state, kLiveEntries,
        [] {
            engine::Engine::Shutdown();
            EngineRun::Start();
        },
        [&] {
            for (int i = 0; i < kLiveEntries; ++i) startOne(sink);
        },
        [&] { PlainStarts(plain, sink); });
    engine::Engine::Shutdown();
    benchmark::DoNotOptimize(sink);
}

void BM_TweenStarts(benchmark::State& state) {
    Starts(state, [](float& sink) { TweenEngine::TweenLinear(1.0f, [&sink](float v) { sink += v; }); });
}
BENCHMARK(BM_TweenStarts)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TimerStarts(benchmark::State& state) {
    Starts(state, [](float& sink) {
        TimerManager::StartTimer(
            60, [&sink](TimerManager::Timer&) { sink += 1; }, nullptr);
    });
}
BENCHMARK(BM_TimerStarts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
