/*
 * Computes how far waves displace a surface point, using the game clock as the phase. SumWaves
 * adds up four calls of Wave that differ only in direction.
 */
#include "foundation/world/GerstnerWaves.h"

#include <cmath>
#include <string>

#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

Vector3 GerstnerWaves::Wave(Vector3 point, float steepness, float wavelength, float speed, float direction) {
    // Maps 0..1 onto a full turn: 0.5 gives angle 0, along positive x, and 0.75 gives a quarter
    // turn, along positive z.
    const float theta = (2 * direction - 1) * Mathf::PI;
    const Vector2 d = Vector2(std::cos(theta), std::sin(theta)).normalized();
    // The wavelength is a divisor and must not be zero.
    const float k = 2 * Mathf::PI / wavelength;
    // Longer waves rise higher at equal steepness: 0.5 at wavelength 10 gives an amplitude of
    // about 0.8.
    const float a = steepness / k;
    const float f = k * (d.x * point.x + d.y * point.z - engine::Time::time() * speed);
    return {d.x * a * std::cos(f), a * std::sin(f), d.y * a * std::cos(f)};
}

Vector3 GerstnerWaves::SumWaves(std::span<const float> directions, Vector3 point, float steepness,
                                float wavelength, float speed) {
    if (directions.size() < 4) {
        engine::Debug::LogError("GerstnerWaves.SumWaves needs four directions, got " +
                                std::to_string(directions.size()));
        return Vector3::zero;
    }
    Vector3 sum = Vector3::zero;
    for (size_t i = 0; i < 4; ++i) sum += Wave(point, steepness, wavelength, speed, directions[i]);
    return sum;
}
