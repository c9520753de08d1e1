// Single-precision scalar maths for game code: constants, clamping and interpolation, angle
// helpers, rounding (half to even), powers of two and a deterministic 2D gradient noise.
// Stateless; every function is pure and safe to call from anywhere.
#pragma once

#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Over a list; an empty list gives 0.
    static float Min(std::initializer_list<float> values) {
        return Min(std::span(values.begin(), values.size()));
    }
    static int Min(std::initializer_list<int> values) {
        return Min(std::span(values.begin(), values.size()));
    }
    static float Max(std::initializer_list<float> values) {
        return Max(std::span(values.begin(), values.size()));
    }
    static int Max(std::initializer_list<int> values) {
        return Max(std::span(values.begin(), values.size()));
    }
    static float Min(std::span<const float> values);
    static int Min(std::span<const int> values);
    static float Max(std::span<const float> values);
    static int Max(std::span<const int> values);

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Interpolates along the shorter way round the circle (degrees).
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target. A deltaTime of zero or less leaves both the value
    // and the velocity untouched.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Both wrap t into 0..length; a length of zero gives 0.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static bool Approximately(float a, float b);

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float base);
    static float Log10(float f);
    static float Floor(float f);
    static float Ceil(float f);
    // Halves round to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
    static float Round(float f);
    // The int forms saturate at the int range and give 0 for NaN.
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // Zero and negative values are not powers of two.
    static bool IsPowerOfTwo(int value);
    // The smallest power of two >= value; 0 for values <= 0.
    static int NextPowerOfTwo(int value);
    // The nearer of the powers of two around value; a tie goes to the larger one.
    static int ClosestPowerOfTwo(int value);

    // Gradient noise over the plane, in [0, 1]; the same coordinates always give the same value.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
