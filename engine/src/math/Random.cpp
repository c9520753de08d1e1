#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void RandomSource::InitState(int seed) {
    constexpr std::uint32_t kMultiplier = 1812433253u;
    state_.s0 = static_cast<std::uint32_t>(seed);
    state_.s1 = state_.s0 * kMultiplier + 1u;
    state_.s2 = state_.s1 * kMultiplier + 1u;
    state_.s3 = state_.s2 * kMultiplier + 1u;
}

void RandomSource::set_state(State state) {
    if (state == State{}) {
        InitState(0);
        return;
    }
    state_ = state;
}

std::uint32_t RandomSource::NextUInt() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

int RandomSource::Range(int min, int max) {
    // The span is computed in 64 bits so that the widest ranges do not overflow.
    if (min < max) {
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
    }
    if (min > max) {
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
        return static_cast<int>(min - static_cast<std::int64_t>(NextUInt() % span));
    }
    return min;
}

float RandomSource::Range(float min, float max) {
    float r = min + (max - min) * value();
    // Rounding must not carry the result past either end.
    return Mathf::Clamp(r, Mathf::Min(min, max), Mathf::Max(min, max));
}

float RandomSource::value() {
    // 23 random bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

Vector3 RandomSource::onUnitSphere() {
    // Uniform in z and in the angle around z gives a uniform spread over the sphere.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomSource::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Vector2 RandomSource::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomSource::rotation() {
    // Shoemake's method: three uniform numbers map to a uniform unit quaternion.
    float u1 = value(), u2 = value(), u3 = value();
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    float t2 = 2.0f * Mathf::PI * u2, t3 = 2.0f * Mathf::PI * u3;
    return Quaternion{a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)}.normalized();
}

Color RandomSource::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                             float valueMin, float valueMax, float alphaMin, float alphaMax) {
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

RandomSource& Random::Global() {
    static RandomSource global(0);
    return global;
}

}  // namespace engine
