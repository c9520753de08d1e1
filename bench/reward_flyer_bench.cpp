// A currency burst of 1,000 flying pickups drawn instanced, per frame: one engine frame with a
// hundred transfers of ten models in the air (their tweens, arcs and the flyer's instanced
// drawing), beside a plain loop that computes the same arcs and matrices and draws them in one
// instanced call per sub-mesh. Goal: at most 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/time/Time.h"
#include "foundation/effects/InstancedRewardFlyer.h"

using namespace engine;

namespace {

constexpr int kTransfers = 100;
constexpr int kPerTransfer = 10;
constexpr float kFrame = 1.0f / 60;

struct Burst {
    Mesh mesh;
    std::vector<Ref<Material>> materials;
    Material first, second;
    Transform* from = nullptr;
    Transform* to = nullptr;
    float waveStart = 0;

    // The plain baseline's flights: start yaw and progress.
    std::vector<float> yaws;
    std::vector<Matrix4x4> matrices;
    float baselineT = 0;

    Burst() {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        mesh.set_subMeshCount(2);
        mesh.set_bounds(Bounds({0, 0, 0}, {1, 1, 0.2f}));
        for (Material* material : {&first, &second}) {
            material->set_enableInstancing(true);
            materials.emplace_back(material);
        }
        from = GameObject::Create("Chest")->transform();
        to = GameObject::Create("Player")->transform();
        to->set_position({6, 0, 3});
        InstancedRewardFlyer::instance();
        InstancedRewardFlyer::maxItemsPerTransfer = kPerTransfer;
        for (int i = 0; i < kTransfers * kPerTransfer; ++i) yaws.push_back(static_cast<float>(i % 360));
        matrices.resize(yaws.size());
    }
    ~Burst() { Engine::Shutdown(); }

    // A new wave once the last one is about to land; its models are all in the air after 0.4 s.
    void Prepare() {
        if (Time::time() - waveStart < 1.3f && waveStart > 0) return;
        for (int i = 0; i < kTransfers; ++i)
            InstancedRewardFlyer::Fly(&mesh, materials, {}, from, to, false, nullptr, nullptr, kPerTransfer,
                                      FlightCallbackTiming::ON_FINISH, true);
        for (int i = 0; i < 24; ++i) Engine::Step(kFrame);
        waveStart = Time::time() - 0.4f;
    }

    void Baseline() {
        baselineT = std::fmod(baselineT + 0.011f, 1.0f);
        const Vector3 start = from->position(), target = to->position();
        const Matrix4x4 model = Matrix4x4::TRS({0, 0, 0}, Quaternion::identity, Vector3::one);
        for (size_t i = 0; i < yaws.size(); ++i) {
            const float t = baselineT;
            const Quaternion a = Quaternion::Euler(0, yaws[i], 0);
            const Quaternion b = Quaternion::AngleAxis(180, Vector3::up) * a;
            const Vector3 lift = Vector3::up * (std::sin(t * 3.14159265f) * 4);
            const Vector3 position = start + (target - start) * t + lift;
            matrices[i] = Matrix4x4::TRS(position, Quaternion::Slerp(a, b, t), Vector3::one) * model;
        }
        for (int k = 0; k < 2; ++k)
            Graphics::DrawMeshInstanced(&mesh, k, materials[static_cast<size_t>(k)].get(), matrices);
        FrameDrawLog::Clear();
    }
};

void BM_CurrencyBurstFrame(benchmark::State& state) {
    Burst burst;
    bench::SideBySide(
        state, 1, [&] { burst.Prepare(); }, [] { Engine::Step(kFrame); }, [&] { burst.Baseline(); });
    state.counters["models"] = static_cast<double>(kTransfers * kPerTransfer);
}
BENCHMARK(BM_CurrencyBurstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
