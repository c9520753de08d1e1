/*
 * Holds and reshapes the arrays of a procedural mesh and builds engine meshes from them. ToMesh
 * passes the current arrays straight to BuildMesh, while ToDisplacedMesh first computes new
 * positions from vertices and the cached normals. Both displacement paths check their input with
 * CanDisplace and sample through HeightAt. Appending clears displacementCacheValid, so the next
 * ToDisplacedMesh copies the arrays again.
 */
#include "foundation/meshes/ProceduralMeshData.h"

#include <algorithm>

#include "engine/render/AssetStore.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Mesh;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// Empty normals, uvs or colours are left unset. Normals are recalculated last, because they are
// worked out from the positions and triangles and replace any that were passed in.
Mesh* BuildMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                const std::vector<Vector3>& normals, const std::vector<Vector2>& uvs,
                const std::vector<Color>* colors, bool recalculateNormals) {
    Mesh* mesh = engine::AssetStore::New<Mesh>();
    mesh->set_vertices(vertices);
    mesh->SetTriangles(triangles, 0);
    if (!normals.empty()) mesh->set_normals(normals);
    if (!uvs.empty()) mesh->SetUVs(0, uvs);
    if (colors && !colors->empty()) mesh->set_colors(*colors);
    if (recalculateNormals) mesh->RecalculateNormals();
    return mesh;
}

// The height map's red channel at a texture coordinate held inside [margin, 1 - margin], so the
// bilinear filter never blends across the texture's border.
float HeightAt(const Texture2D& heightMap, Vector2 uv, float margin) {
    const float u = engine::Mathf::Clamp(uv.x, margin, 1.0f - margin);
    const float v = engine::Mathf::Clamp(uv.y, margin, 1.0f - margin);
    return heightMap.GetPixelBilinear(u, v).r;
}

bool CanDisplace(const char* operation, const Texture2D* heightMap, size_t vertexCount, size_t normalCount,
                 size_t uvCount) {
    if (!heightMap) {
        engine::Debug::LogError(std::string(operation) + ": no height map given");
        return false;
    }
    // The displacement loops index normals and uvs by vertex number, so shorter arrays would be
    // read out of bounds. An empty mesh passes and displaces nothing.
    if (normalCount != vertexCount || uvCount != vertexCount) {
        engine::Debug::LogError(std::string(operation) + ": needs one normal and one uv per vertex (" +
                                std::to_string(vertexCount) + " vertices, " + std::to_string(normalCount) +
                                " normals, " + std::to_string(uvCount) + " uvs)");
        return false;
    }
    return true;
}

template <class T>
void AppendTo(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

ProceduralMeshData::ProceduralMeshData(std::vector<Vector3> vertices_, std::vector<int> triangles_)
    : vertices(std::move(vertices_)), triangles(std::move(triangles_)) {}

ProceduralMeshData::ProceduralMeshData(std::vector<Vector3> vertices_, std::vector<int> triangles_,
                                       std::vector<Vector2> uvs_)
    : vertices(std::move(vertices_)), uvs(std::move(uvs_)), triangles(std::move(triangles_)) {}

ProceduralMeshData::ProceduralMeshData(std::vector<Vector3> vertices_, std::vector<int> triangles_,
                                       std::vector<Vector3> normals_, std::vector<Vector2> uvs_)
    : vertices(std::move(vertices_)),
      normals(std::move(normals_)),
      uvs(std::move(uvs_)),
      triangles(std::move(triangles_)) {}

// Even an empty colour list makes the optional hold a value; BuildMesh then skips it.
ProceduralMeshData::ProceduralMeshData(std::vector<Vector3> vertices_, std::vector<int> triangles_,
                                       std::vector<Vector3> normals_, std::vector<Vector2> uvs_,
                                       std::vector<Color> colors_)
    : vertices(std::move(vertices_)),
      normals(std::move(normals_)),
      uvs(std::move(uvs_)),
      triangles(std::move(triangles_)),
      colors(std::move(colors_)) {}

void ProceduralMeshData::Append(ProceduralMeshData& other) {
    AppendArrays(other.vertices, other.triangles, other.normals, other.uvs);
}

void ProceduralMeshData::AppendArrays(const std::vector<Vector3>& moreVertices,
                                      std::vector<int>& moreTriangles,
                                      const std::vector<Vector3>& moreNormals,
                                      const std::vector<Vector2>& moreUvs) {
    // Taken before the vertices grow: with 4 already here, an incoming index 2 becomes 6.
    const int offset = static_cast<int>(vertices.size());
    for (int& index : moreTriangles) index += offset;
    AppendTo(vertices, moreVertices);
    AppendTo(triangles, moreTriangles);
    AppendTo(normals, moreNormals);
    AppendTo(uvs, moreUvs);
    // Needed even though ToDisplacedMesh compares vertex counts, since triangles appended without
    // vertices would leave those counts equal.
    displacementCacheValid = false;
}

Mesh* ProceduralMeshData::ToMesh(bool recalculateNormals) const {
    return BuildMesh(vertices, triangles, normals, uvs, colors ? &*colors : nullptr, recalculateNormals);
}

void ProceduralMeshData::DisplaceAlongNormals(const Texture2D* heightMap, float strength) {
    // Repeated calls add up: red 0.5 at strength 2 moves a vertex by 1 along a unit normal, and a
    // second call moves it again. The cache can stay valid, because ToDisplacedMesh reads vertices
    // directly.
    if (!CanDisplace("DisplaceAlongNormals", heightMap, vertices.size(), normals.size(), uvs.size())) return;
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] += normals[i] * (HeightAt(*heightMap, uvs[i], 0.1f) * strength);
}

Mesh* ProceduralMeshData::ToDisplacedMesh(const Texture2D* heightMap, float strength,
                                          bool recalculateNormals) {
    // A cache of another length than the arrays (fields edited directly) is as good as none.
    if (!displacementCacheValid || displacedVertices.size() != vertices.size()) {
        // This copy gives displacedVertices its length; the positions are overwritten once the
        // check below passes.
        displacedVertices = vertices;
        cachedNormals = normals;
        cachedUvs = uvs;
        cachedTriangles = triangles;
        displacementCacheValid = true;
    }
    if (!CanDisplace("ToDisplacedMesh", heightMap, vertices.size(), cachedNormals.size(), uvs.size()))
        return nullptr;
    // Every position starts from vertices and not from the last result, so strength 1 followed by
    // strength 3 gives the same shape as strength 3 alone.
    for (size_t i = 0; i < vertices.size(); ++i)
        displacedVertices[i] =
            vertices[i] + cachedNormals[i] * (HeightAt(*heightMap, uvs[i], 0.01f) * strength);
    // The null stands for colours: the displaced mesh carries none, even when this data has them.
    return BuildMesh(displacedVertices, cachedTriangles, cachedNormals, cachedUvs, nullptr,
                     recalculateNormals);
}
