// Mesh: vertex arrays (positions, normals, two UV channels, colours, bone weights) and index
// lists split into sub-meshes, each drawn with its own material. Triangles are wound clockwise
// when seen from their front. Main thread only; owned by whoever made it (a member, a
// unique_ptr, the AssetStore) or by the mesh filter that copied it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class MeshTopology { Triangles, Quads, Lines, LineStrip, Points };
enum class IndexFormat { UInt16, UInt32 };

// Up to four bones moving one vertex.
struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
};

struct SubMeshDescriptor {
    std::vector<int> indices;
    MeshTopology topology = MeshTopology::Triangles;
};

class Mesh final : public Object {
public:
    Mesh() = default;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // More vertices than a 16-bit index format can address logs an error and changes nothing.
    void set_vertices(std::vector<Vector3> vertices);
    void SetVertices(std::span<const Vector3> vertices) { set_vertices({vertices.begin(), vertices.end()}); }

    // Each channel is empty or holds one entry per vertex; another length logs an error and is
    // not taken.
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> normals);
    void SetNormals(std::span<const Vector3> normals) { set_normals({normals.begin(), normals.end()}); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void set_uv2(std::vector<Vector2> uv);
    // Channel 0 is uv, 1 is uv2.
    void SetUVs(int channel, std::span<const Vector2> uvs);
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> colors);
    void SetColors(std::span<const Color> colors) { set_colors({colors.begin(), colors.end()}); }
    std::vector<Color32> colors32() const;
    void set_colors32(std::span<const Color32> colors);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void set_boneWeights(std::vector<BoneWeight> weights);
    // One per bone of the skinned renderer: world-to-bone at the bind pose, in mesh space.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void set_bindposes(std::vector<Matrix4x4> poses) { bindposes_ = std::move(poses); }

    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> triangles() const;
    // Becomes the one sub-mesh; recalculates the bounds.
    void set_triangles(std::vector<int> triangles);
    std::vector<int> GetTriangles(int submesh) const;
    // An index list whose length is not a multiple of three or that points past the vertices
    // logs an error and changes nothing. Grows subMeshCount when needed.
    void SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds = true);
    void SetIndices(std::span<const int> indices, MeshTopology topology, int submesh,
                    bool calculateBounds = true);
    const std::vector<int>& GetIndices(int submesh) const;
    MeshTopology GetTopology(int submesh) const;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // New sub-meshes are empty; dropped ones lose their indices.
    void set_subMeshCount(int count);

    IndexFormat indexFormat() const { return indexFormat_; }
    void set_indexFormat(IndexFormat format) { indexFormat_ = format; }

    // Local-space box of the vertices (kept as set until recalculated).
    Bounds bounds() const { return bounds_; }
    void set_bounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Per-vertex normals from the triangles of every sub-mesh, each face weighted by its area.
    void RecalculateNormals();

    // Empties the vertex and index arrays (keepVertexLayout only matters to a GPU).
    void Clear(bool keepVertexLayout = true);

    // A copy of every array and the bounds into `target`.
    void CopyTo(Mesh& target) const;

    // Changes with every edit (the renderer's caches use it).
    uint64_t version() const { return version_; }

private:
    bool CheckChannel(size_t size, const char* channel) const;
    bool CheckIndices(std::span<const int> indices, MeshTopology topology) const;
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<SubMeshDescriptor> subMeshes_ = std::vector<SubMeshDescriptor>(1);
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace engine
