// One island frame with a squad of 20 helpers following the player in formation while 100 wild
// creatures idle and aggro around it (goal: at most 1 ms a frame). BM_IslandFrame steps whole
// engine frames over the game's squad manager, formation, helpers and wild creatures (each with
// its navigation agent on a walkable plane; the wild ones armed), the player walking a circle
// through the wild creatures; BM_PlainFrame does the same work on plain arrays (every helper walks
// toward its slot point, every wild creature tests its distance to the player and walks toward it
// inside its aggro radius). The island frame reports its ratio to the plain one, and an error
// instead when its helpers walked nowhere, no wild creature took a target or a frame searched the
// whole scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "FrameChecks.h"

#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/NavMesh.h"
#include "engine/time/Time.h"

namespace {

// Builds a world through the game's own components, steps it while moving the player, and then
// runs a plain-array imitation for the same number of frames. BuildIsland starts the engine and
// returns the player; BM_IslandFrame moves that player along PlayerAt, times Engine::Step and
// records how far the helpers walk and which creatures take a target. PlainIsland follows the same
// PlayerAt path, so both sides see the same player position at a given frame number.
// BM_IslandFrame must shut the engine down on each way out, because the benchmark library may call
// it again with another iteration count, and BuildIsland initializes the engine each time.
constexpr int kHelpers = 20;
constexpr int kWild = 100;
constexpr float kFrame = 1.0f / 60;
constexpr float kIsland = 40;       // wild creatures stand within ±kIsland on x and z
constexpr float kCircle = 15;       // the player's walk
constexpr float kAggroRadius = 3;
constexpr float kSpeed = 5;

// The angle grows by 0.01 radians a frame, so a lap takes about 628 frames and the player covers
// about 0.15 units a frame. Frame 0 gives (15, 0, 0).
engine::Vector3 PlayerAt(int frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    return {std::cos(angle) * kCircle, 0, std::sin(angle) * kCircle};
}

// Bodies are created inactive, given their components and settings, and only then activated, so
// activation finds the fields already filled in. Keep that order when adding a setting.
PlayerCharacter* BuildIsland() {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::NavMesh::SetWalkablePlane({0, 0, 0}, {4 * kIsland, 4 * kIsland});

    engine::GameObject* playerBody = engine::GameObject::Create("Player");
    playerBody->SetActive(false);
    playerBody->AddComponent<HealthComponent>();
    auto* formation = playerBody->AddComponent<SquadFormation>();
    auto* player = playerBody->AddComponent<PlayerCharacter>();
    player->useCurrencyInventoryModule = false;
    player->type = "player";
    player->squad = formation;
    SquadFormation::Formation shape;
    for (int i = 0; i < kHelpers; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Slot");
        point->transform()->SetParent(playerBody->transform(), false);
        // Slots form four rows of five behind the player: i % 5 picks the column and the integer
        // division i / 5 the row. Slot 7 gets x = 2 - 2 = 0 and z = -1.5 - 1 = -2.5.
        point->transform()->set_localPosition({static_cast<float>(i % 5) - 2, 0, -1.5f - static_cast<float>(i / 5)});
        Slot slot;
        slot.transform = point->transform();
        shape.slots.push_back(slot);
    }
    formation->formations.push_back(shape);
    playerBody->SetActive(true);

    engine::GameObject* helperBody = engine::GameObject::Create("Helper");
    // This body is never activated here: it serves only as the template handed to the manager as
    // aiCharacterPrefab.
    helperBody->SetActive(false);
    helperBody->AddComponent<HealthComponent>();
    helperBody->AddComponent<engine::NavMeshAgent>();
    helperBody->AddComponent<SquadFollower>();
    auto* helperTemplate = helperBody->AddComponent<AICharacter>();
    helperTemplate->useCurrencyInventoryModule = false;
    helperTemplate->type = "helper";

    engine::GameObject* host = engine::GameObject::Create("SquadManager");
    host->SetActive(false);
    host->AddComponent<AnimalHealthDatabase>();
    auto* squad = host->AddComponent<SquadManager>();
    for (int i = 0; i < kHelpers; ++i) {
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = "creature" + std::to_string(i);
        animal->SetTamed(1);
        squad->list.push_back(animal);
        SlotData slot;
        slot.id = "slot" + std::to_string(i);
        slot.unlockedByDefault = true;
        squad->animalSlotData.push_back(slot);
        // Entry i carries the type string of animal i, so the names here must match those in the
        // list.
        squad->currentSquad.push_back({i, animal->type});
    }
    squad->aiCharacterPrefab = helperTemplate;
    squad->spawnSquad = true;
    host->SetActive(true);

    // A fixed seed keeps the placement repeatable from run to run.
    engine::Random::InitState(7);
    for (int i = 0; i < kWild; ++i) {
        engine::GameObject* body = engine::GameObject::Create("Wild");
        body->SetActive(false);
        body->transform()->set_position({engine::Random::Range(-kIsland, kIsland), 0, engine::Random::Range(-kIsland, kIsland)});
        body->AddComponent<HealthComponent>();
        body->AddComponent<engine::NavMeshAgent>();
        auto* wild = body->AddComponent<WildCreatureCharacter>();
        wild->useCurrencyInventoryModule = false;
        wild->useCharacterEquipmentModule = true;
        wild->type = "wild";
        wild->aggroRadius = kAggroRadius;
        wild->baseHealth = 1000000000;
        // Names the type given to the first animal of the squad list above, so the two strings
        // have to change together.
        wild->currentAnimal = AnimalReference("creature0");
        body->SetActive(true);
        // Armed, so that it aggroes (a creature without a weapon never takes a target).
        Weapon* weapon = engine::ScriptableObject::CreateInstance<Weapon>();
        weapon->damageTiming = Weapon::DamageTiming::INSTANT;
        weapon->animationSequence = "";
        weapon->delayAfterAttackFinished = 0.5f;
        // The equipment pointer is used without a check, so it must be set by now; that is why the
        // equipment module is switched on before activation and the weapon comes after it.
        wild->equipment->Equip("weapon", weapon);
    }
    engine::Engine::Step(kFrame);  // everyone starts; the squad spawns
    return player;
}

// The same work on plain arrays.
struct PlainIsland {
    PlainIsland() : helpers(kHelpers), offsets(kHelpers), wild(kWild), near(kWild, false) {
        // The same grid as the slot points in BuildIsland; change both together, or the two sides
        // walk to different formations.
        for (int i = 0; i < kHelpers; ++i) offsets[i] = {static_cast<float>(i % 5) - 2, 0, -1.5f - static_cast<float>(i / 5)};
        engine::Random::InitState(7);
        for (auto& at : wild) at = {engine::Random::Range(-kIsland, kIsland), 0, engine::Random::Range(-kIsland, kIsland)};
    }

    // Advances all creatures by one frame. A walker covers at most 5 / 60, about 0.083 units, per
    // call.
    void Step(int frame) {
        const engine::Vector3 player = PlayerAt(frame);
        const float step = kSpeed * kFrame;
        for (int i = 0; i < kHelpers; ++i) {
            const engine::Vector3 toGo = player + offsets[i] - helpers[i];
            // A helper closer than one step lands exactly on its slot point. This prevents
            // overshooting and also keeps a zero-length vector from being normalized when the
            // helper is already there.
            helpers[i] = toGo.magnitude() > step ? helpers[i] + toGo.normalized() * step : player + offsets[i];
        }
        for (int i = 0; i < kWild; ++i) {
            const engine::Vector3 toPlayer = player - wild[i];
            // Decided afresh each frame with a strict comparison: at distance 2.9 the creature
            // walks, at exactly 3 it stays, and it gives up as soon as the player is out of range.
            near[i] = toPlayer.magnitude() < kAggroRadius;
            if (near[i]) wild[i] = wild[i] + toPlayer.normalized() * step;
        }
        // Makes the arrays count as used, so the compiler cannot drop the loops as dead work.
        benchmark::DoNotOptimize(helpers.data());
        benchmark::DoNotOptimize(wild.data());
    }

    std::vector<engine::Vector3> helpers, offsets, wild;
    std::vector<bool> near;
};

using Clock = std::chrono::steady_clock;

void BM_PlainFrame(benchmark::State& state) {
    PlainIsland island;
    int frame = 0;
    for (auto _ : state) island.Step(frame++);
}
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMicrosecond);

void BM_IslandFrame(benchmark::State& state) {
    PlayerCharacter* player = BuildIsland();
    // Read after BuildIsland has stepped one frame, since the squad spawns in that step.
    const std::vector<AICharacter*> helpers = SquadManager::instance->GetHelpers();
    if (helpers.size() != static_cast<size_t>(kHelpers)) {
        state.SkipWithError("the squad did not spawn every helper");
        engine::Engine::Shutdown();
        return;
    }
    for (AICharacter* helper : helpers)
        if (HealthComponent* health = helper->Health.get()) health->SetMaxHealth(1e12, true);  // never knocked out
    // Held as Refs and tested before each use in the loop, as a creature may be gone after a step.
    // Index i here matches index i in last.
    std::vector<engine::Ref<AICharacter>> walkers(helpers.begin(), helpers.end());
    std::vector<engine::Vector3> last;
    for (AICharacter* helper : helpers) last.push_back(helper->transform()->position());
    std::vector<engine::Ref<WildCreatureCharacter>> wild;
    for (WildCreatureCharacter* creature : engine::Object::FindObjectsOfType<WildCreatureCharacter>())
        wild.emplace_back(creature);
    double walked = 0;
    std::vector<bool> targeted(wild.size(), false);

    int frame = 0;
    double islandSeconds = 0;
    // Created after the FindObjectsOfType call above, so that the setup's own search lies before
    // the watched stretch.
    const bench::NoSceneSearches searches;
    for (auto _ : state) {
        // Moved before the step, so the frame being timed already works with the new player
        // position.
        player->transform()->set_position(PlayerAt(frame++));
        const Clock::time_point started = Clock::now();
        engine::Engine::Step(kFrame);
        // Sums the engine step alone. The library's own time per iteration spans the whole loop
        // body, so the counters below are built from this sum instead.
        islandSeconds += std::chrono::duration<double>(Clock::now() - started).count();
        // What the frame did, outside the timing.
        for (size_t i = 0; i < walkers.size(); ++i) {
            if (!walkers[i]) continue;
            const engine::Vector3 at = walkers[i]->transform()->position();
            // Adds up path length over all helpers rather than distance from the start, so walking
            // in a circle still counts.
            walked += engine::Vector3::Distance(at, last[i]);
            last[i] = at;
        }
        for (size_t i = 0; i < wild.size(); ++i)
            if (wild[i] && wild[i]->GetTarget()) targeted[i] = true;
    }
    // Asked while the engine is still running, before the shutdown below.
    const bool clean = searches.Clean(state);
    engine::Engine::Shutdown();
    // With no frames run there is nothing to report, and the divisions by frame below would be by
    // zero.
    if (!clean || frame == 0) return;
    // A flag stays set once a creature has had a target, so each creature counts once however
    // often it loses and regains one.
    const int targets = static_cast<int>(std::count(targeted.begin(), targeted.end(), true));
    // Short calibration runs are exempt, as little may happen in them. 600 frames are 10 simulated
    // seconds, about 0.95 of a lap; by then the helpers together must have walked 20 units, an
    // average of one each.
    if (frame >= 600 && (walked < kHelpers || targets == 0)) {
        const std::string idle = "the creatures did not do their work: the helpers walked " + std::to_string(walked) +
                                 " m, " + std::to_string(targets) + " wild creatures took a target";
        state.SkipWithError(idle.c_str());
        return;
    }

    PlainIsland plain;
    const Clock::time_point plainStarted = Clock::now();
    // Replays frames 0 to frame - 1, the same player positions as the engine loop used, so the two
    // totals can be divided directly.
    for (int i = 0; i < frame; ++i) plain.Step(i);
    const double plainSeconds = std::chrono::duration<double>(Clock::now() - plainStarted).count();
    // Total seconds become milliseconds per frame: 0.3 s over 600 frames gives 0.5.
    state.counters["ms_per_frame"] = islandSeconds * 1000 / frame;
    state.counters["plain_ms_per_frame"] = plainSeconds * 1000 / frame;
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? islandSeconds / plainSeconds : 0;
    state.counters["helpers_walked_m"] = walked;
    state.counters["targets_taken"] = targets;
}
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
