// Icon rendering cost: a camera drawing a textured sphere of a few thousand triangles into a
// 256 x 256 target, beside a plain reference rasterizer doing the same job (project the vertices,
// cull back faces, fill each triangle by edge functions with a depth test, perspective-correct
// texture coordinates and a bilinear, repeating texture sample; goal: at most 1.5 times its time),
// and the same render followed by the read-back and PNG encoding an icon goes through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "SideBySide.h"

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// A latitude-longitude sphere, wound clockwise seen from outside: rings * segments * 2 triangles.
void BuildSphere(Mesh& mesh, int rings, int segments) {
    // A grid of (rings + 1) * (segments + 1) vertices on a unit sphere. The last column repeats
    // the first in position but has u = 1 instead of 0; sharing those vertices would squeeze the
    // whole texture backwards into the final segment.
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
        // The sum of the corners points outward from the centre at the origin. A normal facing
        // against it means the wrong winding, and swapping two corners turns it round. Triangles
        // collapsed at the top pole have a zero normal and stay as they are.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(n, vertices[a] + vertices[b] + vertices[c]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Rows are segments + 1 vertices long. With 48 segments, i = 1 and j = 2 give a = 51
            // and b = 100, the vertex one ring further down.
            const int a = i * (segments + 1) + j, b = a + segments + 1;
            add(a, b, a + 1);
            add(a + 1, b, b + 1);
        }
    }
    // The arrays are moved out only now because add() reads the vertices while the triangles are
    // built. Normals come last, since they depend on both.
    mesh.set_vertices(std::move(vertices));
    mesh.set_uv(std::move(uvs));
    mesh.set_triangles(std::move(triangles));
    mesh.RecalculateNormals();
}

// The scene objects point at the mesh, texture, material and target stored in this struct, so it
// must stay at one address.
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
        // Squares of 8 x 8 texels: (0, 0) gives 0 and is red, (8, 0) gives 1 and is white.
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
        // A transparent background lets the benchmark count covered pixels by their alpha.
        camera->set_backgroundColor(Color::clear);
        camera->set_targetTexture(&target);
    }
    // Runs before the members are destroyed, so the mesh, material and textures still exist while
    // the engine shuts down.
    ~IconScene() { Engine::Shutdown(); }
};

// The plain reference: the same mesh, matrix and texture on bare arrays.
class PlainRaster {
public:
    // Keeps references to the mesh's arrays, so the mesh must outlive this object and stay
    // unchanged. The texels and the matrix are copies: later changes to the texture or camera
    // don't show here.
    PlainRaster(const Mesh& mesh, const Matrix4x4& mvp, const Texture2D& texture, int size)
        : positions_(mesh.vertices()), uvs_(mesh.uv()), triangles_(mesh.GetIndices(0)), mvp_(mvp), size_(size),
          color_(static_cast<size_t>(size) * size), depth_(static_cast<size_t>(size) * size),
          projected_(positions_.size()) {
        texels_ = texture.GetPixels32();
        texWidth_ = texture.width();
        texHeight_ = texture.height();
    }

    // Returns the pixels drawn.
    int Draw() {
        std::fill(color_.begin(), color_.end(), 0u);
        std::fill(depth_.begin(), depth_.end(), 1.0f);
        const float side = static_cast<float>(size_);
        for (size_t i = 0; i < positions_.size(); ++i) {
            const Vector3& p = positions_[i];
            const Vector4 c = mvp_ * Vector4(p.x, p.y, p.z, 1.0f);
            const float invW = 1.0f / c.w;
            // Maps -1..1 to pixels, so 0 lands at 128 for a size of 256. Texture coordinates are
            // stored divided by w because only then do they vary linearly across the screen. There
            // is no near-plane clipping: this relies on all vertices lying in front of the camera,
            // as they do for a unit sphere seen from about 3 units away.
            projected_[i] = {(c.x * invW * 0.5f + 0.5f) * side, (c.y * invW * 0.5f + 0.5f) * side,
                             c.z * invW * 0.5f + 0.5f, invW, uvs_[i].x * invW, uvs_[i].y * invW};
        }
        int drawn = 0;
        for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            const Projected& a = projected_[static_cast<size_t>(triangles_[t])];
            const Projected* b = &projected_[static_cast<size_t>(triangles_[t + 1])];
            const Projected* c = &projected_[static_cast<size_t>(triangles_[t + 2])];
            float area = Edge(a, *b, c->x, c->y);
            // Zero-area triangles are dropped here too, which keeps 1 / area finite.
            if (area >= 0) continue;  // the front is clockwise on screen
            // For a (0, 0), b (0, 4), c (4, 0) the area is -16, a front face. Swapping b and c
            // makes it 16, so Fill() can test for inside with weights that are not negative.
            std::swap(b, c);
            area = -area;
            drawn += Fill(a, *b, *c, 1.0f / area);
        }
        return drawn;
    }

private:
    struct Projected {
        float x, y, z, invW, u, v;
    };
    // Twice the signed area of the triangle a, b, p: positive when p lies to the left of the line
    // from a to b, with y pointing up.
    static float Edge(const Projected& a, const Projected& b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    }
    Color Texel(int x, int y) const {
        // The remainder of a negative number is negative in C++, hence the second step: for a
        // width of 64, x = -1 becomes 63, and x = 64 becomes 0.
        x = ((x % texWidth_) + texWidth_) % texWidth_;
        y = ((y % texHeight_) + texHeight_) % texHeight_;
        return Color(texels_[static_cast<size_t>(y) * texWidth_ + x]);
    }
    Color Sample(float u, float v) const {
        // Texel centres lie at half positions. At u = 0 and width 64, fx is -0.5, so x0 = -1 and
        // tx = 0.5: an equal blend of texels 63 and 0. Floor is needed because a bare cast would
        // round -0.5 to 0.
        const float fx = u * texWidth_ - 0.5f, fy = v * texHeight_ - 0.5f;
        const float x0f = std::floor(fx), y0f = std::floor(fy);
        const float tx = fx - x0f, ty = fy - y0f;
        const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
        const Color top = Color::LerpUnclamped(Texel(x0, y0), Texel(x0 + 1, y0), tx);
        const Color bottom = Color::LerpUnclamped(Texel(x0, y0 + 1), Texel(x0 + 1, y0 + 1), tx);
        return Color::LerpUnclamped(top, bottom, ty);
    }
    static uint32_t Byte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

    int Fill(const Projected& a, const Projected& b, const Projected& c, float invArea) {
        // The bounding box is clipped to the image, which keeps the buffer index in range; a
        // triangle wholly outside leaves an empty loop.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        int drawn = 0;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Each weight comes from the edge opposite its corner. The three add up to the
                // full area, so after scaling by invArea they add up to 1.
                const float wa = Edge(b, c, px, py), wb = Edge(c, a, px, py), wc = Edge(a, b, px, py);
                // A pixel centre exactly on a shared edge passes for both triangles, and equal
                // depth passes the test below, so the returned count is of writes and may include
                // a pixel twice.
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float la = wa * invArea, lb = wb * invArea, lc = wc * invArea;
                const float z = la * a.z + lb * b.z + lc * c.z;
                const size_t index = static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x);
                if (z < 0 || z > 1 || z > depth_[index]) continue;
                // Undoes the division by w. Halfway between u = 0 at w = 1 and u = 1 at w = 2, the
                // stored values average 0.25 and invW averages 0.75, giving u = 0.33 rather than
                // 0.5.
                const float w = 1.0f / (la * a.invW + lb * b.invW + lc * c.invW);
                const Color texel = Sample((la * a.u + lb * b.u + lc * c.u) * w, (la * a.v + lb * b.v + lc * c.v) * w);
                color_[index] = Byte(texel.r) | Byte(texel.g) << 8 | Byte(texel.b) << 16 | Byte(texel.a) << 24;
                depth_[index] = z;
                ++drawn;
            }
        }
        return drawn;
    }

    // Members are initialized in declaration order, and projected_ takes its size from positions_,
    // so positions_ must stay ahead of it.
    const std::vector<Vector3>& positions_;
    const std::vector<Vector2>& uvs_;
    const std::vector<int>& triangles_;
    Matrix4x4 mvp_;
    int size_;
    std::vector<uint32_t> color_;
    std::vector<float> depth_;
    std::vector<Projected> projected_;
    std::vector<Color32> texels_;
    int texWidth_ = 0, texHeight_ = 0;
};

void BM_RenderIcon256(benchmark::State& state) {
    IconScene scene;
    // No model matrix is needed because the model object is never moved from where it was created.
    // The size has to match the 256 x 256 render target for the two sides to do equal work.
    PlainRaster plain(scene.sphere, scene.camera->projectionMatrix() * scene.camera->worldToCameraMatrix(),
                      scene.checker, 256);
    int pixels = 0;
    bench::SideBySide(
        state, 1,
        [&] {
            scene.camera->Render();
            benchmark::DoNotOptimize(scene.target.colorBuffer().data());
        },
        [&] { pixels = plain.Draw(); });
    // Counted after the timing, from the last image rendered. It counts covered pixels, while
    // plain_pixels counts writes by the last baseline draw.
    size_t covered = 0;
    for (const Color32& c : scene.target.colorBuffer()) covered += c.a != 0;
    state.counters["pixels"] = static_cast<double>(covered);
    state.counters["plain_pixels"] = pixels;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderIcon256)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RenderIconToPng(benchmark::State& state) {
    IconScene scene;
    Texture2D icon(256, 256);
    for (auto _ : state) {
        scene.camera->Render();
        // ReadPixels() takes its data from the active target, so this comes after the render and
        // before the read.
        RenderTexture::set_active(&scene.target);
        icon.ReadPixels(Rect(0, 0, 256, 256), 0, 0);
        icon.Apply();
        // Leaves no active pointer to scene.target, which is destroyed when this function returns.
        RenderTexture::set_active(nullptr);
        std::vector<uint8_t> png = icon.EncodeToPNG();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetItemsProcessed(state.iterations());
}
// Timed by the library's own clock, as the whole loop body is the work to measure and there is no
// baseline to leave out.
BENCHMARK(BM_RenderIconToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
