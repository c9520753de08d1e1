// Navigation at island scale: 300 agents walking over a walkable area of 2,500 polygons (a 50 x 50
// field of 2 m squares), one engine frame each, beside a plain loop that moves 300 points and finds
// the square under each by arithmetic; and loading an area of 6,400 polygons from its data beside
// a plain read of the same data that joins shared edges through a hash map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/NavMesh.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

constexpr float kCell = 2.0f;
constexpr int kAgents = 300;

// A field of n x n squares of kCell metres, as walkable-area data.
Json FieldData(int n) {
    Json polygons = Json::array();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x = static_cast<float>(i) * kCell, z = static_cast<float>(j) * kCell;
            polygons.push_back({{"vertices",
                                 {{x, 0, z}, {x + kCell, 0, z}, {x + kCell, 0, z + kCell}, {x, 0, z + kCell}}},
                                {"area", 0}});
        }
    return {{"polygons", polygons}};
}

struct Lcg {
    uint32_t seed = 11;
    float Next(float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * range;
    }
};

void BM_AgentsFrame(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    constexpr int n = 50;
    const float size = n * kCell;
    NavMesh::LoadWalkableArea(FieldData(n));
    Lcg random;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->transform()->set_position({random.Next(size), 0, random.Next(size)});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    Engine::Step(1.0f / 60.0f);
    auto retarget = [&] {
        for (NavMeshAgent* agent : agents)
            if (!agent->hasPath()) agent->SetDestination({random.Next(size), 0, random.Next(size)});
    };
    retarget();

    struct Point {
        float x, z, tx, tz;
    };
    std::vector<Point> points;
    for (int i = 0; i < kAgents; ++i)
        points.push_back({random.Next(size), random.Next(size), random.Next(size), random.Next(size)});
    int cells = 0;
    int frames = 0;
    bench::SideBySide(
        state, 1,
        [&] {
            if (++frames % 30 == 0) retarget();  // arrivals pick a new goal now and then, untimed
        },
        [&] { Engine::Step(1.0f / 60.0f); },
        [&] {
            for (Point& p : points) {
                const float dx = p.tx - p.x, dz = p.tz - p.z, d = std::sqrt(dx * dx + dz * dz);
                const float step = 3.5f / 60.0f;
                if (d <= step) {
                    p.tx = size - p.tx, p.tz = size - p.tz;
                } else {
                    p.x += dx / d * step, p.z += dz / d * step;
                }
                cells += static_cast<int>(p.x / kCell) * n + static_cast<int>(p.z / kCell);
            }
        });
    benchmark::DoNotOptimize(cells);
    Engine::Shutdown();
}
BENCHMARK(BM_AgentsFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

struct EdgeKey {
    int64_t a, b;
    bool operator==(const EdgeKey&) const = default;
};
struct EdgeHash {
    size_t operator()(const EdgeKey& k) const { return std::hash<int64_t>{}(k.a * 1000003 ^ k.b); }
};

// The plain read: the points of each polygon, then one hash-map pass joining opposite edges.
size_t PlainLoad(const Json& data) {
    std::vector<std::vector<Vector3>> polys;
    for (const Json& p : data.at("polygons")) {
        std::vector<Vector3>& v = polys.emplace_back();
        for (const Json& c : p.at("vertices")) v.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
    }
    auto key = [](Vector3 p) { return std::llround(p.x * 1000) * 4000037 + std::llround(p.z * 1000); };
    std::unordered_map<EdgeKey, int, EdgeHash> open;
    size_t links = 0;
    for (size_t i = 0; i < polys.size(); ++i)
        for (size_t e = 0; e < polys[i].size(); ++e) {
            const int64_t a = key(polys[i][e]), b = key(polys[i][(e + 1) % polys[i].size()]);
            if (auto it = open.find({b, a}); it != open.end()) {
                ++links;
                open.erase(it);
            } else {
                open.emplace(EdgeKey{a, b}, static_cast<int>(i));
            }
        }
    return links;
}

void BM_LoadArea6400(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    const Json data = FieldData(80);
    size_t sink = 0;
    bench::SideBySide(
        state, 1, [&] { sink += NavMesh::LoadWalkableArea(data) ? 1 : 0; }, [&] { sink += PlainLoad(data); });
    benchmark::DoNotOptimize(sink);
    Engine::Shutdown();
}
BENCHMARK(BM_LoadArea6400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
