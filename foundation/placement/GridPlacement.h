// GridPlacement: where the n-th item of a stack sits in a three-dimensional grid that fills from
// the centre outward (0, +1, -1, +2, -2, ... cells on each side), in one of two fill orders, and
// drawing of such a stack for one frame. Static and stateless; main thread for drawing.
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

enum class StackMode { UPWARDS_SIDEWAYS_BACKWARDS = 0, SIDEWAYS_BACKWARDS_UPWARDS = 1 };

class GridPlacement {
public:
    GridPlacement() = delete;

    // index counts from 1; past the grid's capacity the centre (zero) is returned.
    static engine::Vector3 GetCellPosition(int index, engine::Vector3Int gridSize, StackMode mode,
                                           engine::Vector3 objectSize, engine::Vector3 padding);
    // One draw per item and sub-mesh, for this frame only.
    static void DrawStack(engine::Camera* camera, engine::Transform* parent, engine::Mesh* mesh,
                          const std::vector<engine::Material*>& materials, int count, engine::Vector3Int gridSize,
                          engine::Vector3 objectSize, engine::Vector3 padding, StackMode mode);
};
