// The game as authored, headless (goal: at most 1 ms a frame in Release).
// BM_GrassLandFrame: one frame of GrassLand in play, loaded from its scene documents through the
// game host: the player walking a circle, a squad of 5 following, 20 wild creatures, the island's
// producers and tiles and the heads-up screen. BM_EventRoad: the scripted event road
// ("event-road-win") played as a whole, from start-up to shutdown, per frame. Each runs beside a
// plain baseline in the same run: plain arrays doing the island's per-frame work for the same
// number of movers, timers and texts; the counters give milliseconds a frame and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/storage/Resources.h"

namespace {

constexpr int kSquad = 5;
constexpr int kWild = 20;
constexpr float kFrame = 1.0f / 60;
constexpr float kCircle = 6;
constexpr float kSpeed = 5;
constexpr float kAggro = 3;
constexpr int kTimers = 12;  // producers and tiles

using Clock = std::chrono::steady_clock;

engine::Vector3 PlayerAt(int frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    return {std::cos(angle) * kCircle, 0, std::sin(angle) * kCircle};
}

GameHostOptions BenchHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    return options;
}

// The per-frame work of such an island on plain arrays: helpers steer to their slots behind the
// player, wild creatures test their distance to the player and close in inside their aggro radius,
// producers and tiles count down and restart, and the heads-up screen formats its amounts.
struct PlainIsland {
    PlainIsland() : helpers(kSquad), offsets(kSquad), wild(kWild), timers(kTimers) {
        for (int i = 0; i < kSquad; ++i) offsets[i] = {static_cast<float>(i) - 2, 0, -1.5f};
        engine::Random::InitState(7);
        for (auto& at : wild) at = {engine::Random::Range(-10.0f, 10.0f), 0, engine::Random::Range(-10.0f, 10.0f)};
        for (int i = 0; i < kTimers; ++i) timers[i] = 1.0f + static_cast<float>(i);
    }

    void Step(int frame) {
        const engine::Vector3 player = PlayerAt(frame);
        const float step = kSpeed * kFrame;
        for (int i = 0; i < kSquad; ++i) {
            const engine::Vector3 toGo = player + offsets[i] - helpers[i];
            helpers[i] = toGo.magnitude() > step ? helpers[i] + toGo.normalized() * step : player + offsets[i];
        }
        for (auto& at : wild) {
            const engine::Vector3 toPlayer = player - at;
            if (toPlayer.magnitude() < kAggro) at = at + toPlayer.normalized() * step;
        }
        for (int i = 0; i < kTimers; ++i) {
            timers[i] -= kFrame;
            if (timers[i] <= 0) {
                timers[i] += 1.0f + static_cast<float>(i);
                ++produced;
            }
        }
        std::snprintf(hud, sizeof hud, "%d coins  %d gems  %d", produced * 10, produced, frame);
        benchmark::DoNotOptimize(helpers.data());
        benchmark::DoNotOptimize(wild.data());
        benchmark::DoNotOptimize(hud);
    }

    std::vector<engine::Vector3> helpers, offsets, wild;
    std::vector<float> timers;
    int produced = 0;
    char hud[64] = {};
};

double PlainSeconds(long frames) {
    PlainIsland plain;
    const Clock::time_point started = Clock::now();
    for (long i = 0; i < frames; ++i) plain.Step(static_cast<int>(i));
    return std::chrono::duration<double>(Clock::now() - started).count();
}

void Report(benchmark::State& state, double seconds, long frames) {
    if (frames <= 0) return;
    const double plain = PlainSeconds(frames);
    state.counters["ms_per_frame"] = seconds * 1000 / static_cast<double>(frames);
    state.counters["plain_ms_per_frame"] = plain * 1000 / static_cast<double>(frames);
    state.counters["ratio_to_plain"] = plain > 0 ? seconds / plain : 0;
}

// Brings the island to the benchmark's size: five tamed creatures in the squad and copies of the
// island's wild-creature spawners up to twenty, each of which spawns its creature a second after it
// starts. Returns false with the reason when the scene cannot hold them.
bool FillIsland(std::string& why) {
    if (!PlayerCharacter::localPlayer) {
        why = "GrassLand has no player";
        return false;
    }
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) {
        why = "GrassLand has no squad manager";
        return false;
    }
    // The first five slots open as the game opens them (their rewarded videos counted as watched).
    for (size_t i = 0; i < squad->animalSlotData.size() && i < static_cast<size_t>(kSquad); ++i)
        squad->animalSlotData[i].SetRVsWatched(squad->animalSlotData[i].RVsRequired);
    for (size_t i = 0; i < squad->list.size() && squad->GetSquadCount() < kSquad; ++i) {
        Animal* animal = squad->list[i].get();
        if (!animal) continue;
        animal->SetTamed(1);
        squad->Add(AnimalReference(animal->type));
    }
    // The spawners of common wild creatures (they spawn on start and again after a defeat; a rare
    // creature's spawner stays empty once its creature is tamed).
    std::vector<EnemyAnimalSpawner*> spawners;
    const std::vector<EnemyAnimalSpawner*> every = engine::Object::FindObjectsOfType<EnemyAnimalSpawner>();
    for (EnemyAnimalSpawner* spawner : every) {
        const Animal* animal = spawner->animalToSpawn.Resolve();
        if (spawner->spawnOnStart && !spawner->singleUse && animal && animal->unlockRarity != Animal::UnlockRarity::RARE)
            spawners.push_back(spawner);
    }
    if (spawners.empty()) {
        why = "GrassLand has no wild-creature spawner";
        return false;
    }
    engine::Random::InitState(7);
    const size_t authored = spawners.size();
    for (size_t i = authored; i < static_cast<size_t>(kWild); ++i) {
        EnemyAnimalSpawner* copy = engine::Object::Instantiate(spawners[i % authored]);
        copy->transform()->set_position({engine::Random::Range(-10.0f, 10.0f), 0, engine::Random::Range(-10.0f, 10.0f)});
    }
    return true;
}

void BM_GrassLandFrame(benchmark::State& state) {
    GameHost host(BenchHost());
    if (!host.Start()) {
        state.SkipWithError("the host did not start");
        return;
    }
    host.StepFrames(2);  // everyone woke and started
    std::string why;
    if (!FillIsland(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    host.StepFrames(90);  // the squad spawned its helpers, the spawners their creatures
    state.counters["squad"] = static_cast<double>(SquadManager::instance ? SquadManager::instance->GetHelpers().size() : 0);
    const size_t wild = engine::Object::FindObjectsOfType<WildCreatureCharacter>().size();
    state.counters["wild"] = static_cast<double>(wild);
    if (wild < static_cast<size_t>(kWild)) {
        const std::string few = "the island holds " + std::to_string(wild) + " wild creatures, not " + std::to_string(kWild);
        state.SkipWithError(few.c_str());
        return;
    }
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    long frame = 0;
    const Clock::time_point started = Clock::now();
    for (auto _ : state) {
        if (player) player->transform()->set_position(PlayerAt(static_cast<int>(frame)));
        host.Step();
        ++frame;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    host.Shutdown();
    Report(state, seconds, frame);
}
BENCHMARK(BM_GrassLandFrame)->Unit(benchmark::kMicrosecond);

void BM_EventRoad(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::path(engine::Resources::contentRoot()) / "scripts" / "event-road-win.json";
    std::string error;
    auto script = engine::InputScript::Load(path.string(), &error);
    if (!script) {
        state.SkipWithError(("no event-road script: " + error).c_str());
        return;
    }
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        GameHost host(BenchHost());
        if (!host.Start()) {
            state.SkipWithError("the host did not start");
            return;
        }
        frames += host.RunScript(*script);
        host.Shutdown();
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    Report(state, seconds, frames);
}
BENCHMARK(BM_EventRoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
