// Physics with 1,000 colliders in one scene: a fixed step that checks every trigger pair (kinematic
// trigger pickups, static props and a walking controller), and the queries game code makes each
// frame (overlap sphere into a buffer, ray casts, sphere checks); and a fixed step of a whole
// island's 4,000 colliders beside a plain uniform-grid pass that finds the same overlapping pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SideBySide.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// 1,000 colliders spread over a 200 x 200 island (or `count` over an island of the same density):
// half kinematic trigger pickups, the rest static props (boxes and spheres), a floor, and a
// controller.
class World {
public:
    explicit World(int count = 1000) : extent(200.0f * std::sqrt(static_cast<float>(count) / 1000.0f)) {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->set_size({extent, 1, extent});
        uint32_t seed = 7;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int i = 0; i < count - 2; ++i) {
            GameObject* go = GameObject::Create("thing");
            const Vector3 at{next() * extent - extent / 2, 0.5f, next() * extent - extent / 2};
            go->transform()->set_position(at);
            spots.push_back({at, i % 2 == 0});
            if (i % 2 == 0) {
                auto* s = go->AddComponent<SphereCollider>();
                s->set_isTrigger(true);
                go->AddComponent<Rigidbody>()->set_isKinematic(true);
            } else if (i % 4 == 1) {
                go->AddComponent<BoxCollider>();
            } else {
                go->AddComponent<SphereCollider>();
            }
        }
        GameObject* hero = GameObject::Create("hero");
        hero->transform()->set_position({0, 0, 0});
        controller = hero->AddComponent<CharacterController>();
        controller->set_center({0, 1, 0});
    }
    ~World() { Engine::Shutdown(); }
    struct Spot {
        Vector3 at;
        bool trigger;
    };
    float extent;
    CharacterController* controller = nullptr;
    std::vector<Spot> spots;
};

// The plain pass: every collider's bounds (a unit cube or ball) binned into 4 m cells of a flat
// grid, then each trigger tested against the others in its cells.
class PlainGrid {
public:
    explicit PlainGrid(float extent) : side_(static_cast<int>(std::ceil(extent / 4.0f)) + 1), extent_(extent) {}
    int Pairs(const std::vector<World::Spot>& spots) {
        starts_.assign(static_cast<size_t>(side_ * side_) + 1, 0);
        cellOf_.resize(spots.size());
        for (size_t i = 0; i < spots.size(); ++i) {
            cellOf_[i] = Cell(spots[i].at);
            ++starts_[static_cast<size_t>(cellOf_[i]) + 1];
        }
        for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
        items_.resize(spots.size());
        fill_.assign(starts_.begin(), starts_.end() - 1);
        for (size_t i = 0; i < spots.size(); ++i) items_[static_cast<size_t>(fill_[static_cast<size_t>(cellOf_[i])]++)] = static_cast<int>(i);
        int pairs = 0;
        for (size_t i = 0; i < spots.size(); ++i) {
            if (!spots[i].trigger) continue;
            const int c = cellOf_[i];
            for (int k = starts_[static_cast<size_t>(c)]; k < starts_[static_cast<size_t>(c) + 1]; ++k) {
                const size_t j = static_cast<size_t>(items_[static_cast<size_t>(k)]);
                if (j != i && (spots[j].at - spots[i].at).sqrMagnitude() < 1.0f) ++pairs;
            }
        }
        return pairs;
    }

private:
    int Cell(Vector3 p) const {
        const int x = std::clamp(static_cast<int>((p.x + extent_ / 2) / 4.0f), 0, side_ - 1);
        const int z = std::clamp(static_cast<int>((p.z + extent_ / 2) / 4.0f), 0, side_ - 1);
        return x * side_ + z;
    }
    int side_;
    float extent_;
    std::vector<int> starts_, fill_, cellOf_, items_;
};

void BM_FixedStepWithTriggers(benchmark::State& state) {
    World world;
    float x = 0;
    for (auto _ : state) {
        x = x > 90 ? -90 : x + 0.1f;
        world.controller->transform()->set_position({x, 0, 0});
        Engine::Step(Time::fixedDeltaTime());
    }
}
BENCHMARK(BM_FixedStepWithTriggers);

void BM_FixedStep4000(benchmark::State& state) {
    World world(4000);
    PlainGrid grid(world.extent);
    float x = 0;
    int pairs = 0;
    bench::SideBySide(
        state, 1,
        [&] {
            x = x > 90 ? -90 : x + 0.1f;
            world.controller->transform()->set_position({x, 0, 0});
        },
        [] { Engine::Step(Time::fixedDeltaTime()); }, [&] { pairs += grid.Pairs(world.spots); });
    benchmark::DoNotOptimize(pairs);
}
BENCHMARK(BM_FixedStep4000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    World world;
    Collider* buffer[32];
    int found = 0;
    float x = -90;
    for (auto _ : state) {
        x = x > 90 ? -90 : x + 1.0f;
        found += Physics::OverlapSphereNonAlloc({x, 0.5f, 0}, 5.0f, buffer);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapSphereNonAlloc);

void BM_Raycast(benchmark::State& state) {
    World world;
    RaycastHit hit;
    int hits = 0;
    float x = -90;
    for (auto _ : state) {
        x = x > 90 ? -90 : x + 1.0f;
        hits += Physics::Raycast({x, 0.5f, -100}, Vector3::forward, hit, 200.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast);

void BM_CharacterControllerMove(benchmark::State& state) {
    World world;
    Engine::Step(1.0f / 60.0f);  // the frame time SimpleMove moves by
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 600 == 0) world.controller->transform()->set_position({-50, 0, 0});
        world.controller->SimpleMove({3, 0, 0.5f});
    }
}
BENCHMARK(BM_CharacterControllerMove);

}  // namespace

BENCHMARK_MAIN();
