/*
 * Turns lists of instances into matrices and hands them to the engine's instanced drawing in
 * bounded parts. InstancedMeshRenderer::Rebuild copies the authored fields and the object's pose
 * into a batch and an instance list, which DrawBatch then combines and draws each frame. Because
 * these are copies, a changed field or a moved object shows only after the next Rebuild.
 */
#include "foundation/rendering/InstancedMeshDrawing.h"

#include <algorithm>
#include <span>

#include "engine/render/Graphics.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using engine::Matrix4x4;
using engine::Quaternion;

ENGINE_REGISTER(InstancedMeshRenderer, "InstancedMeshRenderer", engine::MonoBehaviour) {
    type.Field("objectPosition", &InstancedMeshRenderer::objectPosition)
        .Field("objectSize", &InstancedMeshRenderer::objectSize)
        .Field("objectRotation", &InstancedMeshRenderer::objectRotation)
        .Field("objectMesh", &InstancedMeshRenderer::objectMesh)
        .Field("objectMaterials", &InstancedMeshRenderer::objectMaterials)
        .Field("count", &InstancedMeshRenderer::count);
}

void InstancedMeshDrawing::DrawBatch(const MeshBatch& batch, const std::vector<InstanceData>& instances) {
    if (instances.empty()) return;
    std::vector<Matrix4x4> matrices;
    matrices.reserve(instances.size());
    for (const InstanceData& instance : instances)
        matrices.push_back(instance.parentMatrix * instance.localMatrix);
    DrawMatrices(batch, matrices);
}

void InstancedMeshDrawing::DrawMatrices(const MeshBatch& batch, std::span<const Matrix4x4> all) {
    if (all.empty()) return;
    constexpr size_t kPerDraw = engine::Graphics::kMaxInstancesPerDraw;
    for (size_t k = 0; k < batch.materials.size(); ++k) {
        // Each part starts where the last one ended and the final one takes the rest: were the
        // limit 1000, 2500 matrices would go out as 1000, 1000 and 500.
        for (size_t first = 0; first < all.size(); first += kPerDraw) {
            const std::span<const Matrix4x4> part = all.subspan(first, std::min(kPerDraw, all.size() - first));
            engine::Graphics::DrawMeshInstanced(batch.mesh.get(), static_cast<int>(k), batch.materials[k].get(),
                                                part, static_cast<int>(part.size()));
        }
    }
}

void InstancedMeshRenderer::Rebuild() {
    batch.mesh = objectMesh;
    batch.materials = objectMaterials;
    instances.clear();
    // The authored rotation is in degrees, which is what the engine's Euler rotation takes.
    const Quaternion rotation = Quaternion::Euler(objectRotation);
    // The initialisers follow the declaration order, local matrix first and parent second; both
    // have one type, so reordering the members would swap them without an error.
    const InstancedMeshDrawing::InstanceData copy{
        Matrix4x4::TRS(objectPosition, rotation, objectSize),
        Matrix4x4::TRS(transform()->position(), transform()->rotation(), transform()->localScale())};
    // A negative count becomes an empty list, which DrawBatch skips; cast directly to size_t it
    // would ask for a huge one.
    instances.assign(static_cast<size_t>(std::max(count, 0)), copy);
}
