#include "foundation/rendering/InstancedStack.h"

#include <algorithm>
#include <span>

#include "engine/render/Graphics.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(InstancedStack, "InstancedStack", engine::MonoBehaviour) {
    type.Field("count", &InstancedStack::count)
        .Field("stackMode", &InstancedStack::stackMode)
        .Field("stackPadding", &InstancedStack::stackPadding)
        .Field("objectSize", &InstancedStack::objectSize)
        .Field("objectRotation", &InstancedStack::objectRotation)
        .Field("objectScale", &InstancedStack::objectScale)
        .Field("objectMesh", &InstancedStack::objectMesh)
        .Field("objectMaterials", &InstancedStack::objectMaterials)
        .Field("alwaysUpdate", &InstancedStack::alwaysUpdate);
}

namespace {
// An authored grid beyond this many cells is cut to it: the matrices are kept per cell.
constexpr int kMaxCells = 1 << 16;
}

void InstancedStack::SetStackSize(engine::Vector3Int size) {
    stackSize = size;
    RebuildMatrices();
}

void InstancedStack::RebuildMatrices() {
    const int capacity = std::clamp(GetCapacity(), 0, kMaxCells);
    matrices.assign(static_cast<size_t>(capacity), engine::Matrix4x4::identity);
    const engine::Transform* self = transform();
    const engine::Quaternion rotation = self->rotation() * engine::Quaternion::Euler(objectRotation);
    for (int i = 0; i < capacity; ++i) {
        const engine::Vector3 position =
            self->TransformPoint(GridPlacement::GetCellPosition(i + 1, stackSize, stackMode, objectSize, stackPadding));
        matrices[static_cast<size_t>(i)] = engine::Matrix4x4::TRS(position, rotation, objectScale);
    }
}

void InstancedStack::LateUpdate() {
    if (objectMaterials.empty() || !objectMesh) return;
    if (alwaysUpdate) RebuildMatrices();
    if (count < 0) return;
    const int shown = std::min(count, static_cast<int>(matrices.size()));
    if (shown == 0) return;
    const std::span<const engine::Matrix4x4> cells(matrices.data(), static_cast<size_t>(shown));
    for (int k = 0; k < objectMesh->subMeshCount() && k < static_cast<int>(objectMaterials.size()); ++k)
        if (objectMaterials[static_cast<size_t>(k)])
            engine::Graphics::DrawMeshInstanced(objectMesh.get(), k, objectMaterials[static_cast<size_t>(k)].get(),
                                                cells, shown);
}
