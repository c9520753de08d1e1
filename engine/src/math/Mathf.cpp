/*
 * Provides scalar maths for floats and ints: limits, angles, easing, rounding, powers of two and
 * gradient noise. Larger functions build on smaller ones: Repeat carries PingPong and DeltaAngle,
 * and DeltaAngle carries the other angle functions. Nothing here changes shared state; the noise
 * table is a compile-time constant, and the velocity that SmoothDamp needs between calls belongs
 * to the caller.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Float to int without the undefined behaviour of an out-of-range cast.
int ToIntSaturating(float f) {
    // NaN fails both range tests below and would reach the cast, so it is caught first.
    if (std::isnan(f)) return 0;
    // The limits are plus and minus 2 to the 31st, both exact as floats. The upper one is already
    // too large for an int, hence >=, while the lower one still fits, hence <.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

template <typename T>
T ListMin(std::span<const T> values) {
    // An empty list gives zero, as there is no element to dereference.
    return values.empty() ? T{} : *std::min_element(values.begin(), values.end());
}

template <typename T>
T ListMax(std::span<const T> values) {
    return values.empty() ? T{} : *std::max_element(values.begin(), values.end());
}

// A fixed shuffle of 0..255, repeated once so that lookups of (i + 1) need no wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    // The fixed start value makes the noise the same on every run; another one would change every
    // noise value. It must not be zero, since the xorshift steps below would then stay at zero.
    std::uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Picks from 0 to i, so each swap settles one place from the end and p remains a
        // permutation.
        int j = static_cast<int>(s % static_cast<std::uint32_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Runs from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The low three bits of the hash choose one of eight directions, and the result is its dot product
// with the offset (x, y) from the corner.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// The lattice cell of a coordinate, wrapped into 0..255, and the position inside the cell.
int LatticeCell(float v, float& frac) {
    // Floor, not truncation, keeps negative coordinates continuous: -0.25 lies in cell -1 at 0.75,
    // and the cell wraps to 255.
    double fl = std::floor(static_cast<double>(v));
    frac = static_cast<float>(static_cast<double>(v) - fl);
    double wrapped = fl - 256.0 * std::floor(fl / 256.0);
    return std::clamp(static_cast<int>(wrapped), 0, 255);
}

}  // namespace

float Mathf::Min(std::span<const float> values) {
    return ListMin(values);
}
int Mathf::Min(std::span<const int> values) {
    return ListMin(values);
}
float Mathf::Max(std::span<const float> values) {
    return ListMax(values);
}
int Mathf::Max(std::span<const int> values) {
    return ListMax(values);
}

// Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 2.5 gives 0.75.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor makes negative input wrap upwards, so -30 with length 360 gives 330. The clamp catches
    // rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    if (length == 0.0f) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 lies one past the turning point and gives 2.
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Takes the shorter way round: 10 to 350 is 340 and becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result isn't wrapped: 350 to 10 at t = 1 gives 370.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Stops on the target instead of passing it. A negative maxDelta moves away from it.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not at target, to go the shorter way: from 350 towards 10 by 5
    // gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Follows the target like a damped spring. currentVelocity is read and updated, so the caller has
// to keep it and pass it in again on each step.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Also catches NaN. The velocity is left alone, and the division by deltaTime below can't meet
    // a zero.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance is what limits the speed. The target is then moved to match, which is
    // why the real one was saved above.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value, and the fixed floor keeps comparisons near zero
    // from demanding exact equality.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Pow(float f, float p) {
    return std::pow(f, p);
}
float Mathf::Exp(float power) {
    return std::exp(power);
}
float Mathf::Log(float f) {
    return std::log(f);
}
float Mathf::Log(float f, float base) {
    return std::log(f) / std::log(base);
}
float Mathf::Log10(float f) {
    return std::log10(f);
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Ceil(float f) {
    return std::ceil(f);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    float r = std::floor(f);
    float diff = f - r;  // exact: f and its floor share the exponent range
    if (diff > 0.5f || (diff == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    return r;
}

int Mathf::FloorToInt(float f) {
    return ToIntSaturating(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return ToIntSaturating(std::ceil(f));
}
int Mathf::RoundToInt(float f) {
    return ToIntSaturating(Round(f));
}

float Mathf::Sin(float f) {
    return std::sin(f);
}
float Mathf::Cos(float f) {
    return std::cos(f);
}
float Mathf::Tan(float f) {
    return std::tan(f);
}
float Mathf::Asin(float f) {
    return std::asin(f);
}
float Mathf::Acos(float f) {
    return std::acos(f);
}
float Mathf::Atan(float f) {
    return std::atan(f);
}
float Mathf::Atan2(float y, float x) {
    return std::atan2(y, x);
}

bool Mathf::IsPowerOfTwo(int value) {
    // value - 1 flips the lowest set bit and those below, so the AND is zero only for a single
    // bit: 8 & 7 is 0, but 12 & 11 is 8.
    return value > 0 && (value & (value - 1)) == 0;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    constexpr int kLargest = 1 << 30;
    if (value > kLargest) return kLargest;  // the next one is not an int
    // Subtracting one first lets a power of two map to itself. The shifts then fill all lower
    // bits: 9 becomes 8, then 15, and the final + 1 gives 16.
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int next = NextPowerOfTwo(value);
    if (next < value) return next;  // beyond the largest int power of two
    int previous = next >> 1;
    // A tie goes up: 6 is two away from both 4 and 8 and gives 8.
    return (value - previous < next - value) ? previous : next;
}

// Blends the gradients of the four corners around the point. The pattern repeats every 256 units,
// and whole coordinates give 0.5 because the offset to their corner is zero.
float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = 0.0f;
    float fy = 0.0f;
    int xi = LatticeCell(x, fx);
    int yi = LatticeCell(y, fy);
    const auto& p = kPermutation;
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    int aa = p[p[xi] + yi];
    int ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi];
    int bb = p[p[xi + 1] + yi + 1];
    float u = Fade(fx);
    float v = Fade(fy);
    float bottom = LerpUnclamped(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    float top = LerpUnclamped(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    float n = LerpUnclamped(bottom, top, v);
    return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine
