// GerstnerWaves: the offset of a water surface point as a sum of Gerstner waves at the current
// scaled game time. Stateless; main thread (it reads the game clock).
#pragma once

#include <span>

#include "engine/math/Math.h"

class GerstnerWaves {
public:
    // One wave travelling along the angle (2 × direction − 1) × π on the ground plane; the
    // point's y is not used.
    static engine::Vector3 Wave(engine::Vector3 point, float steepness, float wavelength, float speed,
                                float direction);
    // The waves of the first four directions, with the same point, steepness, wavelength and
    // speed. Fewer than four directions is an error: it is logged and the offset is zero.
    static engine::Vector3 SumWaves(std::span<const float> directions, engine::Vector3 point, float steepness,
                                    float wavelength, float speed);
};
