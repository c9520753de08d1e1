// ProceduralMeshData: the plain arrays a procedural mesh builder produces (positions, triangle
// indices, normals, texture coordinates, optional colours), which can be appended to one another,
// pushed along their normals by a height texture, and turned into an engine mesh. No clock; owned
// by whoever built it. The meshes it makes are engine assets (AssetStore) that the caller releases.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

class ProceduralMeshData {
public:
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;  // may be empty
    std::vector<engine::Vector2> uvs;      // channel 0; may be empty
    std::vector<int> triangles;            // three indices per triangle
    std::optional<std::vector<engine::Color>> colors;

    // Copies of the arrays that the displaced mesh is rebuilt from, so that repeated displacements
    // with other strengths start from the same shape.
    bool displacementCacheValid = false;
    std::vector<engine::Vector3> displacedVertices;
    std::vector<engine::Vector3> cachedNormals;
    std::vector<engine::Vector2> cachedUvs;
    std::vector<int> cachedTriangles;

    // The given arrays are taken over, not copied.
    ProceduralMeshData() = default;
    ProceduralMeshData(std::vector<engine::Vector3> vertices, std::vector<int> triangles);
    ProceduralMeshData(std::vector<engine::Vector3> vertices, std::vector<int> triangles,
                       std::vector<engine::Vector2> uvs);
    ProceduralMeshData(std::vector<engine::Vector3> vertices, std::vector<int> triangles,
                       std::vector<engine::Vector3> normals, std::vector<engine::Vector2> uvs);
    ProceduralMeshData(std::vector<engine::Vector3> vertices, std::vector<int> triangles,
                       std::vector<engine::Vector3> normals, std::vector<engine::Vector2> uvs,
                       std::vector<engine::Color> colors);

    // Appends the other data's arrays; its triangle indices are shifted in place, so the other
    // data is consumed. Colours are left as they are.
    void Append(ProceduralMeshData& other);
    void AppendArrays(const std::vector<engine::Vector3>& moreVertices, std::vector<int>& moreTriangles,
                      const std::vector<engine::Vector3>& moreNormals,
                      const std::vector<engine::Vector2>& moreUvs);

    // A new engine mesh (owned by the AssetStore) with these arrays as sub-mesh 0.
    engine::Mesh* ToMesh(bool recalculateNormals) const;

    // Moves every vertex along its normal by the height map's red channel times strength, in place.
    // Needs one normal and one texture coordinate per vertex; otherwise an error is logged and
    // nothing moves.
    void DisplaceAlongNormals(const engine::Texture2D* heightMap, float strength);
    // A new mesh displaced from the cached shape; this data is left as it is. nullptr (and an error)
    // without a height map or without a normal and a texture coordinate per vertex.
    engine::Mesh* ToDisplacedMesh(const engine::Texture2D* heightMap, float strength,
                                  bool recalculateNormals);
};
