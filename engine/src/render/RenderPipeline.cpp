#include "render/RenderPipeline.h"

#include <algorithm>
#include <optional>

#include "engine/render/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/core/Transform.h"
#include "render/Rasterizer.h"

namespace engine::render {

namespace {

std::vector<QueuedDraw> gQueue;
std::vector<DrawRecord> gLog;
RenderStats gStats;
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
        std::vector<Camera*> cameras = Camera::allCameras();
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        for (Camera* camera : cameras) RenderCamera(*camera);
    }
    void OnEndOfFrame() override { gQueue.clear(); }
};

RenderSystem gSystem;

bool InFrustum(const Bounds& bounds, const Matrix4x4& viewProjection) {
    const Vector3 lo = bounds.min(), hi = bounds.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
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
    return queue > 2500;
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

void RenderCamera(Camera& camera) {
    EnsureRenderSystem();
    ++gStats.cameraRenders;
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform() ? camera.transform()->position() : Vector3::zero;
    const int mask = camera.cullingMask();
    auto seesLayer = [mask](int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; };

    std::vector<DrawItem> items;
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled() || !seesLayer(r->gameObject()->layer())) continue;
        Renderer::Geometry g;
        if (!r->GetGeometry(g) || !g.mesh || g.mesh->subMeshCount() == 0) continue;
        const Bounds bounds = g.WorldBounds();
        if (!InFrustum(bounds, viewProjection)) continue;
        r->MarkVisible(gPass);
        const std::vector<Material*> materials = r->sharedMaterials();
        const float distance = Vector3::Distance(eye, bounds.center());
        // Materials beyond the sub-meshes draw the last sub-mesh again.
        for (size_t i = 0; i < materials.size(); ++i) {
            const Material* m = materials[i];
            const int queue = m ? m->renderQueue() : kRenderQueueGeometry;
            const int submesh = std::min(static_cast<int>(i), g.mesh->subMeshCount() - 1);
            items.push_back(
                {{g.mesh, submesh, m, g.localToWorld, g.positions}, queue, r->sortingOrder(), distance});
            ++gStats.drawCalls;
            ++gStats.instances;
        }
    }
    for (const QueuedDraw& q : gQueue) {
        if (q.camera.identity() && q.camera.get() != &camera) continue;
        if (!q.mesh || !seesLayer(q.layer)) continue;
        ++gStats.drawCalls;
        const Material* m = q.material.get();
        const int queue = m ? m->renderQueue() : kRenderQueueGeometry;
        for (const Matrix4x4& matrix : q.matrices) {
            const float distance = Vector3::Distance(eye, Vector3(matrix.m03, matrix.m13, matrix.m23));
            items.push_back({{q.mesh.get(), q.submesh, m, matrix, nullptr}, queue, 0, distance});
            ++gStats.instances;
        }
    }

    RenderTexture* target = camera.targetTexture();
    if (!target || target->width() <= 0 || target->height() <= 0) return;  // the screen: not shown headless

    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Blended surfaces go back to front so nearer ones cover farther ones.
        if (Transparent(a.queue)) return a.distance > b.distance;
        return false;
    });

    std::vector<Color32>& color = target->colorBuffer();
    std::vector<float>& depth = target->depthBuffer();
    Rasterizer raster(
        RenderTarget{target->width(), target->height(), color.data(), depth.empty() ? nullptr : depth.data()},
        viewProjection);
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:  // no sky headless: the background colour stands in
        case CameraClearFlags::SolidColor:
            raster.Clear(true, Color32(camera.backgroundColor()), true);
            break;
        case CameraClearFlags::Depth:
            raster.Clear(false, Color32(), true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    for (const DrawItem& item : items) gStats.triangles += raster.Draw(item.source);
}

}  // namespace engine::render
