// Physics with 1,000 colliders in one scene: a fixed step that checks every trigger pair (kinematic
// trigger pickups, static props and a walking controller), and the queries game code makes each
// frame (overlap sphere into a buffer, ray casts, sphere checks).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// 1,000 colliders spread over a 200 x 200 island: 500 kinematic trigger pickups, 499 static props
// (boxes and spheres), a floor, and a controller.
class World {
public:
    World() {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->set_size({200, 1, 200});
        uint32_t seed = 7;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int i = 0; i < 998; ++i) {
            GameObject* go = GameObject::Create("thing");
            go->transform()->set_position({next() * 200 - 100, 0.5f, next() * 200 - 100});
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
    CharacterController* controller = nullptr;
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
