// Value types for points and directions in 2, 3 and 4 dimensions, with float and int components.
// Float vectors compare approximately (== holds when the difference is shorter than 1e-5); int
// vectors compare exactly. Plain values with no clock and no owner.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {

// Vector2 and Vector3 convert into each other, so one of them has to be named before it is
// defined. A reference parameter can use the incomplete type; the constructor body, which reads
// the members, comes after Vector3.
struct Vector3;

// Converts implicitly to and from Vector3, so a 2D value can be passed where a 3D one is wanted
// and the reverse. Mixing the two in one operator, such as Vector2 + Vector3, does not compile:
// both types' operators fit equally well, so convert one side first.
struct Vector2 {
    float x = 0;
    float y = 0;

    // Serves two purposes: the distance below which == holds, and the length a vector must exceed
    // for normalized() to give a direction. Changing it moves both.
    static constexpr float kEpsilon = 1e-5f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2(const Vector3& v);  // drops z

    // Declared here without values because a class cannot hold a constexpr object of its own type
    // while it is still incomplete. The values follow directly after the class.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    float& operator[](int index);
    float operator[](int index) const;

    // Takes no square root, so it can run at compile time and suits comparing lengths. Components
    // beyond about 1.8e19 square to more than a float holds and give infinity.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Not constexpr, because std::sqrt is not usable in constant expressions in C++20.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector2 normalized() const;
    // Changes this vector in place, while the static overload that takes an argument leaves its
    // input alone and returns the result.
    void Normalize() { *this = normalized(); }
    // The factor is a copy, so v.Scale(v) squares each component instead of reading values that
    // were already changed.
    void Scale(Vector2 s) { x *= s.x, y *= s.y; }
    std::string ToString() const;

    static Vector2 Normalize(Vector2 v) { return v.normalized(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // A t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 gives 15. At t = 1 rounding can
    // miss b when the sizes differ greatly: from 1e8 to 1, b - a rounds to -1e8 and the result is
    // 0, not 1.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive when turning anticlockwise from `from` to `to`.
    static float SignedAngle(Vector2 from, Vector2 to);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
    // give (1, 2). When either component is NaN the comparison is false and b's component is
    // taken.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    // See Mathf::SmoothDamp; the speed limit applies to the length of the motion.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15). Vector3 has no such
    // operator and offers the same product through Scale.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // A zero component in b gives infinity or NaN in that component under IEEE arithmetic; nothing
    // checks for it here.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }
    // Compares squared lengths to avoid a root. The relation is not transitive: 0 equals 0.000008
    // and that equals 0.000016, but 0 does not equal 0.000016, so float vectors make poor hash
    // keys. A vector with a NaN component does not even equal itself.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

// These definitions are inline, so every source file that includes the header shares one object,
// and constexpr, so the constants work in constant expressions.
inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

inline Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    // (3, 4) has length 5 and becomes (0.6, 0.8), while (0.000005, 0) falls under the threshold
    // and becomes zero. Testing with > also sends a NaN length to zero, and the threshold keeps
    // the division away from zero.
    return mag > kEpsilon ? *this / mag : zero;
}

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr float kEpsilon = 1e-5f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    // With z defaulted, Vector3(x, y) lies in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // z = 0

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    float& operator[](int index);
    float operator[](int index) const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(Vector3 s) { x *= s.x, y *= s.y, z *= s.z; }
    std::string ToString() const;

    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(right, up) is forward and Cross(up, right) is back. Parallel inputs
    // give zero. Being constexpr, it lets the quaternion-times-vector operator be constexpr too.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Follows the straight line between the points, so blending two directions shortens them:
    // halfway between right and up is (0.5, 0.5, 0), of length about 0.71. Normalise the result if
    // a direction is needed.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Zero when onNormal has no length.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // Unsigned angle in degrees, 0..180; 0 when either vector has no length.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees, negative when the turn from `from` to `to` is clockwise seen along axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // See Mathf::SmoothDamp; the speed limit applies to the length of the motion.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // The tolerance is on the length of the difference, not on each component. Components that are
    // each off by 0.000007 still compare equal in two dimensions (about 0.0000099 long) but not in
    // three (about 0.0000121).
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

inline Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero;
}

// Placed after Vector3 because it reads the members of v. Constant expressions can use this
// conversion only from here on.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Widening from Vector2 or Vector3 is implicit and narrowing back must be written out. Because
// conversion runs one way, Vector4 + Vector3 compiles and yields a Vector4, with the missing w
// taken as 0.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // w = 0
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static const Vector4 zero;
    static const Vector4 one;

    float& operator[](int index);
    float operator[](int index) const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The length includes w, so w is scaled with the rest: (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8).
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(Vector4 s) { x *= s.x, y *= s.y, z *= s.z, w *= s.w; }
    std::string ToString() const;

    static Vector4 Normalize(Vector4 v) { return v.normalized(); }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    // Blends w like the other components and does not limit t.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Project(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(Vector4 a, Vector4 b);
    static Vector4 Max(Vector4 a, Vector4 b);

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    Vector4& operator*=(float d) { return *this = *this * d; }
    Vector4& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

inline Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero;
}

// Named early for the same reason as Vector3 above: the constructor that drops z refers to it
// before it is defined.
struct Vector3Int;

// Grid cells and pixel coordinates. Scalar arithmetic takes integers only, so a float factor is
// a compile error rather than a silent truncation; convert to Vector2 first.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Explicit, unlike the float version, so a cell cannot lose its z without the code saying so.
    explicit constexpr Vector2Int(const Vector3Int& v);  // drops z
    // Implicit, so an int vector fits wherever a Vector2 is taken, and comparing it with a Vector2
    // uses the approximate ==. Floats hold whole numbers exactly up to 16777216; 16777217 becomes
    // 16777216. Reaching a Vector3 needs a written conversion, as the language chains at most one
    // implicitly.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    int& operator[](int index);
    int operator[](int index) const;

    // Computed in int, so the sum must fit: components up to 32767 in size do, while (32768,
    // 32768) gives 2147483648, one past the largest 32-bit int, and signed overflow is undefined.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    void Scale(Vector2Int s) { x *= s.x, y *= s.y; }
    void Clamp(Vector2Int min, Vector2Int max);
    std::string ToString() const;

    static float Distance(Vector2Int a, Vector2Int b);
    static Vector2Int Min(Vector2Int a, Vector2Int b);
    static Vector2Int Max(Vector2Int a, Vector2Int b);
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2Int FloorToInt(Vector2 v);
    static Vector2Int CeilToInt(Vector2 v);
    static Vector2Int RoundToInt(Vector2 v);

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    template <std::integral I>
    friend constexpr Vector2Int operator*(Vector2Int a, I d) {
        // The factor is converted to int before multiplying, so a std::size_t count works without
        // turning the components unsigned. A wider value keeps just its low 32 bits: 4294967298
        // acts as 2.
        return {a.x * static_cast<int>(d), a.y * static_cast<int>(d)};
    }
    template <std::integral I>
    friend constexpr Vector2Int operator*(I d, Vector2Int a) {
        // Hands over to the overload above, so both orders convert the factor alike.
        return a * d;
    }
    // Integer division, truncating towards zero.
    template <std::integral I>
    friend constexpr Vector2Int operator/(Vector2Int a, I d) {
        // (-7, 7) / 2 is (-3, 3). When cells are grouped into blocks, those on both sides of zero
        // therefore share block 0: -1 / 16 and 1 / 16 are both 0. A zero divisor is undefined
        // behaviour.
        return {a.x / static_cast<int>(d), a.y / static_cast<int>(d)};
    }
    Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    // Exact comparison of every member, which is what the std::hash specialisation needs: equal
    // keys must hash alike.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

// Converts implicitly to Vector3, but to and from Vector2Int only when written out, so 2D and 3D
// cells do not mix unnoticed.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    explicit constexpr Vector3Int(Vector2Int v) : x(v.x), y(v.y) {}
    // Large coordinates round here too: beyond 16777216 a float no longer holds every whole
    // number.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    int& operator[](int index);
    int operator[](int index) const;

    // Three squares share one int, so the range is smaller than in 2D: components up to 26754 in
    // size fit, and three of 26755 sum to 2147490075, which overflows.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    void Scale(Vector3Int s) { x *= s.x, y *= s.y, z *= s.z; }
    void Clamp(Vector3Int min, Vector3Int max);
    std::string ToString() const;

    static float Distance(Vector3Int a, Vector3Int b);
    static Vector3Int Min(Vector3Int a, Vector3Int b);
    static Vector3Int Max(Vector3Int a, Vector3Int b);
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3Int FloorToInt(Vector3 v);
    static Vector3Int CeilToInt(Vector3 v);
    static Vector3Int RoundToInt(Vector3 v);

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // Component by component. It exists for int vectors only, so the same expression stops
    // compiling once the operands become Vector3.
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    template <std::integral I>
    friend constexpr Vector3Int operator*(Vector3Int a, I d) {
        int k = static_cast<int>(d);
        return {a.x * k, a.y * k, a.z * k};
    }
    template <std::integral I>
    friend constexpr Vector3Int operator*(I d, Vector3Int a) {
        return a * d;
    }
    // Integer division, truncating towards zero.
    template <std::integral I>
    friend constexpr Vector3Int operator/(Vector3Int a, I d) {
        int k = static_cast<int>(d);
        // Each component truncates by itself: (-7, 7, 1) / 2 is (-3, 3, 0). The divisor must not
        // be zero after its conversion to int.
        return {a.x / k, a.y / k, a.z / k};
    }
    Vector3Int& operator+=(Vector3Int o) { return *this = *this + o; }
    Vector3Int& operator-=(Vector3Int o) { return *this = *this - o; }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) = default;
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

// Needs the members of Vector3Int, hence its place after both structs.
constexpr Vector2Int::Vector2Int(const Vector3Int& v) : x(v.x), y(v.y) {}

// Readable forms for logs and test failures, e.g. "(1.00, 2.00, 3.00)".
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);
// The int vectors need overloads of their own: without them a Vector2Int would convert implicitly
// to Vector2 and print as floats.
std::ostream& operator<<(std::ostream& os, const Vector2Int& v);
std::ostream& operator<<(std::ostream& os, const Vector3Int& v);

}  // namespace engine

// Int vectors key grids and dictionaries.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Packs x into the high 32 bits and y into the low 32, so each cell gets its own 64-bit
        // key: (1, 2) gives 4294967298 and (2, 1) gives 8589934593. The cast to unsigned matters
        // for negative y: widened with its sign, -1 would set the high bits as well and flip all
        // of x.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Three ints do not fit in 64 bits, so the components are mixed instead of packed.
        // Different cells can share a hash, and a hash container then tells them apart with the
        // exact ==.
        std::size_t h = std::hash<int>()(v.x);
        // Multiplication binds tighter than ^, so the running hash is scaled before the next
        // component is mixed in. That makes order count, so permuted coordinates generally differ.
        // The product wraps around, which is well defined for the unsigned std::size_t.
        h = h * 1000003u ^ std::hash<int>()(v.y);
        return h * 1000003u ^ std::hash<int>()(v.z);
    }
};
