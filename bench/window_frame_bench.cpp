// The game in a window (goal: a 960 x 540 frame of GrassLand in play, world and UI, at most 8 ms
// in Release on one core). BM_WindowFrame/960/540 and /1920/1080: GrassLand loaded through the
// game host, the player walking a circle; each iteration renders the frame (the cameras into the
// screen picture, the screen-space UI over it) and presents it in the window. The counters split
// it: world_ms (cameras), ui_ms (UI painter), present_ms (to the window) and frame_ms (the three);
// the game's own update is left out (game_frame_bench measures it). Beside it, a plain baseline
// fills the same screen triangles (depth-tested, one colour each) and UI rectangles (blended) on
// plain arrays and copies the picture once; `ratio` is frame over baseline. Times are this thread's
// processor time (a busy machine's other work does not count). Without a display the window uses
// SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPainter.h"
#include "window/TtfTextRasterizer.h"
#include "window/WindowHost.h"

namespace {

using engine::Vector2;
using engine::Vector3;

engine::Vector3 PlayerAt(long frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    return {std::cos(angle) * 4.0f, 0, std::sin(angle) * 4.0f};
}

struct ScreenTriangle {
    Vector3 a, b, c;  // x, y in pixels, z depth
    engine::Color32 color;
};
struct ScreenRect {
    float x0, y0, x1, y1;
    engine::Color32 color;
};

// What the frame draws, as plain screen shapes: every visible renderer's triangles through the
// main camera, and every visible graphic's rectangle.
void Collect(int width, int height, std::vector<ScreenTriangle>& triangles, std::vector<ScreenRect>& rects) {
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        const engine::Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
        for (engine::Renderer* r : engine::Renderer::All()) {
            engine::Renderer::Geometry g;
            if (!r->isActiveAndEnabled() || !r->GetGeometry(g) || !g.mesh) continue;
            const engine::Matrix4x4 mvp = vp * g.localToWorld;
            const auto& v = g.mesh->vertices();
            const std::vector<int> tris = g.mesh->triangles();
            const engine::Material* m = r->sharedMaterial();
            const engine::Color32 color(m ? m->color() : engine::Color::white);
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                Vector3 p[3];
                bool ok = true;
                for (int k = 0; k < 3; ++k) {
                    const Vector3& q = v[tris[i + k]];
                    const engine::Vector4 c = mvp * engine::Vector4(q.x, q.y, q.z, 1);
                    if (c.w <= 1e-4f) ok = false;
                    p[k] = {(c.x / c.w * 0.5f + 0.5f) * width, (c.y / c.w * 0.5f + 0.5f) * height, c.z / c.w * 0.5f + 0.5f};
                }
                if (ok) triangles.push_back({p[0], p[1], p[2], color});
            }
        }
    }
    for (engine::Graphic* g : engine::Object::FindObjectsOfType<engine::Graphic>()) {
        if (!g->isActiveAndEnabled() || !g->canvas() || !g->rectTransform()) continue;
        Vector3 w[4];
        g->rectTransform()->GetWorldCorners(w);
        rects.push_back({w[0].x, w[0].y, w[2].x, w[2].y, engine::Color32(g->renderedColor())});
    }
}

float Edge(const Vector3& a, const Vector3& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The same pictures on plain arrays: clear, depth-tested flat triangles, blended rectangles, and
// one copy of the picture for the window.
struct PlainFrame {
    int width, height;
    std::vector<engine::Color32> color, shown;
    std::vector<float> depth;
    PlainFrame(int w, int h) : width(w), height(h), color(size_t(w) * h), shown(size_t(w) * h), depth(size_t(w) * h) {}

    void Draw(const std::vector<ScreenTriangle>& triangles, const std::vector<ScreenRect>& rects) {
        std::fill(color.begin(), color.end(), engine::Color32(49, 77, 121, 255));
        std::fill(depth.begin(), depth.end(), 1.0f);
        for (const ScreenTriangle& t : triangles) {
            Vector3 a = t.a, b = t.b, c = t.c;
            float area = Edge(a, b, c.x, c.y);
            if (area == 0) continue;
            if (area < 0) std::swap(b, c), area = -area;
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float wa = Edge(b, c, px, py), wb = Edge(c, a, px, py), wc = Edge(a, b, px, py);
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const float z = (wa * a.z + wb * b.z + wc * c.z) / area;
                    const size_t i = size_t(y) * width + x;
                    if (z < 0 || z > depth[i]) continue;
                    depth[i] = z;
                    color[i] = t.color;
                }
        }
        for (const ScreenRect& r : rects) {
            const int x0 = std::max(0, int(r.x0)), x1 = std::min(width, int(r.x1));
            const int y0 = std::max(0, int(r.y0)), y1 = std::min(height, int(r.y1));
            const int alpha = r.color.a;
            if (alpha == 0) continue;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    engine::Color32& d = color[size_t(y) * width + x];
                    d.r = uint8_t((r.color.r * alpha + d.r * (255 - alpha)) / 255);
                    d.g = uint8_t((r.color.g * alpha + d.g * (255 - alpha)) / 255);
                    d.b = uint8_t((r.color.b * alpha + d.b * (255 - alpha)) / 255);
                }
        }
        for (int y = 0; y < height; ++y)
            std::copy_n(color.data() + size_t(height - 1 - y) * width, width, shown.data() + size_t(y) * width);
        benchmark::DoNotOptimize(shown.data());
    }
};

void BM_WindowFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::window::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    engine::window::WindowHost window(options);
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::window::TtfTextRasterizer fonts;
    engine::UIPainter::SetTextRasterizer(&fonts);
    GameHostOptions hostOptions;
    hostOptions.echoEngineLog = false;
    hostOptions.echoEvents = false;
    hostOptions.drawScreen = true;
    hostOptions.screenWidth = window.width();
    hostOptions.screenHeight = window.height();
    GameHost host(hostOptions);
    if (!host.Start()) {
        state.SkipWithError("the host did not start");
        return;
    }
    host.StepFrames(90);  // everyone woke, the spawners placed their creatures
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    std::vector<ScreenTriangle> triangles;
    std::vector<ScreenRect> rects;
    Collect(window.width(), window.height(), triangles, rects);
    PlainFrame plain(window.width(), window.height());

    long frame = 0;
    double world = 0, ui = 0, present = 0, baseline = 0;
    for (auto _ : state) {
        if (player) player->transform()->set_position(PlayerAt(frame));
        host.Step();
        const double t0 = engine::ScreenFrame::ThreadMilliseconds();
        window.Present();
        const double t1 = engine::ScreenFrame::ThreadMilliseconds();
        plain.Draw(triangles, rects);
        const double t2 = engine::ScreenFrame::ThreadMilliseconds();
        const engine::ScreenFrame::Timings timings = engine::ScreenFrame::lastTimings();
        const double presentMs = t1 - t0;
        world += timings.worldMs;
        ui += timings.uiMs;
        present += presentMs;
        baseline += t2 - t1;
        state.SetIterationTime((timings.worldMs + timings.uiMs + presentMs) / 1000.0);
        ++frame;
        window.PumpEvents();
    }
    host.Shutdown();
    engine::UIPainter::SetTextRasterizer(nullptr);
    if (frame == 0) return;
    const double n = static_cast<double>(frame);
    state.counters["world_ms"] = world / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["present_ms"] = present / n;
    state.counters["frame_ms"] = (world + ui + present) / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = baseline > 0 ? (world + ui + present) / baseline : 0.0;
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.counters["rectangles"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_WindowFrame)->Args({960, 540})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
