// The ad kit's per-frame cost while every mechanism is idle: the kit bootstrapped with its host
// object and children (interstitial, rewarded and banner mechanisms, trackers, device region,
// attribution glue), each behaviour's Update called as the frame loop calls it, beside a plain
// baseline calling as many empty Updates. The goal is at most 1 microsecond a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "ads/core/Lumkit.h"
#include "ads/mechanisms/BannerMechanism.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace {

struct EmptyUpdate : engine::MonoBehaviour {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_IdleKitFrame(benchmark::State& state) {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    using Fernwick::Brisklite::Lumkit;
    Lumkit::Bootstrap();
    engine::GameObject* host = Lumkit::Host();
    if (!host) {
        state.SkipWithError("the kit was not made");
        engine::Engine::Shutdown();
        return;
    }
    // The banner mechanism joins at the kit's first provider check; idle here, it is made at once.
    if (!Fernwick::Brisklite::BannerMechanism::Instance()) {
        engine::GameObject* banner = engine::GameObject::Create("BannerMechanism");
        banner->transform()->SetParent(host->transform());
        banner->AddComponent<Fernwick::Brisklite::BannerMechanism>();
    }
    engine::Engine::Step(1.0f / 60);
    const std::vector<engine::MonoBehaviour*> kit = host->GetComponentsInChildren<engine::MonoBehaviour>(true);
    std::vector<engine::MonoBehaviour*> empty;
    for (size_t i = 0; i < kit.size(); ++i) empty.push_back(engine::GameObject::Create("E")->AddComponent<EmptyUpdate>());

    constexpr int kFrames = 1000;
    bench::SideBySide(
        state, kFrames,
        [&] {
            for (int f = 0; f < kFrames; ++f)
                for (engine::MonoBehaviour* b : kit) b->Update();
        },
        [&] {
            for (int f = 0; f < kFrames; ++f)
                for (engine::MonoBehaviour* b : empty) b->Update();
        });
    state.counters["behaviours"] = static_cast<double>(kit.size());
#ifdef NDEBUG
    if (state.counters["ns_per_op"] > 1000) state.SkipWithError("the idle kit costs more than 1 us a frame");
#endif
    engine::Engine::Shutdown();
}
BENCHMARK(BM_IdleKitFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
