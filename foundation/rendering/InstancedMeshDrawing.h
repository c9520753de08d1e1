// InstancedMeshDrawing: draws one mesh many times per frame without scene objects per copy.
// This build carries the records and the entry point only; the batch's mesh and materials and
// the draw itself come with the renderer. Static, main thread.
#pragma once

#include <vector>

#include "engine/Matrix4x4.h"

class InstancedMeshDrawing {
public:
    // One mesh and its materials, drawn together.
    struct MeshBatch {};
    // The drawn matrix is parentMatrix × localMatrix.
    struct InstanceData {
        engine::Matrix4x4 localMatrix = engine::Matrix4x4::identity;
        engine::Matrix4x4 parentMatrix = engine::Matrix4x4::identity;
    };

    // Issues the batch at every instance's matrix for the current frame.
    static void DrawBatch(const MeshBatch& batch, const std::vector<InstanceData>& instances);
};
