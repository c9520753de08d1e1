/*
 * Keeps one world matrix per grid cell and draws the first `count` of them late in every frame.
 * RebuildMatrices works the cells out from the grid fields and the object's pose, and LateUpdate
 * reuses them. Without alwaysUpdate, a moved object or a directly changed grid field therefore
 * needs a RebuildMatrices call, while a new count takes effect at the next draw.
 */
#include "foundation/rendering/InstancedStack.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
// The grid size as authored: {"x": 3, "y": 2, "z": 2}; keys left out keep their values.
template <>
struct FieldTraits<Vector3Int> {
    static Json ToJson(const Vector3Int& v, const ReferenceResolver*) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
    static void FromJson(Vector3Int& v, const Json& j, const ReferenceResolver*) {
        // Anything but an object is refused before v is touched. Reading {"y": 4} over (1, 1, 1)
        // gives (1, 4, 1).
        if (!j.is_object()) throw std::invalid_argument("expected an object, got " + std::string(j.type_name()));
        v.x = j.value("x", v.x);
        v.y = j.value("y", v.y);
        v.z = j.value("z", v.z);
    }
    static void Copy(Vector3Int& dst, const Vector3Int& src, const ObjectRemap&) { dst = src; }
};
}  // namespace engine

ENGINE_REGISTER(InstancedStack, "InstancedStack", engine::MonoBehaviour) {
    type.Field("count", &InstancedStack::count)
        .Field("stackSize", &InstancedStack::stackSize)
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
    // A product below zero, as from one negative side, becomes no cells; 64 × 64 × 32 = 131072 is
    // cut to 65536.
    const int capacity = std::clamp(GetCapacity(), 0, kMaxCells);
    matrices.assign(static_cast<size_t>(capacity), engine::Matrix4x4::identity);
    const engine::Transform* self = transform();
    const engine::Quaternion rotation = self->rotation() * engine::Quaternion::Euler(objectRotation);
    for (int i = 0; i < capacity; ++i) {
        // GridPlacement is asked for cells numbered from 1 while the vector counts from 0, so
        // matrices[0] holds cell 1. The mesh's own scale comes from objectScale alone.
        const engine::Vector3 position =
            self->TransformPoint(GridPlacement::GetCellPosition(i + 1, stackSize, stackMode, objectSize, stackPadding));
        matrices[static_cast<size_t>(i)] = engine::Matrix4x4::TRS(position, rotation, objectScale);
    }
}

void InstancedStack::LateUpdate() {
    if (objectMaterials.empty() || !objectMesh) return;
    // Has to run before the count is capped below, since a rebuild can change the number of
    // matrices.
    if (alwaysUpdate) RebuildMatrices();
    if (count < 0) return;
    // A 3 × 2 × 2 grid has 12 cells: a count of 5 draws the first five, a count of 20 draws all
    // twelve.
    const int shown = std::min(count, static_cast<int>(matrices.size()));
    if (shown == 0) return;
    const std::span<const engine::Matrix4x4> cells(matrices.data(), static_cast<size_t>(shown));
    // Stops at the shorter of sub-meshes and materials; an empty material slot leaves out just its
    // own sub-mesh.
    for (int k = 0; k < objectMesh->subMeshCount() && k < static_cast<int>(objectMaterials.size()); ++k)
        if (objectMaterials[static_cast<size_t>(k)])
            engine::Graphics::DrawMeshInstanced(objectMesh.get(), k, objectMaterials[static_cast<size_t>(k)].get(),
                                                cells, shown);
}
