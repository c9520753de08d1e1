/*
 * Checks 4x4 transforms against results worked out independently: vector and quaternion
 * arithmetic, known corners and simple distances. The shared poses feed both the composition test
 * and the inverse test, so a pose added there is covered by both. The remaining tests fix the
 * conventions callers rely on: storage order, product order, clip-space range and the facing axis.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Uneven scales make the order of scaling and rotation visible, and the -1 adds a mirrored pose.
const std::vector<Pose> kPoses{
    {{0, 0, 0}, Quaternion::identity, {1, 1, 1}},
    {{1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 2, 2}},
    {{-5, 0.5f, 10}, Quaternion::Euler(-80, 200, 10), {0.5f, 3, -1}},
    {{10, 20, -30}, Quaternion::Euler(5, 0, 170), {0.5f, 0.25f, 4}},
};

}  // namespace

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    Vector3 p(1, 2, -3);
    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
        EXPECT_EQ(m.MultiplyPoint3x4(p), expected);
        EXPECT_EQ(m.MultiplyPoint(p), expected);
        // Directions ignore translation, so the position is left out.
        EXPECT_EQ(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p));
        // Rotation contributes a factor of 1, leaving the product of the scales; the third pose
        // gives 0.5 * 3 * -1 = -1.5.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-5f);
    }
}

TEST(MatrixTest, InverseUndoesTrs) {
    Vector3 p(4, -1, 2);
    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_EQ(inv * m, Matrix4x4::identity);
        EXPECT_EQ(m * inv, Matrix4x4::identity);
        Vector3 back = inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    // A zero scale on y flattens space and cannot be undone, so the inverse is the zero matrix,
    // not an exception.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero);
    EXPECT_EQ(flat.determinant(), 0.0f);
}

TEST(MatrixTest, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(t.m03, 7.0f);
    EXPECT_EQ(t.m13, 8.0f);
    EXPECT_EQ(t.m23, 9.0f);
    // The flat index is row + 4 * column, so row 0 of column 3 is element 12.
    EXPECT_EQ(t[12], 7.0f);
    EXPECT_EQ(t(1, 3), 8.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 7));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(7, 8, 9, 1));

    Matrix4x4 m = Matrix4x4::identity;
    m.SetColumn(1, {2, 3, 4, 5});
    EXPECT_EQ(m.m01, 2.0f);
    EXPECT_EQ(m.m31, 5.0f);
    EXPECT_EQ(m[4], 2.0f);
    // Row 4 and index 16 are each one past the end.
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
}

TEST(MatrixTest, ProductsComposeRightToLeft) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
    Matrix4x4 b = Matrix4x4::TRS({0, -1, 0}, Quaternion::Euler(45, 0, 0), {2, 1, 3});
    Vector3 p(1, 1, 1);
    // The right-hand matrix acts on the point first.
    EXPECT_EQ((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
    Vector4 h = (a * b) * Vector4(1, 1, 1, 1);
    EXPECT_EQ(Vector3(h.x, h.y, h.z), a.MultiplyPoint(b.MultiplyPoint(p)));
    EXPECT_EQ(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward),
              Vector3::right);
}

TEST(MatrixTest, ProjectionsMapTheViewVolumeToClipSpace) {
    Matrix4x4 persp = Matrix4x4::Perspective(90, 2, 1, 100);
    // The view looks down negative z, with the near plane at 1 mapping to depth -1 and the far
    // plane at 100 mapping to 1.
    EXPECT_NEAR(persp.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(persp.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
    // At 90 degrees the top of the view at distance d is at height d; aspect 2 doubles the width.
    EXPECT_EQ(persp.MultiplyPoint({20, 10, -10}), Vector3(1, 1, persp.MultiplyPoint({0, 0, -10}).z));

    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    // Opposite corners of the box land on opposite corners of the clip cube.
    EXPECT_EQ(ortho.MultiplyPoint({-4, -2, -0.5f}), Vector3(-1, -1, -1));
    EXPECT_EQ(ortho.MultiplyPoint({4, 2, -10}), Vector3(1, 1, 1));
}

TEST(MatrixTest, LookAtPlacesTheZAxisOnTheTarget) {
    Vector3 from(1, 2, 3), to(4, 6, 3);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
    // The offset (3, 4, 0) has length 5, so five units along local z reaches the target exactly.
    EXPECT_EQ(m.MultiplyPoint({0, 0, 5}), to);
    EXPECT_EQ(m.MultiplyPoint(Vector3::zero), from);
    // A right axis perpendicular to up means the result has no roll.
    EXPECT_NEAR(Vector3::Dot(m.MultiplyVector(Vector3::right), Vector3::up), 0.0f, 1e-5f);
}
