// The game as authored, headless.
// BM_GrassLandFrame/N: one frame of GrassLand in play, loaded from its scene documents through the
// game host: the player walking a circle, a squad of 5 at its slots, N wild creatures (20, 100 and
// 400; goals: 0.3 ms a frame at 100, 1 ms at 400, growing no faster than the count) that wander
// around their homes, notice the player, take squad creatures as targets, chase them on their
// leash and strike them, the island's producers and tiles and the heads-up screen. The wild
// creatures are built here from their classes (navigation agent, weapon, health), so the frame is
// the same whatever the island's content holds. BM_EventRoad: the scripted event road
// ("event-road-win") played as a whole, from start-up to shutdown, per frame. Each runs beside a
// plain baseline in the same run: plain arrays doing the island's per-frame work for the same
// number of movers, timers and texts; the counters give milliseconds a frame and the ratio. A run
// whose creatures walked nowhere, took no target or dealt no hit, or whose frames searched the
// whole scene, reports an error instead of figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "PlainIsland.h"
#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/NavMesh.h"
#include "engine/storage/Resources.h"

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

GameHostOptions BenchHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    return options;
}

// Fills the plain counters; false (with the error set) when the game's run did not do its work.
bool Report(benchmark::State& state, double seconds, long frames, int wildCount, const Work* game) {
    if (frames <= 0) return false;
    PlainIsland plain(wildCount);
    const Clock::time_point started = Clock::now();
    for (long i = 0; i < frames; ++i) plain.Step(i);
    const double plainSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (const PlainIsland::Wild& w : plain.wild) plain.work.targeted += w.everTargeted;
    const double ms = seconds * 1000 / static_cast<double>(frames);
    state.counters["ms_per_frame"] = ms;
    state.counters["plain_ms_per_frame"] = plainSeconds * 1000 / static_cast<double>(frames);
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
    if (!game) return true;
    state.counters["wild"] = wildCount;
    state.counters["walked_m"] = game->walked;
    state.counters["plain_walked_m"] = plain.work.walked;
    state.counters["targets_taken"] = game->targeted;
    state.counters["plain_targets_taken"] = plain.work.targeted;
    state.counters["hits"] = static_cast<double>(game->hits);
    state.counters["plain_hits"] = static_cast<double>(plain.work.hits);
    // The cost per creature against the 100-creature run of the same process (1 = linear).
    static std::map<int, double> msByCount;
    msByCount[wildCount] = ms;
    if (wildCount > 100 && msByCount.count(100))
        state.counters["growth_per_creature_vs_100"] = (ms / msByCount[100]) / (wildCount / 100.0);
    return true;
}

// Five tamed creatures in the squad (their slots opened as the game opens them, the rewarded
// videos counted as watched).
bool FillSquad(std::string& why) {
    if (!PlayerCharacter::localPlayer) {
        why = "GrassLand has no player";
        return false;
    }
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) {
        why = "GrassLand has no squad manager";
        return false;
    }
    for (size_t i = 0; i < squad->animalSlotData.size() && i < static_cast<size_t>(kSquad); ++i)
        squad->animalSlotData[i].SetRVsWatched(squad->animalSlotData[i].RVsRequired);
    for (size_t i = 0; i < squad->list.size() && squad->GetSquadCount() < kSquad; ++i) {
        Animal* animal = squad->list[i].get();
        if (!animal) continue;
        animal->SetTamed(1);
        squad->Add(AnimalReference(animal->type));
    }
    return true;
}

// A sword that strikes at once and ends its swing after half a second.
Weapon* Sword() {
    Weapon* weapon = engine::ScriptableObject::CreateInstance<Weapon>();
    weapon->attackDistance = kReach;
    weapon->damageTiming = Weapon::DamageTiming::INSTANT;
    weapon->animationSequence = "";
    weapon->delayAfterAttackFinished = kSwing;
    return weapon;
}

// `count` wild creatures of a common kind, built from their classes around the player's walk.
std::vector<WildCreatureCharacter*> BuildWild(int count, std::string& why) {
    std::vector<WildCreatureCharacter*> wild;
    SquadManager* squad = SquadManager::instance.get();
    const Animal* kind = nullptr;
    for (const auto& animal : squad->list)
        if (animal && animal->unlockRarity != Animal::UnlockRarity::RARE) kind = animal.get();
    if (!kind) {
        why = "GrassLand's squad manager lists no common creature";
        return wild;
    }
    if (!engine::NavMesh::hasWalkableArea()) {
        why = "GrassLand has no walkable area";
        return wild;
    }
    engine::Random::InitState(7);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* body = engine::GameObject::Create("BenchWild");
        body->SetActive(false);
        body->transform()->set_position(WildHome(i, count));
        body->AddComponent<engine::NavMeshAgent>();
        auto* creature = body->AddComponent<WildCreatureCharacter>();
        creature->type = "wild";
        creature->useCurrencyInventoryModule = false;
        creature->useCharacterEquipmentModule = true;
        creature->aggroRadius = kAggro;
        creature->maxDistance = kLeash;
        creature->spinRadius = kWander;
        creature->baseHealth = 1000000000;  // struck all run, never knocked out
        creature->currentAnimal = AnimalReference(kind->type);
        body->SetActive(true);
        creature->equipment->Equip("weapon", Sword());
        wild.push_back(creature);
    }
    return wild;
}

void BM_GrassLandFrame(benchmark::State& state) {
    const int wildCount = static_cast<int>(state.range(0));
    GameHost host(BenchHost());
    if (!host.Start()) {
        state.SkipWithError("the host did not start");
        return;
    }
    host.StepFrames(2);  // everyone woke and started
    std::string why;
    if (!FillSquad(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::vector<WildCreatureCharacter*> wild = BuildWild(wildCount, why);
    if (wild.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    host.StepFrames(90);  // the squad spawned its helpers at their slots
    const std::vector<AICharacter*> helpers = SquadManager::instance ? SquadManager::instance->GetHelpers()
                                                                     : std::vector<AICharacter*>{};
    state.counters["squad"] = static_cast<double>(helpers.size());
    if (helpers.size() < static_cast<size_t>(kSquad)) {
        state.SkipWithError("the squad did not spawn its helpers");
        return;
    }
    Work work;
    for (AICharacter* helper : helpers) {
        if (HealthComponent* health = helper->Health.get()) {
            health->SetMaxHealth(1e12, true);  // the wild creatures' targets stand all run
            health->onTakeDamage.Subscribe([&work](double, CharacterBase*) { ++work.hits; });
        }
    }
    std::vector<engine::Ref<WildCreatureCharacter>> kept(wild.begin(), wild.end());
    std::vector<Vector3> last;
    std::vector<bool> targeted(wild.size(), false);
    for (WildCreatureCharacter* creature : wild) last.push_back(creature->transform()->position());

    const size_t behaviours = engine::Object::FindObjectsOfType<engine::MonoBehaviour>().size();
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    long frame = 0;
    double seconds = 0;
    const bench::NoSceneSearches searches;
    for (auto _ : state) {
        if (player) player->transform()->set_position(PlayerAt(frame));
        const Clock::time_point started = Clock::now();
        host.Step();
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        ++frame;
        // What the frame did, outside the timing.
        for (size_t i = 0; i < kept.size(); ++i) {
            WildCreatureCharacter* creature = kept[i].get();
            if (!creature) continue;
            const Vector3 at = creature->transform()->position();
            work.walked += Vector3::Distance(at, last[i]);
            last[i] = at;
            if (creature->GetTarget()) targeted[i] = true;
        }
    }
    const bool clean = searches.Clean(state);
    host.Shutdown();
    if (!clean) return;
    work.targeted = static_cast<int>(std::count(targeted.begin(), targeted.end(), true));
    if (frame >= 600 && (work.walked < wildCount || work.targeted == 0 || work.hits == 0)) {
        const std::string idle = "the wild creatures did not do their work: walked " + std::to_string(work.walked) +
                                 " m, took " + std::to_string(work.targeted) + " targets, dealt " +
                                 std::to_string(work.hits) + " hits";
        state.SkipWithError(idle.c_str());
        return;
    }
    if (!Report(state, seconds, frame, wildCount, &work)) return;
    // Per active behaviour, against a plain virtual call over as many objects.
    const double perBehaviour = seconds * 1e9 / static_cast<double>(frame) / static_cast<double>(behaviours);
    const double plainCall = PlainVirtualNs(behaviours, std::min(frame, 2000L));
    state.counters["behaviours"] = static_cast<double>(behaviours);
    state.counters["ns_per_behaviour"] = perBehaviour;
    state.counters["plain_virtual_call_ns"] = plainCall;
    state.counters["behaviour_ratio"] = plainCall > 0 ? perBehaviour / plainCall : 0;
}
BENCHMARK(BM_GrassLandFrame)->Arg(20)->Arg(100)->Arg(400)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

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
    Report(state, seconds, frames, 20, nullptr);
}
BENCHMARK(BM_EventRoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
