// InstancedMeshDrawing draws one mesh many times in the current frame through the engine's
// instanced drawing, one draw per sub-mesh, without a scene object per copy (the keyed inventory
// displays draw their stacks through it every frame). InstancedMeshRenderer is a scene behaviour
// that draws its configured mesh that way late in every frame, from an instance list rebuilt each
// time it is enabled. Main thread only; the renderer is owned by its object.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/core/Object.h"

class InstancedMeshDrawing {
public:
    struct MeshBatch {
        engine::Ref<engine::Mesh> mesh;
        // One per sub-mesh; the number of sub-meshes drawn is the length of this list.
        std::vector<engine::Ref<engine::Material>> materials;
    };
    struct InstanceData {
        engine::Matrix4x4 localMatrix = engine::Matrix4x4::identity;
        engine::Matrix4x4 parentMatrix = engine::Matrix4x4::identity;
    };

    // Draws sub-mesh k with materials[k] at parentMatrix × localMatrix of every instance, in list
    // order, for the current frame only. Lists longer than one engine draw takes are drawn in
    // several draws of at most that many instances.
    static void DrawBatch(const MeshBatch& batch, const std::vector<InstanceData>& instances);
    // The same for matrices already combined.
    static void DrawMatrices(const MeshBatch& batch, std::span<const engine::Matrix4x4> matrices);
};

class InstancedMeshRenderer : public engine::MonoBehaviour {
public:
    engine::Vector3 objectPosition;  // local position of each copy
    engine::Vector3 objectSize;      // local scale of each copy
    engine::Vector3 objectRotation;  // local rotation of each copy, Euler degrees
    engine::Ref<engine::Mesh> objectMesh;
    std::vector<engine::Ref<engine::Material>> objectMaterials;  // one per sub-mesh
    int count = 10;

    InstancedMeshDrawing::MeshBatch batch;
    std::vector<InstancedMeshDrawing::InstanceData> instances;

    void OnEnable() override { Rebuild(); }
    void LateUpdate() override { InstancedMeshDrawing::DrawBatch(batch, instances); }

    // Takes the fields and the object's current pose: `count` copies, all at the same matrices.
    void Rebuild();
};
