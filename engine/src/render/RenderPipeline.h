// The render phase: the frame's queue of draws made through Graphics, the per-frame statistics
// and draw log, the engine system that clears them and renders the cameras each frame, and the
// render of one camera. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine::render {

struct QueuedDraw {
    Ref<Mesh> mesh;
    int submesh = 0;
    Ref<Material> material;
    std::vector<Matrix4x4> matrices;
    int layer = 0;
    Ref<Camera> camera;  // null: every camera
};

std::vector<QueuedDraw>& FrameQueue();
std::vector<DrawRecord>& MutableDrawLog();
RenderStats& MutableStats();

// The render pass visibility is counted for (a new one starts with each frame's render phase).
int CurrentPass();

// Joins the frame loop once (cameras, renderers and Graphics calls call it).
void EnsureRenderSystem();

void RenderCamera(Camera& camera);

// Shutdown: drops the frame's draws and records and frees the engine-owned render assets (the
// asset store, pooled render targets, loaded sprites).
void ReleaseAll();

// The live components of one kind (cameras, renderers) in the order they joined; `joined` is the
// member that remembers whether a component is on the list.
template <class T>
struct Roster {
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static void Join(T* item, bool& joined) {
        if (!joined) List().push_back(item);
        joined = true;
        EnsureRenderSystem();
    }
    static void Leave(T* item, bool& joined) {
        if (joined) std::erase(List(), item);
        joined = false;
    }
};

}  // namespace engine::render
