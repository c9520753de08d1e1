// StackedModel: one small model of the backpack stack, drawn directly as a mesh (not a scene
// object). Pooled records owned by the backpack display; a flight moves the same records.
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "production/resources/Resource.h"

struct StackedModel {
    // Each sub-mesh with its material, on layer 0 for the camera.
    void Draw(const engine::Matrix4x4& matrix, engine::Camera* camera) const {
        engine::Mesh* drawn = mesh.get();
        if (!drawn) return;
        const int subMeshes = drawn->subMeshCount();
        for (int k = 0; k < subMeshes && k < static_cast<int>(materials.size()); ++k)
            engine::Graphics::DrawMesh(drawn, matrix, materials[static_cast<size_t>(k)].get(), 0, camera, k);
    }

    bool visible = true;
    ResourceReference resource;
    engine::Ref<engine::Mesh> mesh;
    std::vector<engine::Ref<engine::Material>> materials;  // one per sub-mesh
    engine::Vector3 localPosition{0, 0, 0};  // slot position in the display's local space
    engine::Vector3 offset{0, 0, 0};         // along the display's right, up and forward axes
    engine::Quaternion rotation = engine::Quaternion::identity;
    engine::Vector3 scale{1, 1, 1};
};
