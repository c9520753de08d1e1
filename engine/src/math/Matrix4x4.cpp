/*
 * Builds 4x4 float transforms (rotation, scale, translation, projection) and indexes, inverts,
 * transposes, compares and prints them. Indexed access goes through one table of member pointers,
 * so index row + 4 * column names the same cell in each path. The inverse and the determinant
 * share one elimination routine, which works on a double copy and leaves the matrix untouched.
 * Translate, Scale and LookAt all reduce to TRS, which writes its columns directly instead of
 * multiplying matrices.
 */
#include "engine/math/Matrix4x4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "math/FixedText.h"

namespace engine {

namespace {

using Elements = std::array<double, 16>;  // column-major, like the fields

// The order matters: entry row + 4 * column must be the field of that cell. Cell (1, 2) gives 1 +
// 8 = 9, which is m12.
constexpr std::array<float Matrix4x4::*, 16> kFields{
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

int CheckedIndex(int index) {
    if (index < 0 || index >= 16)
        throw std::out_of_range("matrix index " + std::to_string(index) + " is out of range");
    return index;
}

int CheckedCell(int row, int column) {
    if (row < 0 || row >= 4 || column < 0 || column >= 4) {
        throw std::out_of_range("matrix cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") is out of range");
    }
    return row + 4 * column;
}

Elements ToElements(const Matrix4x4& m) {
    Elements e{};
    for (std::size_t i = 0; i < 16; ++i) e[i] = m.*kFields[i];
    return e;
}

Matrix4x4 FromElements(const Elements& e) {
    Matrix4x4 m;
    for (std::size_t i = 0; i < 16; ++i) m.*kFields[i] = static_cast<float>(e[i]);
    return m;
}

double& At(Elements& e, int row, int column) {
    return e[static_cast<std::size_t>(row + 4 * column)];
}

// Gauss-Jordan elimination with partial pivoting, in double precision. Gives the determinant
// and, unless the matrix is singular, its inverse.
double Eliminate(const Matrix4x4& m, Elements* inverse) {
    Elements a = ToElements(m);
    Elements inv = ToElements(Matrix4x4::identity);
    double largest = 0;
    for (double v : a) largest = std::max(largest, std::abs(v));
    double det = 1;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest remaining element of the column as pivot keeps the divisions below
        // from magnifying rounding errors.
        for (int row = col + 1; row < 4; ++row) {
            if (std::abs(At(a, row, col)) > std::abs(At(a, pivot, col))) pivot = row;
        }
        double p = At(a, pivot, col);
        // The limit is relative to the largest original element, so a uniformly tiny matrix still
        // inverts: 1e-5 times the identity has a limit of 1e-17. A diagonal of 1, 1, 1, 1e-13
        // counts as singular, since its last pivot is under 1e-12. Returning here leaves *inverse
        // unwritten.
        if (std::abs(p) <= 1e-12 * largest || p == 0) return 0;
        if (pivot != col) {
            // Each row swap negates the determinant. The right-hand side must be swapped alike, or
            // it would no longer record the same row operations.
            det = -det;
            for (int c = 0; c < 4; ++c) {
                std::swap(At(a, pivot, c), At(a, col, c));
                std::swap(At(inv, pivot, c), At(inv, col, c));
            }
        }
        det *= p;
        // Dividing by the copy p matters: the pivot cell itself becomes 1 during this loop.
        for (int c = 0; c < 4; ++c) {
            At(a, col, c) /= p;
            At(inv, col, c) /= p;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Copied first, because the loop below clears this very cell at c == col while later
            // columns still need the old factor.
            double f = At(a, row, col);
            if (f == 0) continue;
            for (int c = 0; c < 4; ++c) {
                At(a, row, c) -= f * At(a, col, c);
                At(inv, row, c) -= f * At(inv, col, c);
            }
        }
    }
    if (inverse) *inverse = inv;
    return det;
}

}  // namespace

float& Matrix4x4::operator[](int index) {
    return this->*kFields[static_cast<std::size_t>(CheckedIndex(index))];
}
float Matrix4x4::operator[](int index) const {
    return this->*kFields[static_cast<std::size_t>(CheckedIndex(index))];
}
float& Matrix4x4::operator()(int row, int column) {
    return this->*kFields[static_cast<std::size_t>(CheckedCell(row, column))];
}
float Matrix4x4::operator()(int row, int column) const {
    return this->*kFields[static_cast<std::size_t>(CheckedCell(row, column))];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    switch (index) {
        case 0: return {m00, m10, m20, m30};
        case 1: return {m01, m11, m21, m31};
        case 2: return {m02, m12, m22, m32};
        case 3: return {m03, m13, m23, m33};
        // Each index that gets here makes CheckedCell throw; the return only completes the branch.
        default: CheckedCell(0, index); return {};
    }
}

// A bad index throws at the first write, before any field has changed.
void Matrix4x4::SetColumn(int index, Vector4 column) {
    Matrix4x4& m = *this;
    m(0, index) = column.x, m(1, index) = column.y, m(2, index) = column.z, m(3, index) = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
    switch (index) {
        case 0: return {m00, m01, m02, m03};
        case 1: return {m10, m11, m12, m13};
        case 2: return {m20, m21, m22, m23};
        case 3: return {m30, m31, m32, m33};
        default: CheckedCell(index, 0); return {};
    }
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    Matrix4x4& m = *this;
    m(index, 0) = row.x, m(index, 1) = row.y, m(index, 2) = row.z, m(index, 3) = row.w;
}

// A singular matrix yields the zero matrix rather than an exception, so callers that care must
// compare the result with zero.
Matrix4x4 Matrix4x4::inverse() const {
    Elements inv{};
    if (Eliminate(*this, &inv) == 0) return zero;
    return FromElements(inv);
}

// The four vectors in the braces are columns, so passing the rows there swaps rows and columns.
Matrix4x4 Matrix4x4::transpose() const {
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

// Narrowing to float can lose a tiny value: 1e-12 times the identity has determinant 1e-48, which
// becomes 0 here, yet inverse() succeeds because it tests the double.
float Matrix4x4::determinant() const {
    return static_cast<float>(Eliminate(*this, nullptr));
}

// Expects a unit quaternion; nothing is normalized here. A quarter turn about z, (0, 0, 0.7071,
// 0.7071), gives zz = 1 and wz = 1, so the first column is (0, 1, 0): x turns into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {{1 - (yy + zz), xy + wz, xz - wy, 0},
            {xy - wz, 1 - (xx + zz), yz + wx, 0},
            {xz + wy, yz - wx, 1 - (xx + yy), 0},
            {0, 0, 0, 1}};
}

// Scaling the rotation's columns equals translation * rotation * scale: a point is scaled first,
// then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Matrix4x4 r = Rotate(rotation);
    return {{r.m00 * scale.x, r.m10 * scale.x, r.m20 * scale.x, r.m30 * scale.x},
            {r.m01 * scale.y, r.m11 * scale.y, r.m21 * scale.y, r.m31 * scale.y},
            {r.m02 * scale.z, r.m12 * scale.z, r.m22 * scale.z, r.m32 * scale.z},
            {position.x, position.y, position.z, 1}};
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::identity, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::zero, Quaternion::identity, scale);
}

// fov is the full vertical angle in degrees, and the view looks along negative z. With zNear 1 and
// zFar 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1 after the
// divide by w. aspect must not be 0, and the two planes must differ.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zNear * zFar / depth;
    m.m32 = -1.0f;
    return m;
}

// Maps the box to -1..1 on each axis, with w staying 1 from the identity. For left 0 and right 10,
// m00 is 0.2 and m03 is -1, so x = 10 lands on 1. Opposite sides must differ, as their distance is
// a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// Places an object at from with its positive z axis towards to. This is the object's own
// transform, not the inverse that would bring the world into its space.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

// As strict or tolerant as Vector4's operator==, which decides each column.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c) {
        if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
    }
    return true;
}

std::string Matrix4x4::ToString() const {
    std::string out;
    for (int r = 0; r < 4; ++r) {
        const Vector4 row = GetRow(r);
        out += math::FixedText(row.x, 5) + "\t" + math::FixedText(row.y, 5) + "\t" + math::FixedText(row.z, 5) + "\t" +
               math::FixedText(row.w, 5) + "\n";
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    return os << m.ToString();
}

}  // namespace engine
