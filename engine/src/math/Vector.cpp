/*
 * Implements the arithmetic, indexing and text output of the float and integer vectors. The public
 * float operations mostly forward to templates in the unnamed namespace, which rely on each type's
 * own sqrMagnitude, Dot, zero and operators, so a change in one template reaches each vector type
 * that uses it. Indexing goes through tables of member pointers with one shared range check. The
 * integer types compute lengths in double and borrow the float types for distances.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "math/FixedText.h"

namespace engine {

// The float vectors share their algorithms; only the component count differs.
namespace {

template <typename V>
float Magnitude(const V& v) {
    return std::sqrt(v.sqrMagnitude());
}

// A vector no longer than kEpsilon becomes zero instead of being divided by a length that is
// almost nothing.
template <typename V>
V Normalized(const V& v) {
    float mag = Magnitude(v);
    return mag > V::kEpsilon ? v / mag : V::zero;
}

template <typename V>
V LerpClamped(V a, V b, float t) {
    return V::LerpUnclamped(a, b, Mathf::Clamp01(t));
}

template <typename V>
V MoveTowardsPoint(V current, V target, float maxDistanceDelta) {
    V toTarget = target - current;
    float sqDist = toTarget.sqrMagnitude();
    // The sign test comes first because squaring loses it: a step of -5 would otherwise count as
    // reaching a target 5 away. Returning target itself lands on it exactly, with no rounding left
    // over, and the zero check avoids dividing by zero below.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From (0, 0) towards (3, 4) with a step of 2, the distance is 5 and the result is (1.2, 1.6).
    // A negative step moves away from the target without limit.
    return current + toTarget / std::sqrt(sqDist) * maxDistanceDelta;
}

// Comparing squares spares the root for vectors already short enough. maxLength should not be
// negative, since the square hides its sign. An infinite limit leaves v as it is.
template <typename V>
V ClampLength(V v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}

// Dividing by the squared length means onNormal can have any length: (3, 4, 0) onto (2, 0, 0) is 6
// / 4 = 1.5 times the normal, or (3, 0, 0). A normal of practically no length gives zero.
template <typename V>
V ProjectOnto(V v, V onNormal) {
    float sqrMag = V::Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return V::zero;
    return onNormal * (V::Dot(v, onNormal) / sqrMag);
}

// Needs a unit normal, as nothing divides by its length. (1, -1) off (0, 1) has dot -1 and becomes
// (1, 1).
template <typename V>
V ReflectOff(V inDirection, V inNormal) {
    return inDirection - inNormal * (2.0f * V::Dot(inNormal, inDirection));
}

template <typename V>
float UnsignedAngle(V from, V to) {
    // The product of two squared lengths can leave the float range, so it is formed in double.
    double denominator =
        std::sqrt(static_cast<double>(from.sqrMagnitude()) * static_cast<double>(to.sqrMagnitude()));
    if (denominator < V::kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    double cosine = std::clamp(static_cast<double>(V::Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

// One step of a critically damped spring pulling current to target. The caller keeps
// currentVelocity between calls, as it carries the motion on. From 0 to 10 at rest, with
// smoothTime 1, deltaTime 0.5 and a speed limit too high to matter, omega is 2 and x is 1; change
// and temp are both -10, so the result is 10 - 20 * 0.3683 = 2.63 and the velocity 7.37.
template <typename V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // A paused frame, or a NaN time, changes neither the position nor the velocity.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps the division for omega finite.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    // Kept because target is moved next: limiting the distance limits the speed, and the spring
    // then aims at a nearer point. The overshoot test needs the real one.
    V originalTarget = target;
    change = ClampLength(change, maxSpeed * smoothTime);
    target = current - change;
    V temp = (currentVelocity + change * omega) * deltaTime;
    // temp must be computed from the old velocity before this line replaces it.
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::zero;
    }
    return output;
}

// decltype(auto) passes the member on as a reference, which lets the non-const operator[] hand out
// a writable component. The range comes from the table's length, so table and check cannot
// disagree.
template <typename V, typename M, std::size_t N>
decltype(auto) Pick(V& v, int index, const std::array<M, N>& members) {
    if (index < 0 || index >= static_cast<int>(N)) {
        throw std::out_of_range("vector index " + std::to_string(index) + " is out of range");
    }
    return (v.*members[static_cast<std::size_t>(index)]);
}

// Position in each table is the public index, so x must stay first.
constexpr std::array<float Vector2::*, 2> kVector2{&Vector2::x, &Vector2::y};
constexpr std::array<float Vector3::*, 3> kVector3{&Vector3::x, &Vector3::y, &Vector3::z};
constexpr std::array<float Vector4::*, 4> kVector4{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
constexpr std::array<int Vector2Int::*, 2> kVector2Int{&Vector2Int::x, &Vector2Int::y};
constexpr std::array<int Vector3Int::*, 3> kVector3Int{&Vector3Int::x, &Vector3Int::y, &Vector3Int::z};

std::string Format(std::initializer_list<float> components) {
    return math::FixedList(components, 2);
}

std::string Format(std::initializer_list<int> components) {
    std::string out = "(";
    // The text is longer than the opening bracket only once a number has been written, so the
    // first one gets no comma: (1, 2).
    for (int c : components) out += (out.size() > 1 ? ", " : "") + std::to_string(c);
    return out + ")";
}

}  // namespace

// Vector2

float& Vector2::operator[](int index) {
    return Pick(*this, index, kVector2);
}
float Vector2::operator[](int index) const {
    return Pick(*this, index, kVector2);
}
std::string Vector2::ToString() const {
    return Format({x, y});
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpClamped(a, b, t);
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsPoint(current, target, maxDistanceDelta);
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return ClampLength(v, maxLength);
}
Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return ReflectOff(inDirection, inNormal);
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    return UnsignedAngle(from, to);
}
// The sign comes from the 2D cross product, positive for a counterclockwise turn with y up: (1, 0)
// to (0, 1) is +90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// Vector3

float& Vector3::operator[](int index) {
    return Pick(*this, index, kVector3);
}
float Vector3::operator[](int index) const {
    return Pick(*this, index, kVector3);
}
std::string Vector3::ToString() const {
    return Format({x, y, z});
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpClamped(a, b, t);
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsPoint(current, target, maxDistanceDelta);
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return ClampLength(v, maxLength);
}
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    return ProjectOnto(v, onNormal);
}
// With a zero normal the projection is zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - ProjectOnto(v, planeNormal);
}
Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return ReflectOff(inDirection, inNormal);
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    return UnsignedAngle(from, to);
}
// The axis only decides the sign. The angle is the full one between the vectors, not the angle
// seen along the axis.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// Vector4

float& Vector4::operator[](int index) {
    return Pick(*this, index, kVector4);
}
float Vector4::operator[](int index) const {
    return Pick(*this, index, kVector4);
}
std::string Vector4::ToString() const {
    return Format({x, y, z, w});
}
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpClamped(a, b, t);
}
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return MoveTowardsPoint(current, target, maxDistanceDelta);
}
Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    return ProjectOnto(a, b);
}
// Works per component, so the result may equal neither input.
Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

// Vector2Int

int& Vector2Int::operator[](int index) {
    return Pick(*this, index, kVector2Int);
}
int Vector2Int::operator[](int index) const {
    return Pick(*this, index, kVector2Int);
}
// Squares are taken in double because they overflow int early: 50000 * 50000 is already past its
// range.
float Vector2Int::magnitude() const {
    double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
// The upper bound is applied last and wins if the bounds are crossed: 5 with min 10 and max 3
// becomes 3.
void Vector2Int::Clamp(Vector2Int min, Vector2Int max) {
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
}
std::string Vector2Int::ToString() const {
    return Format({x, y});
}
// The components become floats before they are subtracted, so the difference cannot overflow int,
// but integers beyond 16777216 may be rounded.
float Vector2Int::Distance(Vector2Int a, Vector2Int b) {
    return Vector2::Distance(a, b);
}
Vector2Int Vector2Int::Min(Vector2Int a, Vector2Int b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
Vector2Int Vector2Int::Max(Vector2Int a, Vector2Int b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}
Vector2Int Vector2Int::FloorToInt(Vector2 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}
Vector2Int Vector2Int::CeilToInt(Vector2 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}
Vector2Int Vector2Int::RoundToInt(Vector2 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}

// Vector3Int

int& Vector3Int::operator[](int index) {
    return Pick(*this, index, kVector3Int);
}
int Vector3Int::operator[](int index) const {
    return Pick(*this, index, kVector3Int);
}
float Vector3Int::magnitude() const {
    double dx = x, dy = y, dz = z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
// Changes this vector in place; each axis follows the same rule as Vector2Int::Clamp.
void Vector3Int::Clamp(Vector3Int min, Vector3Int max) {
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
    z = Mathf::Min(max.z, Mathf::Max(min.z, z));
}
std::string Vector3Int::ToString() const {
    return Format({x, y, z});
}
float Vector3Int::Distance(Vector3Int a, Vector3Int b) {
    return Vector3::Distance(a, b);
}
Vector3Int Vector3Int::Min(Vector3Int a, Vector3Int b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3Int Vector3Int::Max(Vector3Int a, Vector3Int b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3Int Vector3Int::FloorToInt(Vector3 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
Vector3Int Vector3Int::CeilToInt(Vector3 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}
Vector3Int Vector3Int::RoundToInt(Vector3 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

// Streaming goes through ToString, so the stream's precision has no effect and a set width pads
// the whole text, not each number.
std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector2Int& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector3Int& v) {
    return os << v.ToString();
}

}  // namespace engine
