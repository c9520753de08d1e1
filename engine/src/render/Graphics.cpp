/*
 * Checks mesh draws and queues them for the render pipeline, noting each in a draw log, while
 * texture copies and blits run at once on the CPU. DrawMesh and DrawMeshInstanced share the same
 * checks and the same queueing step, so a refused draw reaches neither the queue nor the log. The
 * log and the frame statistics are held by the render module; the small classes at the end read,
 * count and reset them.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/diag/Debug.h"
#include "render/RenderPipeline.h"

namespace engine {

namespace {

void Queue(DrawKind kind, Mesh* mesh, int submesh, Material* material, std::vector<Matrix4x4> matrices,
           int layer, Camera* camera) {
    render::EnsureRenderSystem();
    // Counted before the matrices are moved into the queue, which leaves the vector empty for the
    // log entry.
    const int instances = static_cast<int>(matrices.size());
    render::FrameQueue().push_back({mesh, submesh, material, std::move(matrices), layer, camera});
    render::MutableDrawLog().push_back({kind, mesh, submesh, material, instances, layer});
}

// The mesh is tested first because the range check reads from it. The call name only serves the
// error text.
bool CheckDraw(const char* call, Mesh* mesh, int submesh, Material* material) {
    if (!mesh) {
        Debug::LogError(std::string("Graphics.") + call + ": the mesh is null");
        return false;
    }
    // Three sub-meshes allow 0 to 2.
    if (submesh < 0 || submesh >= mesh->subMeshCount()) {
        Debug::LogError(std::string("Graphics.") + call + ": sub-mesh " + std::to_string(submesh) +
                            " is out of range for mesh '" + mesh->name() + "'",
                        mesh);
        return false;
    }
    if (!material) {
        Debug::LogError(std::string("Graphics.") + call + ": the material is null");
        return false;
    }
    return true;
}

}  // namespace

void Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera,
                        int submeshIndex) {
    if (!CheckDraw("DrawMesh", mesh, submeshIndex, material)) return;
    Queue(DrawKind::DrawMesh, mesh, submeshIndex, material, {matrix}, layer, camera);
}

void Graphics::DrawMeshInstanced(Mesh* mesh, int submeshIndex, Material* material,
                                 std::span<const Matrix4x4> matrices, int count, int layer, Camera* camera) {
    if (!CheckDraw("DrawMeshInstanced", mesh, submeshIndex, material)) return;
    // Reads the material, so it has to follow the null check in CheckDraw.
    if (!material->enableInstancing()) {
        Debug::LogError("Graphics.DrawMeshInstanced: material '" + material->name() +
                            "' needs enableInstancing for instanced drawing",
                        material);
        return;
    }
    // A negative count means all the matrices given.
    size_t n = count < 0 ? matrices.size() : static_cast<size_t>(count);
    // Too high a count is logged but still draws what there is: 10 asked with 4 matrices draws 4.
    // Without the cut the range below would run past the span.
    if (n > matrices.size()) {
        Debug::LogError("Graphics.DrawMeshInstanced: count " + std::to_string(count) + " is more than the " +
                        std::to_string(matrices.size()) + " matrices given");
        n = matrices.size();
    }
    // Cut after the span limit, so the message names the instances really available. Those past
    // the limit are dropped; a caller with more must split them over several calls.
    if (n > static_cast<size_t>(kMaxInstancesPerDraw)) {
        Debug::LogError("Graphics.DrawMeshInstanced: " + std::to_string(n) + " instances asked, at most " +
                        std::to_string(kMaxInstancesPerDraw) + " are drawn per call");
        n = kMaxInstancesPerDraw;
    }
    // An empty draw is no error and leaves no trace in the queue or log.
    if (n == 0) return;
    Queue(DrawKind::DrawMeshInstanced, mesh, submeshIndex, material, {matrices.begin(), matrices.begin() + n},
          layer, camera);
}

void Graphics::CopyTexture(Texture* src, Texture* dst) {
    if (!src || !dst) {
        Debug::LogError("Graphics.CopyTexture: source or destination is null");
        return;
    }
    // The copies below take their length from the destination, so a smaller source would be read
    // past its end.
    if (src->width() != dst->width() || src->height() != dst->height()) {
        Debug::LogError("Graphics.CopyTexture: '" + src->name() + "' and '" + dst->name() +
                        "' differ in size");
        return;
    }
    const TexelView from = src->deviceTexels();
    // A source without device texels leaves the destination as it was, with no message.
    if (!from.pixels) return;
    // Render textures and 2D textures are written; another kind of destination is left alone.
    if (auto* rt = dynamic_cast<RenderTexture*>(dst)) {
        std::copy_n(from.pixels, rt->colorBuffer().size(), rt->colorBuffer().begin());
    } else if (auto* tex = dynamic_cast<Texture2D*>(dst)) {
        std::copy_n(from.pixels, tex->devicePixels().size(), tex->devicePixels().begin());
        // Both sides readable: the CPU copy follows as well.
        if (auto* srcTex = dynamic_cast<Texture2D*>(src))
            tex->cpuPixels() = srcTex->cpuPixels();
        else
            tex->cpuPixels() = tex->devicePixels();
    }
}

void Graphics::Blit(Texture* src, RenderTexture* dst) {
    if (!src) {
        Debug::LogError("Graphics.Blit: the source is null");
        return;
    }
    if (!dst) return;  // the screen: nothing to show headless
    const TexelView from = src->deviceTexels();
    std::vector<Color32>& to = dst->colorBuffer();
    const int w = dst->width(), h = dst->height();
    // Samples at pixel centres, so a target 4 pixels wide reads u = 0.125, 0.375, 0.625 and 0.875,
    // which also scales between different sizes. Clamping replaces the source's own wrap mode, so
    // filtering at an edge does not pull in the opposite side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to[static_cast<size_t>(y) * w + x] = Color32(Texture::Sample(
                from, (x + 0.5f) / w, (y + 0.5f) / h, src->filterMode(), TextureWrapMode::Clamp));
}

const std::vector<DrawRecord>& FrameDrawLog::draws() {
    return render::MutableDrawLog();
}

// Adds up instances, not calls: one DrawMesh and one instanced draw of 50 give 51.
int FrameDrawLog::instanceCount() {
    int n = 0;
    for (const DrawRecord& r : draws()) n += r.instanceCount;
    return n;
}

// Empties the log only; queued draws stay queued.
void FrameDrawLog::Clear() {
    render::MutableDrawLog().clear();
}

// A reference to the running counters, so copy it to compare two moments.
const RenderStats& RenderStats::frame() {
    return render::MutableStats();
}

void RenderStats::Reset() {
    render::MutableStats() = RenderStats{};
}

// Only raises the counter; no queued draw is carried out here.
void GL::Flush() {
    ++render::MutableStats().flushes;
}

}  // namespace engine
