/*
 * Holds a mesh as parallel per-vertex channels plus a list of sub-meshes, each with its own
 * indices and topology. Positions set the vertex count, and the setters check the other channels
 * and the indices against it, so vertices go in first. A setter that refuses its input logs an
 * error and leaves the mesh as it was. An accepted change ends in Touch(), while the bounds are
 * refreshed only by RecalculateBounds and the index setters that call it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/diag/Debug.h"

namespace engine {

namespace {
// One fewer than the 65536 values a 16-bit index can take, so the highest index in a full mesh is
// 65534.
constexpr size_t kMaxUInt16Vertices = 65535;

int IndicesPerPrimitive(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Triangles:
            return 3;
        case MeshTopology::Quads:
            return 4;
        case MeshTopology::Lines:
            return 2;
        default:
            // Other topologies are checked index by index, so no count is refused for them.
            return 1;
    }
}
}  // namespace

// An empty array passes as well as a full one, because empty means the mesh does not have that
// channel.
bool Mesh::CheckChannel(size_t size, const char* channel) const {
    if (size == 0 || size == vertices_.size()) return true;
    Debug::LogError(std::string("Mesh.") + channel +
                        " is out of bounds: the array needs one entry per vertex (" +
                        std::to_string(vertices_.size()) + ") in mesh '" + name() + "'",
                    this);
    return false;
}

void Mesh::set_vertices(std::vector<Vector3> vertices) {
    if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > kMaxUInt16Vertices) {
        Debug::LogError(
            "Mesh.vertices is too large: a mesh with 16-bit indices may not have more than 65535 vertices "
            "('" +
                name() + "')",
            this);
        return;
    }
    // The old count must be read before the move. With an equal count the other channels stay, so
    // moving vertices about keeps their uv and colours; going from 4 to 6 vertices clears every
    // channel that held 4 entries. Indices and bounds are not touched here.
    const size_t old = vertices_.size();
    vertices_ = std::move(vertices);
    // A changed vertex count leaves the other channels matching nothing; drop what no longer fits.
    if (vertices_.size() != old) {
        auto fit = [&](auto& channel) {
            if (channel.size() != vertices_.size()) channel.clear();
        };
        fit(normals_), fit(uv_), fit(uv2_), fit(colors_), fit(boneWeights_);
    }
    Touch();
}

void Mesh::set_normals(std::vector<Vector3> normals) {
    if (!CheckChannel(normals.size(), "normals")) return;
    normals_ = std::move(normals);
    Touch();
}

void Mesh::set_uv(std::vector<Vector2> uv) {
    if (!CheckChannel(uv.size(), "uv")) return;
    uv_ = std::move(uv);
    Touch();
}

void Mesh::set_uv2(std::vector<Vector2> uv) {
    if (!CheckChannel(uv.size(), "uv2")) return;
    uv2_ = std::move(uv);
    Touch();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
    if (channel == 0)
        set_uv({uvs.begin(), uvs.end()});
    else if (channel == 1)
        set_uv2({uvs.begin(), uvs.end()});
    else
        Debug::LogError("Mesh.SetUVs: only channels 0 and 1 are kept", this);
}

void Mesh::set_colors(std::vector<Color> colors) {
    if (!CheckChannel(colors.size(), "colors")) return;
    colors_ = std::move(colors);
    Touch();
}

std::vector<Color32> Mesh::colors32() const {
    return std::vector<Color32>(colors_.begin(), colors_.end());
}

void Mesh::set_colors32(std::span<const Color32> colors) {
    set_colors(std::vector<Color>(colors.begin(), colors.end()));
}

void Mesh::set_boneWeights(std::vector<BoneWeight> weights) {
    if (!CheckChannel(weights.size(), "boneWeights")) return;
    boneWeights_ = std::move(weights);
    Touch();
}

// Joins the triangle sub-meshes in order and skips other topologies. Passing the result back to
// set_triangles therefore merges them into one sub-mesh.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& sm : subMeshes_)
        if (sm.topology == MeshTopology::Triangles)
            out.insert(out.end(), sm.indices.begin(), sm.indices.end());
    return out;
}

void Mesh::set_triangles(std::vector<int> triangles) {
    if (!CheckIndices(triangles, MeshTopology::Triangles)) return;
    // Drops every existing sub-mesh, unlike SetTriangles, which replaces one and keeps the rest.
    // The check runs first, so refused indices cost nothing.
    subMeshes_.assign(1, SubMeshDescriptor{std::move(triangles), MeshTopology::Triangles});
    RecalculateBounds();
    Touch();
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh.GetTriangles: sub-mesh index " + std::to_string(submesh) + " out of range",
                        this);
        return {};
    }
    const auto& sm = subMeshes_[submesh];
    return sm.topology == MeshTopology::Triangles ? sm.indices : std::vector<int>{};
}

bool Mesh::CheckIndices(std::span<const int> indices, MeshTopology topology) const {
    const int per = IndicesPerPrimitive(topology);
    // Seven indices as triangles leave a remainder of 1 and are refused; an empty list passes.
    if (indices.size() % per != 0) {
        Debug::LogError("Mesh: the index count " + std::to_string(indices.size()) + " is not a multiple of " +
                            std::to_string(per) + " in mesh '" + name() + "'",
                        this);
        return false;
    }
    for (int i : indices) {
        // The sign test comes first, since a negative index cast to size_t would turn into a huge
        // number.
        if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
            Debug::LogError(
                "Mesh: failed setting triangles, some indices reference vertices out of bounds in mesh '" +
                    name() + "'",
                this);
            return false;
        }
    }
    return true;
}

void Mesh::SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds) {
    SetIndices(triangles, MeshTopology::Triangles, submesh, calculateBounds);
}

void Mesh::SetIndices(std::span<const int> indices, MeshTopology topology, int submesh,
                      bool calculateBounds) {
    if (submesh < 0) {
        Debug::LogError("Mesh.SetIndices: negative sub-mesh index", this);
        return;
    }
    if (!CheckIndices(indices, topology)) return;
    // Grows the list to reach the index: setting sub-mesh 3 on a mesh with one gives four, with 1
    // and 2 left default-constructed. It never shrinks here.
    if (submesh >= subMeshCount()) subMeshes_.resize(submesh + 1);
    subMeshes_[submesh] = SubMeshDescriptor{{indices.begin(), indices.end()}, topology};
    if (calculateBounds) RecalculateBounds();
    Touch();
}

const std::vector<int>& Mesh::GetIndices(int submesh) const {
    // The method returns a reference, so the failure case needs an empty vector that outlives the
    // call.
    static const std::vector<int> kNone;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh.GetIndices: sub-mesh index " + std::to_string(submesh) + " out of range", this);
        return kNone;
    }
    return subMeshes_[submesh].indices;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return MeshTopology::Triangles;
    return subMeshes_[submesh].topology;
}

void Mesh::set_subMeshCount(int count) {
    // A negative count acts as zero. Shrinking discards the indices of the sub-meshes cut off.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when
    // the mesh lies away from it. Vertices that no index uses still count.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (const auto& sm : subMeshes_) {
        if (sm.topology != MeshTopology::Triangles) continue;
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const int a = sm.indices[t], b = sm.indices[t + 1], c = sm.indices[t + 2];
            // Not normalised: the cross product's length is twice the face's area.
            const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // Adding the unscaled normals weights each face by its area: a right triangle with
            // legs of 2 adds a vector of length 4, one with legs of 1 a vector of length 1.
            // Triangles sharing a vertex get one smooth normal there.
            sums[a] += n, sums[b] += n, sums[c] += n;
        }
    }
    for (Vector3& n : sums) n = n.normalized();
    normals_ = std::move(sums);
    Touch();
}

void Mesh::Clear(bool /*keepVertexLayout*/) {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    boneWeights_.clear();
    // Only the indices go; the number of sub-meshes and their topologies stay.
    for (auto& sm : subMeshes_) sm.indices.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::CopyTo(Mesh& target) const {
    target.vertices_ = vertices_;
    target.normals_ = normals_;
    target.uv_ = uv_;
    target.uv2_ = uv2_;
    target.colors_ = colors_;
    target.boneWeights_ = boneWeights_;
    target.bindposes_ = bindposes_;
    target.subMeshes_ = subMeshes_;
    target.indexFormat_ = indexFormat_;
    target.bounds_ = bounds_;
    target.Touch();
}

}  // namespace engine
