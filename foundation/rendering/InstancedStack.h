// InstancedStack: a grid of one mesh drawn with instanced drawing late in every frame, showing
// the first `count` cells of a stack that fills from the centre outward (the models under an
// amount label, carried items). The cell matrices are rebuilt when enabled, when the grid size
// changes and, with alwaysUpdate, every frame. A component of its object; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "foundation/placement/GridPlacement.h"

class InstancedStack : public engine::MonoBehaviour {
public:
    void OnEnable() override { RebuildMatrices(); }
    void LateUpdate() override;

    int GetCapacity() const { return stackSize.x * stackSize.y * stackSize.z; }
    void SetCount(int n) { count = n; }
    void SetStackSize(engine::Vector3Int size);
    void RebuildMatrices();

    int count = 1;  // cells drawn (at most the capacity; below 0 nothing)
    StackMode stackMode = StackMode::UPWARDS_SIDEWAYS_BACKWARDS;
    engine::Vector3Int stackSize{1, 1, 1};
    engine::Vector3 stackPadding;
    engine::Vector3 objectSize;
    engine::Vector3 objectRotation;  // Euler degrees, after the object's rotation
    engine::Vector3 objectScale{1, 1, 1};
    engine::Ref<engine::Mesh> objectMesh;
    std::vector<engine::Ref<engine::Material>> objectMaterials;  // one per sub-mesh
    bool alwaysUpdate = false;
    std::vector<engine::Matrix4x4> matrices;  // one per cell
};
