// Rotations as unit quaternions. Euler angles are in degrees and apply about z, then x, then y
// (so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)); a * b
// rotates by b first, then by a. Plain values with no clock and no owner.
#pragma once

#include <cmath>
#include <iosfwd>
#include <limits>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    // Two rotations closer than this in dot product count as equal.
    static constexpr float kEpsilon = 1e-6f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    void set_eulerAngles(Vector3 euler) { *this = Euler(euler); }

    // An axis of no length gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Turns forward (0, 0, 1) onto `forward` with the up side towards `up`. A zero forward gives
    // the identity; an up parallel to forward is replaced by the shortest turn onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // The shortest rotation taking the direction `from` onto `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    // Spherical interpolation along the shorter arc; t is clamped to 0..1 except in the Unclamped forms.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; cheaper than Slerp, uneven in speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // The angle in degrees between two rotations, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Normalize(Quaternion q) {
        const double mag = std::sqrt(static_cast<double>(Dot(q, q)));
        if (mag < std::numeric_limits<float>::denorm_min()) return identity;
        const double s = 1.0 / mag;
        return {static_cast<float>(q.x * s), static_cast<float>(q.y * s), static_cast<float>(q.z * s),
                static_cast<float>(q.w * s)};
    }

    // Unit length; a quaternion of no length gives the identity.
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    std::string ToString() const;

    friend constexpr Quaternion operator*(Quaternion l, Quaternion r) {
        return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2u x (u x v), with u the vector part of q.
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(Quaternion r) { return *this = *this * r; }
    // Equal within kEpsilon in dot product. q and -q describe the same rotation but do not
    // compare equal; use Angle to compare rotations regardless of sign.
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - kEpsilon; }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
