// Temporary stand-in for the maths types until the real header lands; only what the object model
// uses. Replaced wholesale by the maths library.
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
};
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static const Vector3 zero, one, up, down, forward, back, right, left;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero;
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
inline const Vector3 Vector3::zero{0, 0, 0}, Vector3::one{1, 1, 1}, Vector3::up{0, 1, 0},
    Vector3::down{0, -1, 0}, Vector3::forward{0, 0, 1}, Vector3::back{0, 0, -1}, Vector3::right{1, 0, 0},
    Vector3::left{-1, 0, 0};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static const Quaternion identity;
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 a = axis.normalized();
        float h = degrees * 3.14159265358979f / 360.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Z, then X, then Y.
    static Quaternion Euler(const Vector3& e) {
        return AngleAxis(e.y, Vector3::up) * AngleAxis(e.x, Vector3::right) *
               AngleAxis(e.z, Vector3::forward);
    }
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up) {
        Vector3 f = forward.normalized();
        Vector3 r = Vector3::Cross(up, f).normalized();
        Vector3 u = Vector3::Cross(f, r);
        float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z,
              m22 = f.z;
        float tr = m00 + m11 + m22;
        Quaternion q;
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q;
    }
    Vector3 eulerAngles() const { return {}; }
};
inline const Quaternion Quaternion::identity{0, 0, 0, 1};

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
        Matrix4x4 o;
        Vector3 cx = r * Vector3::right * s.x, cy = r * Vector3::up * s.y, cz = r * Vector3::forward * s.z;
        o.m[0][0] = cx.x, o.m[1][0] = cx.y, o.m[2][0] = cx.z;
        o.m[0][1] = cy.x, o.m[1][1] = cy.y, o.m[2][1] = cy.z;
        o.m[0][2] = cz.x, o.m[1][2] = cz.y, o.m[2][2] = cz.z;
        o.m[0][3] = t.x, o.m[1][3] = t.y, o.m[2][3] = t.z;
        return o;
    }
    Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 o;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[i][k] * b.m[k][j];
                o.m[i][j] = s;
            }
        return o;
    }
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(const Vector3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }
    // Affine inverse (the transform hierarchy never builds projective matrices).
    Matrix4x4 inverse() const {
        float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
              h = m[2][1], i = m[2][2];
        float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Matrix4x4 o;
        if (std::fabs(det) < 1e-12f) return o;
        float id = 1.0f / det;
        o.m[0][0] = (e * i - f * h) * id, o.m[0][1] = (c * h - b * i) * id, o.m[0][2] = (b * f - c * e) * id;
        o.m[1][0] = (f * g - d * i) * id, o.m[1][1] = (a * i - c * g) * id, o.m[1][2] = (c * d - a * f) * id;
        o.m[2][0] = (d * h - e * g) * id, o.m[2][1] = (b * g - a * h) * id, o.m[2][2] = (a * e - b * d) * id;
        Vector3 t{m[0][3], m[1][3], m[2][3]};
        Vector3 it = o.MultiplyVector(t);
        o.m[0][3] = -it.x, o.m[1][3] = -it.y, o.m[2][3] = -it.z;
        return o;
    }
};

}  // namespace engine
