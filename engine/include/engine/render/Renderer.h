// Renderers: the components that put a mesh on screen. A MeshRenderer draws the mesh of the
// MeshFilter beside it; a SkinnedMeshRenderer draws its mesh bent by bone transforms; a
// LineRenderer keeps a polyline (its bounds count; the software renderer does not fill lines).
// Every camera render (in the frame loop's render phase, or Camera::Render) draws each enabled
// renderer whose object is active and whose layer the camera sees, one sub-mesh per material.
// Main thread only; components are owned by their game object.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Transform;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The materials as assigned (shared with other renderers).
    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    int sharedMaterialCount() const { return static_cast<int>(sharedMaterials_.size()); }
    void set_sharedMaterials(std::span<Material* const> materials);
    // This renderer's own copy of the first material, made on first use (later edits change this
    // renderer only). Setting it assigns without copying.
    Material* material();
    void set_material(Material* material) { set_sharedMaterial(material); }
    // Own copies of every material, made on first use.
    std::vector<Material*> materials();
    void set_materials(std::span<Material* const> materials) { set_sharedMaterials(materials); }

    // World-space box of what is drawn.
    virtual Bounds bounds() const;
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    // Seen by at least one camera in the latest render pass.
    bool isVisible() const;

    // Engine-internal: what to draw now. False when there is nothing (no mesh).
    struct Geometry {
        const Mesh* mesh = nullptr;
        Matrix4x4 localToWorld = Matrix4x4::identity;
        const std::vector<Vector3>* positions = nullptr;  // overrides the mesh's, in the space above

        // The world box of what this draws.
        Bounds WorldBounds() const;
    };
    virtual bool GetGeometry(Geometry& out);
    void MarkVisible(int pass) { visiblePass_ = pass; }
    // Every live renderer, in the order they were added.
    static const std::vector<Renderer*>& All();

protected:
    Renderer() = default;
    void OnAttached() override;
    void OnBeforeDestroy() override;

private:
    friend struct RenderSerialization;
    void Unregister();

    std::vector<Ref<Material>> sharedMaterials_;
    std::vector<std::unique_ptr<Material>> ownMaterials_;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    int visiblePass_ = -1;
    bool registered_ = false;
};

class MeshFilter final : public Component {
public:
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void set_sharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
    // This filter's own copy of the shared mesh, made on first use (a copy is itself returned
    // as it is). Setting it assigns without copying.
    Mesh* mesh();
    void set_mesh(Mesh* mesh) { sharedMesh_ = mesh; }

private:
    friend struct RenderSerialization;
    Ref<Mesh> sharedMesh_;
    std::unique_ptr<Mesh> ownMesh_;
};

class MeshRenderer final : public Renderer {
public:
    bool GetGeometry(Geometry& out) override;
};

class SkinnedMeshRenderer final : public Renderer {
public:
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void set_sharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
    // Bone i moves the vertices weighted to index i, through the mesh's bind pose i.
    std::vector<Transform*> bones() const;
    void set_bones(std::span<Transform* const> bones);
    Transform* rootBone() const { return rootBone_.get(); }
    void set_rootBone(Transform* bone) { rootBone_ = bone; }

    // Writes the current pose into `mesh`, in this renderer's local space (without bones, a copy of
    // the mesh). The copy has no bone weights.
    void BakeMesh(Mesh* mesh);

    // Weight of blend shape `index` (0..100); shapes never set read 0. A negative index logs an
    // error and changes nothing. The weights are kept for the shape's owner; the pose drawn here
    // does not morph.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    Bounds bounds() const override;
    bool GetGeometry(Geometry& out) override;

private:
    friend struct RenderSerialization;
    // World-space positions of the current pose; false when the mesh is not skinned.
    bool Skin(std::vector<Vector3>& positions, std::vector<Vector3>* normals, const Matrix4x4& space) const;

    Ref<Mesh> sharedMesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<Vector3> skinned_;  // scratch of the latest draw
    std::vector<float> blendShapeWeights_;
};

class LineRenderer final : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Two points, (0, 0, 0) and (0, 0, 1), to begin with; new points are at the origin.
    void set_positionCount(int count);
    // An index outside 0..positionCount-1 logs an error and changes nothing.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Sets positionCount to the array's length.
    void SetPositions(std::span<const Vector3> positions);
    // Copies as many points as fit; returns how many.
    int GetPositions(std::span<Vector3> out) const;

    float startWidth() const { return startWidth_; }
    void set_startWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void set_endWidth(float w) { endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void set_widthMultiplier(float m) { widthMultiplier_ = m; }
    Color startColor() const { return startColor_; }
    void set_startColor(const Color& c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void set_endColor(const Color& c) { endColor_ = c; }
    // Points in world space (default) or in this object's local space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void set_useWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }

    Bounds bounds() const override;
    bool GetGeometry(Geometry&) override { return false; }

private:
    friend struct RenderSerialization;
    std::vector<Vector3> positions_{Vector3::zero, Vector3::forward};
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::white;
    Color endColor_ = Color::white;
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace engine
