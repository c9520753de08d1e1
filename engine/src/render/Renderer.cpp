/*
 * Supplies what each kind of renderer hands to the render phase: a mesh, a matrix and, for skinned
 * meshes, a separate list of deformed positions. Renderers join a shared roster when attached and
 * leave it when destroyed, and the same geometry query serves both drawing and the default bounds.
 * Asking for a material or mesh through the non-const accessors swaps the shared asset for a
 * private copy owned by the component, while the shared accessors leave it alone. Skinning runs on
 * the CPU and is used by drawing, bounds and baking, each choosing the target space it needs.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "render/RenderPipeline.h"

namespace engine {

// ---- Renderer --------------------------------------------------------------------------------

Renderer::~Renderer() {
    // Covers a renderer destroyed without OnBeforeDestroy. After that call registered_ is already
    // false, so this second one does nothing.
    Unregister();
}

void Renderer::OnAttached() {
    render::Roster<Renderer>::Join(this, registered_);
}

void Renderer::OnBeforeDestroy() {
    Unregister();
}

void Renderer::Unregister() {
    render::Roster<Renderer>::Leave(this, registered_);
}

// This is the live list, not a snapshot: attaching or destroying a renderer while looping over it
// invalidates the iteration.
const std::vector<Renderer*>& Renderer::All() {
    return render::Roster<Renderer>::List();
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0].get();
}

// Changes slot 0 only and keeps the others. On a renderer without slots it adds one, even for a
// null material.
void Renderer::set_sharedMaterial(Material* material) {
    if (sharedMaterials_.empty())
        sharedMaterials_.emplace_back(material);
    else
        sharedMaterials_[0] = material;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(sharedMaterials_.size());
    for (const auto& m : sharedMaterials_) out.push_back(m.get());
    return out;
}

void Renderer::set_sharedMaterials(std::span<Material* const> materials) {
    sharedMaterials_.assign(materials.begin(), materials.end());
}

// Turns every non-null slot into a private copy and returns the slots in order, nulls included. A
// slot that already holds a copy is left alone, so repeated calls return the same pointers. Two
// slots sharing one material end up with two separate copies.
std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (auto& slot : sharedMaterials_) {
        Material* m = slot.get();
        const bool own = std::any_of(ownMaterials_.begin(), ownMaterials_.end(),
                                     [m](const auto& p) { return p.get() == m; });
        if (m && !own) {
            auto copy = std::make_unique<Material>(m->shaderName());
            copy->CopyPropertiesFromMaterial(*m);
            copy->set_name(m->name() + " (Instance)");
            m = copy.get();
            // Moving the unique_ptr does not move the material, so m still points at it when the
            // slot is set.
            ownMaterials_.push_back(std::move(copy));
            slot = m;
        }
        out.push_back(m);
    }
    return out;
}

// Goes through materials(), so asking for the first material makes private copies for all slots,
// not just slot 0.
Material* Renderer::material() {
    if (sharedMaterials_.empty()) return nullptr;
    return materials()[0];
}

// Visibility is a pass number, so it lapses by itself when a new pass starts and nothing has to
// reset it. A negative number never counts as visible.
bool Renderer::isVisible() const {
    return visiblePass_ >= 0 && visiblePass_ == render::CurrentPass();
}

// The default is to have nothing to draw; bounds() then falls back to a point at the transform.
bool Renderer::GetGeometry(Geometry&) {
    return false;
}

namespace {

// The first point seeds both corners, so the box does not stretch to include the origin. Callers
// make sure there is at least one point.
Bounds BoundsOf(std::span<const Vector3> points, const Matrix4x4& toWorld) {
    Vector3 lo, hi;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 p = toWorld.MultiplyPoint3x4(points[i]);
        lo = i == 0 ? p : Vector3::Min(lo, p);
        hi = i == 0 ? p : Vector3::Max(hi, p);
    }
    Bounds out;
    out.SetMinMax(lo, hi);
    return out;
}

}  // namespace

// Deformed positions take priority over the mesh's own box. Otherwise the eight corners of the
// local box are transformed and boxed again, which can be looser than the real shape: a unit cube
// turned 45 degrees about y gets x from about -0.707 to 0.707.
Bounds Renderer::Geometry::WorldBounds() const {
    if (positions && !positions->empty()) return BoundsOf(*positions, localToWorld);
    if (!mesh) return Bounds();
    const Bounds local = mesh->bounds();
    const Vector3 lo = local.min(), hi = local.max();
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i pick the high side of x, y and z: i = 5 gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return BoundsOf(corners, localToWorld);
}

Bounds Renderer::bounds() const {
    Geometry g;
    // GetGeometry is not const because overrides may refresh their cached buffers, hence the cast.
    if (const_cast<Renderer*>(this)->GetGeometry(g) && g.mesh) return g.WorldBounds();
    const Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero, Vector3::zero);
}

// ---- MeshFilter / MeshRenderer ---------------------------------------------------------------

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh_.get();
    // The filter already holds its own copy, so later calls return that one and edits to it
    // persist.
    if (ownMesh_ && shared == ownMesh_.get()) return shared;
    if (!shared) return nullptr;
    auto copy = std::make_unique<Mesh>();
    shared->CopyTo(*copy);
    copy->set_name(shared->name() + " Instance");
    // If the filter was given another shared mesh since the last copy, this drops the earlier
    // copy.
    ownMesh_ = std::move(copy);
    sharedMesh_ = ownMesh_.get();
    return ownMesh_.get();
}

// Draws the shared mesh of the MeshFilter found through GetComponent; without a filter or a mesh
// there is no geometry.
bool MeshRenderer::GetGeometry(Geometry& out) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return false;
    out.mesh = filter->sharedMesh();
    out.localToWorld = transform()->localToWorldMatrix();
    out.positions = nullptr;
    return true;
}

// ---- SkinnedMeshRenderer ---------------------------------------------------------------------

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    for (const auto& b : bones_) out.push_back(b.get());
    return out;
}

void SkinnedMeshRenderer::set_bones(std::span<Transform* const> bones) {
    bones_.assign(bones.begin(), bones.end());
}

// Linear blend skinning of the shared mesh into `space`. It returns false before touching the
// outputs when there is no mesh, no bones, or not exactly one weight entry per vertex; callers
// then use the undeformed mesh.
bool SkinnedMeshRenderer::Skin(std::vector<Vector3>& positions, std::vector<Vector3>* normals,
                               const Matrix4x4& space) const {
    const Mesh* mesh = sharedMesh_.get();
    if (!mesh || bones_.empty()) return false;
    const auto& weights = mesh->boneWeights();
    const auto& bindposes = mesh->bindposes();
    const auto& vertices = mesh->vertices();
    if (weights.size() != vertices.size()) return false;
    // One matrix per bone: bind space to the target space. A missing bone keeps its bind pose.
    std::vector<Matrix4x4> skin(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform* bone = bones_[i].get();
        const Matrix4x4 bind = i < bindposes.size() ? bindposes[i] : Matrix4x4::identity;
        // Read right to left: bind takes a mesh vertex into the bone's space, the bone takes it to
        // the world, and `space` takes it to the target. Without a bone the renderer's own
        // transform stands in.
        skin[i] =
            bone ? space * bone->localToWorldMatrix() * bind : space * transform()->localToWorldMatrix();
    }
    const auto& inNormals = mesh->normals();
    // The loop below accumulates into these, so they must start at zero even when the caller
    // reuses a buffer.
    positions.assign(vertices.size(), Vector3::zero);
    if (normals) normals->assign(inNormals.size(), Vector3::zero);
    const int boneCount = static_cast<int>(skin.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        const BoneWeight& w = weights[v];
        const std::pair<int, float> parts[4] = {{w.boneIndex0, w.weight0},
                                                {w.boneIndex1, w.weight1},
                                                {w.boneIndex2, w.weight2},
                                                {w.boneIndex3, w.weight3}};
        for (const auto& [bone, weight] : parts) {
            // Unused and out-of-range influences are skipped and the rest are not rescaled. With
            // weights 0.75 and 0.25, where only the second bone has moved by 4 in x, the vertex
            // moves by 1.
            if (weight == 0 || bone < 0 || bone >= boneCount) continue;
            positions[v] += skin[bone].MultiplyPoint3x4(vertices[v]) * weight;
            if (normals && v < inNormals.size())
                (*normals)[v] += skin[bone].MultiplyVector(inNormals[v]) * weight;
        }
    }
    if (normals)
        for (Vector3& n : *normals) n = n.normalized();
    return true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blendShapeWeights_.size()) return 0;
    return blendShapeWeights_[static_cast<std::size_t>(index)];
}

// The list grows on demand and fills the gap with zeros: setting index 5 on an empty list makes
// six entries. The cap keeps a wild index from allocating a huge list.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    constexpr int kMaxBlendShapes = 256;
    if (index < 0 || index >= kMaxBlendShapes) {
        Debug::LogError("SkinnedMeshRenderer.SetBlendShapeWeight: index " + std::to_string(index) + " is out of bounds",
                        this);
        return;
    }
    if (static_cast<std::size_t>(index) >= blendShapeWeights_.size())
        blendShapeWeights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    blendShapeWeights_[static_cast<std::size_t>(index)] = weight;
}

// Writes the current pose into another mesh, in the renderer's local space. If Skin declines, the
// target keeps the plain copy of the shared mesh.
void SkinnedMeshRenderer::BakeMesh(Mesh* mesh) {
    const Mesh* shared = sharedMesh_.get();
    if (!mesh) {
        Debug::LogError("SkinnedMeshRenderer.BakeMesh: no mesh to bake into", this);
        return;
    }
    if (!shared) {
        Debug::LogError("SkinnedMeshRenderer.BakeMesh: the renderer has no mesh", this);
        return;
    }
    // Baking clears the target's weights and bind poses, which would strip the source of its
    // skinning data.
    if (mesh == shared) {
        Debug::LogError("SkinnedMeshRenderer.BakeMesh: cannot bake a mesh into itself", this);
        return;
    }
    shared->CopyTo(*mesh);
    std::vector<Vector3> positions, normals;
    if (Skin(positions, &normals, transform()->worldToLocalMatrix())) {
        mesh->set_vertices(std::move(positions));
        mesh->set_normals(std::move(normals));
        mesh->RecalculateBounds();
    }
    // The pose is now in the vertices, so leaving the weights would allow it to be applied a
    // second time.
    mesh->set_boneWeights({});
    mesh->set_bindposes({});
}

bool SkinnedMeshRenderer::GetGeometry(Geometry& out) {
    const Mesh* mesh = sharedMesh_.get();
    if (!mesh) return false;
    out.mesh = mesh;
    // Skinned positions are already in world space, so the matrix must be identity or the
    // transform would apply twice. The pointer refers to skinned_, which the next call overwrites.
    if (Skin(skinned_, nullptr, Matrix4x4::identity)) {
        out.localToWorld = Matrix4x4::identity;
        out.positions = &skinned_;
    } else {
        out.localToWorld = transform()->localToWorldMatrix();
        out.positions = nullptr;
    }
    return true;
}

Bounds SkinnedMeshRenderer::bounds() const {
    // A local buffer keeps this query from disturbing positions that GetGeometry has handed out.
    std::vector<Vector3> world;
    if (!Skin(world, nullptr, Matrix4x4::identity) || world.empty()) return Renderer::bounds();
    return BoundsOf(world, Matrix4x4::identity);
}

// ---- LineRenderer ----------------------------------------------------------------------------

void LineRenderer::set_positionCount(int count) {
    // A negative count empties the line; shrinking drops points from the end and growing adds
    // points at zero.
    positions_.resize(static_cast<size_t>(std::max(count, 0)), Vector3::zero);
}

// Never grows the line, so the count has to be set first.
void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
                            std::to_string(positionCount()) + " positions)",
                        this);
        return;
    }
    positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds",
                        this);
        return Vector3::zero;
    }
    return positions_[index];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

// Copies as many points as fit and returns that number: three points into a span of two gives 2.
int LineRenderer::GetPositions(std::span<Vector3> out) const {
    const size_t n = std::min(out.size(), positions_.size());
    std::copy_n(positions_.begin(), n, out.begin());
    return static_cast<int>(n);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    Bounds out =
        BoundsOf(positions_, useWorldSpace_ ? Matrix4x4::identity : transform()->localToWorldMatrix());
    // The points alone ignore the line's thickness. Widths 0.2 and 0.5 with multiplier 2 expand
    // the box by 1.
    out.Expand(std::max(startWidth_, endWidth_) * widthMultiplier_);
    return out;
}

}  // namespace engine
