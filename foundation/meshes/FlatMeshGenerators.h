// Builders of flat and boxy procedural meshes: an annulus of independent quads, a disc of shared
// vertices, an open cylindrical band with per-vertex colours, a subdivided plane in any
// orientation and a box of six such planes. Pure computations on the calling thread; positions are
// in the mesh's local space (up +y, forward +z, right +x), angles in radians.
#pragma once

#include "engine/math/Math.h"
#include "foundation/meshes/ProceduralMeshData.h"

// The single-precision circle constants the builders use.
namespace MeshConstants {
inline constexpr float PI = 3.1415927f;
inline constexpr float TWO_PI = 6.2831855f;
}  // namespace MeshConstants

class SegmentedDiscMeshGenerator {
public:
    // rings × segments quads of four vertices each, none shared; zero normals.
    static ProceduralMeshData Generate(engine::Vector3 center, float innerRadius, float outerRadius,
                                       int segments, int rings);
};

class RadialDiscMeshGenerator {
public:
    // (rings + 1) × segments shared vertices, ring 0 all at the centre; rings must be at least 1.
    static ProceduralMeshData Generate(engine::Vector3 center, float radius, int segments, int rings);
};

class RingMeshGenerator {
public:
    // A band of 2 × segments vertices (bottom ring, then top ring), white where y > 0 and
    // transparent black elsewhere.
    static ProceduralMeshData Generate(engine::Vector3 center, float height, float radius, int segments);
};

class PlaneMeshGenerator {
public:
    // (segments.x + 1) × (segments.y + 1) vertices, rows advancing along normal × right.
    static ProceduralMeshData Generate(engine::Vector3 center, engine::Vector3 normal, engine::Vector3 right,
                                       engine::Vector2 size, engine::Vector2Int segments);
};

class BoxMeshGenerator {
public:
    // Six planes (top, bottom, +x, -x, front, back) with their own vertices.
    static ProceduralMeshData Generate(engine::Vector3 center, engine::Vector3 size,
                                       engine::Vector2Int segments);
};
