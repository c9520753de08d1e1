// Graphics: drawing without scene objects and texture copies. DrawMesh and DrawMeshInstanced queue
// a draw for the cameras that render in the current frame (all of them, or the one given); the
// queue empties at the end of the frame. FrameDrawLog lists the draws asked for this frame and
// RenderStats counts what the cameras drew; both start empty at the start of each frame, so
// tests read them after a step. GL::Flush hands queued device work over (nothing is queued in
// the software renderer). Main thread only.
#pragma once

#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

class Graphics {
public:
    // Matrices one instanced draw takes; more logs an error and draws only the first ones.
    static constexpr int kMaxInstancesPerDraw = 1024;

    static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                         Camera* camera = nullptr, int submeshIndex = 0);
    // count < 0 draws every matrix. The material must have enableInstancing.
    static void DrawMeshInstanced(Mesh* mesh, int submeshIndex, Material* material,
                                  std::span<const Matrix4x4> matrices, int count = -1, int layer = 0,
                                  Camera* camera = nullptr);

    // Copies the device pixels of one texture to another of the same size.
    static void CopyTexture(Texture* src, Texture* dst);
    // Draws src over the whole of dst, scaled with src's filter; a null dst is the screen.
    static void Blit(Texture* src, RenderTexture* dst);
};

enum class DrawKind { DrawMesh, DrawMeshInstanced };

struct DrawRecord {
    DrawKind kind = DrawKind::DrawMesh;
    Ref<Mesh> mesh;
    int submeshIndex = 0;
    Ref<Material> material;
    int instanceCount = 0;
    int layer = 0;
};

class FrameDrawLog {
public:
    // Every DrawMesh / DrawMeshInstanced accepted this frame, in call order.
    static const std::vector<DrawRecord>& draws();
    static int drawCount() { return static_cast<int>(draws().size()); }
    static int instanceCount();
    static void Clear();
};

struct RenderStats {
    int cameraRenders = 0;  // camera renders this frame (frame loop and Render calls)
    int drawCalls = 0;      // sub-mesh draws and queued draws submitted by those renders
    int instances = 0;      // meshes drawn, each instance counted
    int triangles = 0;      // triangles that reached the screen's pixels stage
    int flushes = 0;        // GL::Flush calls this frame

    static const RenderStats& frame();
    static void Reset();
};

class GL {
public:
    // Nothing is queued in the software renderer, so a flush only counts itself in RenderStats.
    static void Flush();
};

}  // namespace engine
