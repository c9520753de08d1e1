/*
 * Splits a running item number into three cell counters by division and remainder, then turns each
 * counter into a distance along one axis. Two axes spread to both sides of the centre through
 * Alternating, while height only grows. DrawStack takes each item's offset from GetCellPosition
 * and carries it into the parent's space before drawing.
 */
#include "foundation/placement/GridPlacement.h"

#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/math/Matrix4x4.h"

namespace {

// 0, 1, 2, 3, 4 -> 0, +1, -1, +2, -2: cells alternate to both sides of the centre.
float Alternating(int n) {
    const float offset = std::ceil(static_cast<float>(n) / 2.0f);
    return n % 2 == 0 ? -offset : offset;
}

}  // namespace

engine::Vector3 GridPlacement::GetCellPosition(int index, engine::Vector3Int gridSize, StackMode mode,
                                               engine::Vector3 objectSize, engine::Vector3 padding) {
    const int sizeX = gridSize.x, sizeY = gridSize.y, sizeZ = gridSize.z;
    // Two negative sizes would multiply to a positive capacity, so each size is tested by itself;
    // this also rules out division by zero below.
    if (sizeX * sizeY * sizeZ < index || sizeX <= 0 || sizeY <= 0 || sizeZ <= 0) return engine::Vector3::zero;
    const int k = index - 1;
    int a = 0, b = 0, c = 0;
    if (mode == StackMode::SIDEWAYS_BACKWARDS_UPWARDS) {
        // With gridSize (3, 2, 2), index 8 gives k = 7, rows = 2, then a = 1, b = 0, c = 1.
        const int rows = static_cast<int>(std::floor(static_cast<float>(k) / static_cast<float>(sizeX)));
        a = k % sizeX;
        b = rows % sizeZ;
        c = static_cast<int>(std::floor(static_cast<float>(rows) / static_cast<float>(sizeZ)));
    } else {
        const int columns = static_cast<int>(std::floor(static_cast<float>(k) / static_cast<float>(sizeY)));
        c = k % sizeY;
        a = columns % sizeX;
        // Needs no remainder, as the capacity check keeps columns below sizeX * sizeZ. Index 8 in
        // a (3, 2, 2) grid gives columns = 3, c = 1, a = 0, b = 1.
        b = static_cast<int>(std::floor(static_cast<float>(columns) / static_cast<float>(sizeX)));
    }
    // The counter bounded by gridSize.x runs along z, and the one bounded by gridSize.z along x.
    return engine::Vector3(0, 0, 1) * ((objectSize.z + padding.z) * Alternating(a)) +
           engine::Vector3(1, 0, 0) * ((objectSize.x + padding.x) * Alternating(b)) +
           engine::Vector3(0, 1, 0) * ((objectSize.y + padding.y) * static_cast<float>(c));
}

void GridPlacement::DrawStack(engine::Camera* camera, engine::Transform* parent, engine::Mesh* mesh,
                              const std::vector<engine::Material*>& materials, int count,
                              engine::Vector3Int gridSize, engine::Vector3 objectSize, engine::Vector3 padding,
                              StackMode mode) {
    if (!parent || !mesh) return;
    for (int n = 1; n <= count; ++n) {
        const engine::Vector3 position =
            parent->TransformPoint(GetCellPosition(n, gridSize, mode, objectSize, padding));
        const engine::Matrix4x4 matrix =
            engine::Matrix4x4::TRS(position, parent->rotation(), parent->localScale());
        for (int k = 0; k < mesh->subMeshCount() && k < static_cast<int>(materials.size()); ++k)
            engine::Graphics::DrawMesh(mesh, matrix, materials[static_cast<size_t>(k)], 0, camera, k);
    }
}
