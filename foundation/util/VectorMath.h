// VectorMath: component-wise vector operations that the engine's maths types do not offer.
// Stateless.
#pragma once

#include "engine/math/Vector.h"

namespace VectorMath {

// (v.x·x, v.y·y, v.z·z).
constexpr engine::Vector3 ScaleComponents(engine::Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
}

// The vector on the ground plane: (v.x, 0, v.z).
constexpr engine::Vector3 FlattenY(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace VectorMath
