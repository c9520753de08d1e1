/*
 * Draws each frame's cameras and keeps the draw queue, draw log, statistics and pass number that
 * the accessors hand out. The registered system empties the first three at frame start, then on
 * render sorts the cameras and gives each to RenderCamera before the UI is painted over the
 * screen. RenderCamera culls renderers, adds the queued draws, sorts the result and feeds it to a
 * Rasterizer. All of this is unguarded global state, so it belongs to one thread.
 */
#include "render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFrame.h"
#include "engine/render/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "render/Rasterizer.h"
#include "ui/UIPainter.h"

namespace engine::render {

namespace {

std::vector<QueuedDraw> gQueue;
std::vector<DrawRecord> gLog;
RenderStats gStats;
// Goes up once per OnRender, so all cameras of a frame mark what they see with the same number.
// Neither a new frame nor ReleaseAll resets it.
int gPass = 0;

class RenderSystem final : public EngineSystem {
public:
    // After everything else has moved things for the frame.
    int order() const override { return 1000; }
    void OnFrameStart() override {
        gLog.clear();
        gStats = RenderStats{};
        gQueue.clear();
    }
    void OnRender() override {
        ++gPass;
        const bool screen = ScreenFrame::enabled();
        // The thread clock is a system call: read only while the screen's timings are kept.
        const double started = screen ? ScreenFrame::ThreadMilliseconds() : 0.0;
        if (screen) ScreenFrame::BeginFrame();
        std::vector<Camera*> cameras = Camera::allCameras();
        // Lower depth draws first, so later cameras paint over earlier ones; the stable sort keeps
        // the listed order for equal depths.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        for (Camera* camera : cameras) RenderCamera(*camera);
        if (!screen) return;
        ScreenFrame::ClearIfPending(false);  // no camera drew the screen
        const double world = ScreenFrame::ThreadMilliseconds();
        ui::PaintScreen(ScreenFrame::width(), ScreenFrame::height(), ScreenFrame::colorBuffer().data());
        const double end = ScreenFrame::ThreadMilliseconds();
        ScreenFrame::SetTimings({world - started, end - world});
    }
    // The queue is emptied here and not in RenderCamera, because every camera of the frame reads
    // the same entries.
    void OnEndOfFrame() override { gQueue.clear(); }
};

RenderSystem gSystem;

// Tests the box's eight corners in clip space and rejects it only when all eight lie beyond the
// same plane. A box that straddles planes near a frustum corner may be kept though nothing of it
// shows, but a visible one is not dropped. Comparing with w instead of dividing by it keeps the
// test valid for corners behind the eye.
bool InFrustum(const Bounds& bounds, const Matrix4x4& viewProjection) {
    const Vector3 lo = bounds.min(), hi = bounds.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick low or high on each axis: i = 5 gives high x, low y, high z.
        const Vector4 c =
            viewProjection * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        outside[0] += c.x<-c.w, outside[1] += c.x> c.w;
        outside[2] += c.y<-c.w, outside[3] += c.y> c.w;
        outside[4] += c.z<-c.w, outside[5] += c.z> c.w;
    }
    return std::none_of(outside, outside + 6, [](int n) { return n == 8; });
}

struct DrawItem {
    DrawSource source;
    int queue = kRenderQueueGeometry;
    int sortingOrder = 0;
    float distance = 0;
};

bool Transparent(int queue) {
    // The same limit decides blending in Rasterizer::Draw, and the two must agree: 2500 is still
    // opaque, 2501 is blended and needs back-to-front order.
    return queue > 2500;
}

// The particles in play as soft-edged discs over the world, hidden behind nearer surfaces.
void DrawParticles(const Camera* camera, int width, int height, Color32* color, const float* depth) {
    // Kept between calls to reuse its memory, so it must be cleared each time.
    static std::vector<ParticleSystem::ParticleView> views;
    views.clear();
    ParticleSystem::AppendAllParticleViews(views);
    if (views.empty()) return;
    const Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
    // Screen pixels covered by one world unit, for a perspective camera at distance 1. With a
    // height of 600 and a 90 degree field of view this is 300, so a particle of size 0.5 at w = 10
    // gets a radius of 0.5 * 0.5 * 300 / 10 = 7.5 pixels, under the cap of 12.
    const float pixelsPerUnitAtOne = camera->orthographic()
                                         ? height / (2.0f * camera->orthographicSize())
                                         : height / (2.0f * std::tan(camera->fieldOfView() * 0.5f * 0.017453292f));
    // Particles are sparks: none is drawn wider than a small share of the screen's height.
    const float maxRadius = std::max(1.0f, height * 0.02f);
    for (const auto& v : views) {
        const Vector4 c = vp * Vector4(v.position.x, v.position.y, v.position.z, 1.0f);
        // Drops points at or behind the eye before the divisions by w. Written as a negated
        // comparison, it also rejects NaN.
        if (!(c.w > 1e-4f) || v.color.a <= 0.0f) continue;
        const float sx = (c.x / c.w * 0.5f + 0.5f) * width, sy = (c.y / c.w * 0.5f + 0.5f) * height;
        const float z = c.z / c.w * 0.5f + 0.5f;
        if (z < 0 || z > 1) continue;
        const float r = std::min(maxRadius, 0.5f * v.size * pixelsPerUnitAtOne / (camera->orthographic() ? 1.0f : c.w));
        if (!(r > 0.25f)) continue;
        const int x0 = std::max(0, static_cast<int>(sx - r)), x1 = std::min(width - 1, static_cast<int>(sx + r));
        const int y0 = std::max(0, static_cast<int>(sy - r)), y1 = std::min(height - 1, static_cast<int>(sy + r));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
                const float d2 = (dx * dx + dy * dy) / (r * r);
                const size_t i = static_cast<size_t>(y) * width + x;
                // Depth is read but not written, so particles do not hide one another; they blend
                // in the order they were listed.
                if (d2 > 1.0f || (depth && z > depth[i])) continue;
                // d2 is the squared distance as a share of the radius. Halfway out it is 0.25 and
                // the factor 0.9375; at the rim the factor reaches 0, which gives the soft edge.
                const float a = std::clamp(v.color.a * (1.0f - d2 * d2), 0.0f, 1.0f);
                Color32& dst = color[i];
                auto mix = [a](uint8_t under, float over) {
                    // The particle's channel is 0..1 and the pixel's 0..255, hence the scaling on
                    // one side only. Channels above 1 saturate.
                    return static_cast<uint8_t>(std::clamp(over * a * 255.0f + under * (1.0f - a), 0.0f, 255.0f));
                };
                dst = Color32(mix(dst.r, v.color.r), mix(dst.g, v.color.g), mix(dst.b, v.color.b), dst.a);
            }
    }
}

}  // namespace

std::vector<QueuedDraw>& FrameQueue() {
    return gQueue;
}
std::vector<DrawRecord>& MutableDrawLog() {
    return gLog;
}
RenderStats& MutableStats() {
    return gStats;
}
int CurrentPass() {
    return gPass;
}

void EnsureRenderSystem() {
    // Adding is idempotent, and a shutdown drops every system, so this is asked again each time.
    Engine::AddSystem(&gSystem);
}

void ReleaseAll() {
    gQueue.clear();
    gLog.clear();
    gStats = RenderStats{};
    Sprites::UnloadAll();
    RenderTexture::ReleaseAllTemporary();
    RenderTexture::set_active(nullptr);
    AssetStore::ReleaseAll();
}

// Can run outside OnRender, in which case it uses the current pass number. Statistics add up over
// all cameras of the frame.
void RenderCamera(Camera& camera) {
    EnsureRenderSystem();
    ++gStats.cameraRenders;
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform() ? camera.transform()->position() : Vector3::zero;
    const int mask = camera.cullingMask();
    // The range test must precede the shift, since shifting by a negative amount or by 32 or more
    // is undefined.
    auto seesLayer = [mask](int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; };

    // Where the picture goes. Without one (headless, or a target of no size) nothing is drawn:
    // the renderers are still culled, marked visible and counted, but no draw list is made.
    RenderTexture* target = camera.targetTexture();
    const bool drawing = target ? target->width() > 0 && target->height() > 0
                                : ScreenFrame::enabled() && ScreenFrame::width() > 0 && ScreenFrame::height() > 0;

    std::vector<DrawItem> items;
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled() || !seesLayer(r->gameObject()->layer())) continue;
        Renderer::Geometry g;
        if (!r->GetGeometry(g) || !g.mesh || g.mesh->subMeshCount() == 0) continue;
        const Bounds bounds = g.WorldBounds();
        if (!InFrustum(bounds, viewProjection)) continue;
        r->MarkVisible(gPass);
        if (!drawing) {
            // One per material, matching the loop below, so draw counts are the same with and
            // without a picture. The triangle count grows only when drawing.
            const int count = r->sharedMaterialCount();
            gStats.drawCalls += count;
            gStats.instances += count;
            continue;
        }
        const std::vector<Material*> materials = r->sharedMaterials();
        const float distance = Vector3::Distance(eye, bounds.center());
        // Materials beyond the sub-meshes draw the last sub-mesh again.
        for (size_t i = 0; i < materials.size(); ++i) {
            const Material* m = materials[i];
            const int queue = m ? m->renderQueue() : kRenderQueueGeometry;
            // With two sub-meshes and three materials, the third material draws sub-mesh 1 again.
            // A renderer without materials adds nothing.
            const int submesh = std::min(static_cast<int>(i), g.mesh->subMeshCount() - 1);
            items.push_back(
                {{g.mesh, submesh, m, g.localToWorld, g.positions}, queue, r->sortingOrder(), distance});
            ++gStats.drawCalls;
            ++gStats.instances;
        }
    }
    for (const QueuedDraw& q : gQueue) {
        // A draw with no camera identity goes to every camera. One whose camera handle has an
        // identity but now yields null matches none, rather than falling back to all.
        if (q.camera.identity() && q.camera.get() != &camera) continue;
        if (!q.mesh || !seesLayer(q.layer)) continue;
        // A queued batch is one draw call however many matrices it holds: ten matrices count as
        // one call and ten instances. Unlike renderers, these are not tested against the frustum.
        ++gStats.drawCalls;
        if (!drawing) {
            gStats.instances += static_cast<int>(q.matrices.size());
            continue;
        }
        const Material* m = q.material.get();
        const int queue = m ? m->renderQueue() : kRenderQueueGeometry;
        for (const Matrix4x4& matrix : q.matrices) {
            // Measured to the matrix's translation, the mesh's origin, not to the centre of its
            // bounds as for renderers.
            const float distance = Vector3::Distance(eye, Vector3(matrix.m03, matrix.m13, matrix.m23));
            // Items hold plain pointers into the queue's entries, so the queue must not change
            // until the drawing below is done.
            items.push_back({{q.mesh.get(), q.submesh, m, matrix, nullptr}, queue, 0, distance});
            ++gStats.instances;
        }
    }
    if (!drawing) return;

    int width = 0, height = 0;
    Color32* color = nullptr;
    float* depth = nullptr;
    if (target) {
        width = target->width();
        height = target->height();
        color = target->colorBuffer().data();
        std::vector<float>& depthValues = target->depthBuffer();
        depth = depthValues.empty() ? nullptr : depthValues.data();
    } else {
        // The screen: drawn only while a host shows it (headless it is not shown).
        width = ScreenFrame::width();
        height = ScreenFrame::height();
        color = ScreenFrame::colorBuffer().data();
        depth = ScreenFrame::depthBuffer().data();
    }

    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Blended surfaces go back to front so nearer ones cover farther ones.
        if (Transparent(a.queue)) return a.distance > b.distance;
        // Opaque items with equal keys keep their insertion order, renderers before queued draws.
        return false;
    });

    Rasterizer raster(RenderTarget{width, height, color, depth}, viewProjection);
    const CameraClearFlags clear = camera.clearFlags();
    // Has to run before anything is drawn to the screen; the argument tells whether this camera
    // clears colour and depth itself just below.
    if (!target) ScreenFrame::ClearIfPending(clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor);
    switch (clear) {
        case CameraClearFlags::Skybox:  // no sky headless: the background colour stands in
        case CameraClearFlags::SolidColor:
            raster.Clear(true, Color32(camera.backgroundColor()), true);
            break;
        case CameraClearFlags::Depth:
            // Keeps the colours of earlier cameras but resets depth to 1, so this camera's
            // surfaces land on top of theirs.
            raster.Clear(false, Color32(), true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    for (const DrawItem& item : items) gStats.triangles += raster.Draw(item.source);
    // Comes last because particles test against the finished depth buffer and blend over the
    // finished colours. Cameras with a target texture get none.
    if (!target) DrawParticles(&camera, width, height, color, depth);
}

}  // namespace engine::render
