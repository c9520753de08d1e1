// The software rasterizer behind Camera::Render: draws sub-meshes into a colour buffer and an
// optional depth buffer (both bottom row first). Triangles are clipped to the near plane, culled
// when their back faces the camera (clockwise on screen is the front), depth-tested (less or
// equal) and filled with the material's colour times the vertex colour times the main texture.
// Deterministic: the same input gives the same pixels on every machine. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine::render {

struct RenderTarget {
    int width = 0;
    int height = 0;
    Color32* color = nullptr;
    float* depth = nullptr;  // null: no depth buffer, so no depth test
};

struct DrawSource {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;  // null draws in the error colour (magenta)
    Matrix4x4 model = Matrix4x4::identity;
    // Positions to use instead of the mesh's (same count), already in the space `model` maps from.
    const std::vector<Vector3>* positions = nullptr;
};

class Rasterizer {
public:
    Rasterizer(RenderTarget target, const Matrix4x4& viewProjection);

    void Clear(bool clearColor, Color32 color, bool clearDepth);
    // Returns how many triangles reached the rasterisation stage (not culled or clipped away).
    int Draw(const DrawSource& source);

private:
    RenderTarget target_;
    Matrix4x4 viewProjection_;
};

}  // namespace engine::render
