// Poses and matrices: the world position of a transform eight levels deep read while the pose is
// still, beside a plain cached read (a stale flag and a stored position), and read after its root
// moved, beside a plain composition of the same eight local poses; and the 4 x 4 matrix product,
// beside a plain column-major product of float arrays.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Compares engine transforms and matrices with hand-written equivalents fed the same numbers.
// Chains builds each hierarchy twice, once as linked GameObjects and once as arrays of LocalPose,
// and PlainWorldPosition folds such an array into a position. Each benchmark hands an engine
// lambda and a plain lambda to bench::SideBySide, and both add one component of their results to a
// shared sink that is kept alive at the end. The two pose benchmarks need a live Chains object,
// since it holds the engine open.
constexpr int kDepth = 8;
constexpr int kChains = 64;

struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The world position of the last pose of a chain, composed plainly from the root down.
Vector3 PlainWorldPosition(const std::array<LocalPose, kDepth>& chain) {
    // The root has no parent, so its local pose is already its world pose.
    Vector3 position = chain[0].position;
    Quaternion rotation = chain[0].rotation;
    Vector3 scale = chain[0].scale;
    for (int i = 1; i < kDepth; ++i) {
        const LocalPose& p = chain[static_cast<size_t>(i)];
        // Position must be updated first, because it needs the rotation and scale accumulated from
        // the parents, before this level's own are folded in. With a parent at (5, 0, 0), scale 2
        // and no rotation, a child at (1, 0, 0) lands at (7, 0, 0).
        position = position + rotation * Vector3::Scale(scale, p.position);
        rotation = rotation * p.rotation;
        scale = Vector3::Scale(scale, p.scale);
    }
    return position;
}

// Ties the engine's lifetime to the object: the constructor initializes it and the destructor
// shuts it down. The stored Transform pointers are not owned and must not outlive it.
struct Chains {
    Chains() {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        for (int c = 0; c < kChains; ++c) {
            Transform* parent = nullptr;
            // This reference holds only until the next emplace_back may move the storage, so it is
            // used within this pass alone.
            std::array<LocalPose, kDepth>& poses = plain.emplace_back();
            for (int d = 0; d < kDepth; ++d) {
                Transform* t = GameObject::Create("link")->transform();
                if (parent) t->SetParent(parent, false);
                // The x offset varies by chain and the yaw by level, so chain 63 has x = 1.63 and
                // its deepest link a yaw of 17 degrees.
                const LocalPose pose{{1.0f + static_cast<float>(c) * 0.01f, 0.5f, 0.25f},
                                     Quaternion::Euler(0, 10.0f + static_cast<float>(d), 5.0f),
                                     {1.0f, 1.0f, 1.0f}};
                t->set_localPosition(pose.position);
                t->set_localRotation(pose.rotation);
                poses[static_cast<size_t>(d)] = pose;
                if (d == 0) roots.push_back(t);
                parent = t;
            }
            // After the inner loop, parent is the deepest link, the one whose position is read.
            leaves.push_back(parent);
        }
    }
    ~Chains() { Engine::Shutdown(); }
    std::vector<Transform*> roots, leaves;
    std::vector<std::array<LocalPose, kDepth>> plain;
};

// A plain cache of a chain's world position: recomposed only when marked stale.
struct CachedPosition {
    Vector3 position;
    // Starts true, so the first pass composes the position. Nothing in the benchmark sets it
    // again, and later passes cost a test and a read.
    bool stale = true;
};

void BM_WorldPositionDepth8(benchmark::State& state) {
    Chains chains;
    std::vector<CachedPosition> cached(chains.plain.size());
    float sink = 0;
    bench::SideBySide(
        state, kChains,
        [&] {
            for (Transform* leaf : chains.leaves) sink += leaf->position().x;
        },
        [&] {
            for (size_t c = 0; c < cached.size(); ++c) {
                CachedPosition& entry = cached[c];
                if (entry.stale) {
                    entry.position = PlainWorldPosition(chains.plain[c]);
                    entry.stale = false;
                }
                sink += entry.position.x;
            }
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_WorldPositionDepth8)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WorldPositionDepth8AfterRootMoved(benchmark::State& state) {
    Chains chains;
    float sink = 0, x = 0;
    bench::SideBySide(
        state, kChains,
        [&] {
            // A new x each pass gives the roots a changed position, so the leaf reads follow a
            // real move.
            x += 0.001f;
            for (int c = 0; c < kChains; ++c) {
                chains.roots[static_cast<size_t>(c)]->set_localPosition({x, 0, 0});
                // Read straight after this chain's own root was set, so every read follows a fresh
                // change seven levels above it.
                sink += chains.leaves[static_cast<size_t>(c)]->position().x;
            }
        },
        [&] {
            for (auto& chain : chains.plain) {
                // Uses x without advancing it, so the plain side composes for the value the engine
                // side set last.
                chain[0].position = {x, 0, 0};
                sink += PlainWorldPosition(chain).x;
            }
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_WorldPositionDepth8AfterRootMoved)->UseManualTime()->Unit(benchmark::kMicrosecond);

using Plain4x4 = std::array<float, 16>;  // column-major

// Element (r, c) sits at index r + 4 * c. For row 1, column 2 that is out[9], the sum of a[1] *
// b[8], a[5] * b[9], a[9] * b[10] and a[13] * b[11].
Plain4x4 PlainProduct(const Plain4x4& a, const Plain4x4& b) {
    Plain4x4 out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[static_cast<size_t>(r + 4 * k)] * b[static_cast<size_t>(k + 4 * c)];
            out[static_cast<size_t>(r + 4 * c)] = sum;
        }
    return out;
}

void BM_MatrixProduct(benchmark::State& state) {
    constexpr int kProducts = 1024;
    std::vector<Matrix4x4> matrices;
    std::vector<Plain4x4> plain;
    // One matrix more than there are products, because product i multiplies neighbours i and i +
    // 1; the last pair is 1023 and 1024.
    for (int i = 0; i < kProducts + 1; ++i) {
        const Matrix4x4 m = Matrix4x4::TRS({static_cast<float>(i), 1, 2}, Quaternion::Euler(0, static_cast<float>(i), 0),
                                           {1, 2, 1});
        matrices.push_back(m);
        // Listed column by column to match Plain4x4. That puts m03 at index 12, the element both
        // lambdas add to sink.
        plain.push_back({m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03,
                         m.m13, m.m23, m.m33});
    }
    float sink = 0;
    bench::SideBySide(
        state, kProducts,
        [&] {
            for (int i = 0; i < kProducts; ++i)
                sink += (matrices[static_cast<size_t>(i)] * matrices[static_cast<size_t>(i) + 1]).m03;
        },
        [&] {
            for (int i = 0; i < kProducts; ++i)
                sink += PlainProduct(plain[static_cast<size_t>(i)], plain[static_cast<size_t>(i) + 1])[12];
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_MatrixProduct)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
