/*
 * Creates, converts and blends rotations stored as x, y, z, w floats, doing the trigonometry
 * mostly in double. Since q and -q are the same rotation, the blends flip one input when the dot
 * product is negative, and Angle ignores its sign. The clamped blends limit t and forward to the
 * unclamped ones, and RotateTowards turns its step in degrees into such a t. Degenerate input,
 * such as a zero axis or direction, gives the identity instead of a division by zero.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"
#include "math/FixedText.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

Quaternion Scaled(Quaternion q, double s) {
    return {static_cast<float>(q.x * s), static_cast<float>(q.y * s), static_cast<float>(q.z * s),
            static_cast<float>(q.w * s)};
}

// The rotation whose matrix has the columns right, up and forward (an orthonormal basis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    // The trace is 4w² - 1 for a rotation matrix. Each branch divides by s, four times the
    // component it solves for first, so the branches pick a component that is not near zero. Half
    // a turn about x has diagonal 1, -1, -1 and trace -1: the second branch gets s = 4, qx = 1 and
    // qw = 0.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s, qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s, qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s, qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s, qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s;
    }
    return Quaternion::Normalize(
        {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

// Degrees in [0, 360), without a negative zero.
float WrapDegrees(double radians) {
    // fmod keeps the sign, so -90 needs the added turn to become 270.
    double deg = std::fmod(radians / kDegToRad, 360.0);
    if (deg < 0) deg += 360.0;
    float out = static_cast<float>(deg);
    // A tiny negative angle plus 360 can round up to exactly 360 as a float, which must wrap to 0.
    if (out >= 360.0f) out -= 360.0f;
    return out + 0.0f;
}

}  // namespace

// The product turns about z first, then x, then y. eulerAngles unpacks this same order, so the two
// must change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    Quaternion qx{static_cast<float>(std::sin(hx)), 0, 0, static_cast<float>(std::cos(hx))};
    Quaternion qy{0, static_cast<float>(std::sin(hy)), 0, static_cast<float>(std::cos(hy))};
    Quaternion qz{0, 0, static_cast<float>(std::sin(hz)), static_cast<float>(std::cos(hz))};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    double n = std::sqrt(static_cast<double>(Dot(*this, *this)));
    if (n == 0) return Vector3::zero;
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // The rotation matrix is Ry * Rx * Rz; its element (1, 2) is -sin(x).
    double sinX = std::clamp(-2.0 * (qy * qz - qw * qx), -1.0, 1.0);
    double ax, ay, az;
    // Within about 0.08 degrees of vertical both atan2 calls would get arguments near zero and
    // return noise.
    if (std::abs(sinX) < 0.999999) {
        ax = std::asin(sinX);
        ay = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
        az = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z is folded into y.
        ax = std::copysign(kPi / 2.0, sinX);
        // At x = 90 only the difference of y and z is left: Euler(90, 30, 10) reads back as (90,
        // 20, 0), the same rotation.
        ay = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
        az = 0.0;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    double mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity;
    double half = angle * kDegToRad * 0.5;
    // Dividing by the length here means the axis need not be a unit vector. 90 degrees about (0,
    // 0, 2) gives z = 0.7071 and w = 0.7071.
    double s = std::sin(half) / mag;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    // With up parallel to forward, or zero, there is no sideways direction to build on, so the
    // shortest turn from the forward axis is used and up has no say in the roll.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    // up is only a hint: the real up column is recomputed at right angles to f and r, as FromBasis
    // needs an orthonormal basis.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized();
    Vector3 t = to.normalized();
    if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity;
    double d = Vector3::Dot(f, t);
    if (d >= 1.0 - 1e-6) return identity;
    // For opposite directions the cross product and 1 + d both vanish, leaving nothing to
    // normalize below.
    if (d <= -1.0 + 1e-6) {
        // Half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::right, f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // (cross, 1 + dot) points along the half-angle quaternion, so no trigonometry is needed. From
    // x to y it is (0, 0, 1, 1), normalized to a quarter turn about z.
    return Normalize({c.x, c.y, c.z, static_cast<float>(1.0 + d)});
}

// Dividing by the squared length makes this a true inverse for non-unit input too: w = 2 alone
// gives 0.5. The negated test also sends NaN to the identity.
Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (!(n > 0.0f)) return identity;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double cosom = Dot(a, b);
    if (cosom < 0) {  // the other sign of b is the shorter way round
        cosom = -cosom;
        b = Scaled(b, -1.0);
    }
    // Below about 3.6 degrees of rotation sinom is too close to zero to divide by, and a straight
    // blend is practically the same.
    if (cosom > 0.9995) return LerpUnclamped(a, b, t);
    double omega = std::acos(std::min(cosom, 1.0));
    double sinom = std::sin(omega);
    double s0 = std::sin((1.0 - t) * omega) / sinom;
    double s1 = std::sin(t * omega) / sinom;
    return Normalize({static_cast<float>(s0 * a.x + s1 * b.x), static_cast<float>(s0 * a.y + s1 * b.y),
                      static_cast<float>(s0 * a.z + s1 * b.z), static_cast<float>(s0 * a.w + s1 * b.w)});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Normalizing brings the straight-line blend back to unit length; unlike in a slerp, the turning
// speed varies along the way.
Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0) b = Scaled(b, -1.0);
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle gives exactly 0 for nearly equal rotations, which would otherwise be the divisor
    // below. For 90 degrees apart and a step of 30, t is 1/3; a negative step turns away from to.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (dot > 1.0f - kEpsilon) return 0.0f;
    // The dot product is the cosine of half the rotation angle, hence the factor 2: 0.7071 means
    // 45 * 2 = 90 degrees.
    return static_cast<float>(std::acos(static_cast<double>(dot)) * 2.0 / kDegToRad);
}

std::string Quaternion::ToString() const {
    return math::FixedList({x, y, z, w}, 5);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << q.ToString();
}

}  // namespace engine
