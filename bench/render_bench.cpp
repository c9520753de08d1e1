// Icon rendering cost: a camera drawing a textured sphere of a few thousand triangles into a
// 256 x 256 target, alone and followed by the read-back and PNG encoding an icon goes through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// A latitude-longitude sphere, wound clockwise seen from outside: rings * segments * 2 triangles.
void BuildSphere(Mesh& mesh, int rings, int segments) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    for (int i = 0; i <= rings; ++i) {
        const float theta = Mathf::PI * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * Mathf::PI * j / segments;
            vertices.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
            uvs.emplace_back(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings);
        }
    }
    std::vector<int> triangles;
    auto add = [&](int a, int b, int c) {
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(n, vertices[a] + vertices[b] + vertices[c]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const int a = i * (segments + 1) + j, b = a + segments + 1;
            add(a, b, a + 1);
            add(a + 1, b, b + 1);
        }
    }
    mesh.set_vertices(std::move(vertices));
    mesh.set_uv(std::move(uvs));
    mesh.set_triangles(std::move(triangles));
    mesh.RecalculateNormals();
}

struct IconScene {
    Mesh sphere;
    Texture2D checker{64, 64};
    Material material;
    RenderTexture target{256, 256, 16};
    Camera* camera = nullptr;

    IconScene() {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        BuildSphere(sphere, 48, 48);  // 4608 triangles
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                checker.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color::white : Color::red);
        checker.Apply();
        material.set_mainTexture(&checker);
        GameObject* model = GameObject::Create("Model");
        model->AddComponent<MeshFilter>()->set_sharedMesh(&sphere);
        model->AddComponent<MeshRenderer>()->set_sharedMaterial(&material);
        GameObject* eye = GameObject::Create("IconCamera");
        eye->transform()->set_position(Vector3(0, 0.5f, -3));
        eye->transform()->LookAt(Vector3::zero);
        camera = eye->AddComponent<Camera>();
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color::clear);
        camera->set_targetTexture(&target);
    }
    ~IconScene() { Engine::Shutdown(); }
};

void BM_RenderIcon256(benchmark::State& state) {
    IconScene scene;
    for (auto _ : state) {
        scene.camera->Render();
        benchmark::DoNotOptimize(scene.target.colorBuffer().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderIcon256)->Unit(benchmark::kMillisecond);

void BM_RenderIconToPng(benchmark::State& state) {
    IconScene scene;
    Texture2D icon(256, 256);
    for (auto _ : state) {
        scene.camera->Render();
        RenderTexture::set_active(&scene.target);
        icon.ReadPixels(Rect(0, 0, 256, 256), 0, 0);
        icon.Apply();
        RenderTexture::set_active(nullptr);
        std::vector<uint8_t> png = icon.EncodeToPNG();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderIconToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
