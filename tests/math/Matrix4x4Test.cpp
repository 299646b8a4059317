/*
 * Checks 4x4 transforms for column vectors: their storage order, composition, inverse, projections
 * and camera views. A small set of poses is shared by the inverse and point tests, which compare
 * the matrices with the same work done through Quaternion and Vector3. The projection and view
 * tests push known points through a matrix and look at where they land, with +z as the viewing
 * direction.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/math/MathExpect.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    // Compares element by element with an absolute tolerance, so large translations get no extra
    // slack.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
            return ::testing::AssertionFailure() << "\n" << a << "\nis not near\n" << b;
        }
    }
    return ::testing::AssertionSuccess();
}

// The inputs of one TRS matrix, applied to a point as scale, then rotation, then translation.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The last pose has a different scale on each axis. A uniform scale commutes with rotation, so
// only this one would expose scale and rotation applied in the wrong order.
const std::vector<Pose> POSES = {
    {Vector3::zero, Quaternion::identity, Vector3::one},
    {Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3::one},
    {Vector3(-5, 0.5f, 10), Quaternion::Euler(30, -45, 10), Vector3(2, 2, 2)},
    {Vector3(0, -3, 7), Quaternion::Euler(80, 200, -60), Vector3(0.5f, 3, 1.5f)},
};

}  // namespace

TEST(Matrix4x4Test, ColumnMajorLayout) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) is stored at m[row + 4 * column], so the translation in column 3 fills
    // m[12] to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(Matrix4x4::Transpose(Matrix4x4::Transpose(t)), t);
    EXPECT_EQ(Matrix4x4::identity * t, t);
    EXPECT_EQ(t * Matrix4x4::identity, t);
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    for (const Pose& p : POSES) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        EXPECT_TRUE(NearMatrix(m * Matrix4x4::Inverse(m), Matrix4x4::identity, 1e-5f));
        EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::identity, 1e-5f));
        // Rotation and translation leave volume unchanged, so the determinant is the product of
        // the scales: 2 * 2 * 2 = 8 for the third pose, 0.5 * 3 * 1.5 = 2.25 for the fourth.
        EXPECT_NEAR(m.Determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
    }
    // A zero scale flattens space and cannot be undone; the zero matrix is returned to signal
    // this.
    EXPECT_EQ(Matrix4x4::Inverse(Matrix4x4::Scale(Vector3(1, 0, 1))), Matrix4x4::zero);
}

TEST(Matrix4x4Test, MultiplyPointMatchesScaleRotateTranslate) {
    const Vector3 points[] = {Vector3::zero, Vector3(1, 0, 0), Vector3(-2, 3, 0.5f)};
    for (const Pose& p : POSES) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        EXPECT_TRUE(NearMatrix(m,
                               Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) *
                                   Matrix4x4::Scale(p.scale),
                               1e-6f));
        for (Vector3 v : points) {
            Vector3 expected = p.rotation * Vector3::Scale(p.scale, v) + p.position;
            EXPECT_TRUE(Near(m.MultiplyPoint(v), expected, 1e-5f));
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected, 1e-5f));
            // Directions ignore translation, so the position is left out of the expected value.
            EXPECT_TRUE(Near(m.MultiplyVector(v), p.rotation * Vector3::Scale(p.scale, v), 1e-5f));
        }
    }
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    const float fov = 60.0f;
    const float aspect = 16.0f / 9.0f;
    const float zNear = 0.3f;
    const float zFar = 1000.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // MultiplyPoint divides by w, so these are depths after the perspective divide.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, zNear)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, zFar)).z, 1.0f, 1e-5f);
    EXPECT_EQ((p * Vector4(1, 2, 5, 1)).w, 5.0f);  // clip.w = view z

    // The frustum edges land on the NDC edges, at any depth.
    float halfHeight = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    for (float z : {1.0f, 10.0f, 500.0f}) {
        Vector3 topRight = p.MultiplyPoint(Vector3(z * halfHeight * aspect, z * halfHeight, z));
        EXPECT_NEAR(topRight.x, 1.0f, 1e-4f);
        EXPECT_NEAR(topRight.y, 1.0f, 1e-4f);
    }
    // A point behind the camera has negative w: clipped away.
    EXPECT_LT((p * Vector4(0, 0, -1, 1)).w, 0.0f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheCube) {
    // The arguments are left, right, bottom, top, near and far. The near lower-left corner goes to
    // (-1, -1, -1) and the far upper-right one to (1, 1, 1), the same depth range as Perspective.
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, 0.5f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, 100)), Vector3(1, 1, 1), 1e-5f));
}

TEST(Matrix4x4Test, WorldToCameraAndLookAt) {
    Vector3 position{1, 2, 3};
    Quaternion rotation = Quaternion::Euler(20, 90, 0);
    // The view matrix undoes the camera's pose, which has no scale, so it must equal the inverse
    // of a TRS with scale one.
    Matrix4x4 view = Matrix4x4::WorldToCamera(position, rotation);
    EXPECT_TRUE(
        NearMatrix(view, Matrix4x4::TRS(position, rotation, Vector3::one).Inverse(), 1e-5f));
    // A point 5 m in front of the camera is at view (0, 0, 5); one to its right at +x.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(position + rotation * Vector3::forward * 5.0f),
                     Vector3(0, 0, 5), 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(position + rotation * Vector3(1, 0, 5)),
                     Vector3(1, 0, 5), 1e-5f));

    // The camera sits 10 behind its target, so the target appears straight ahead at view z = 10.
    Matrix4x4 look = Matrix4x4::LookAt(Vector3(0, 0, -10), Vector3::zero);
    EXPECT_TRUE(Near(look.MultiplyPoint3x4(Vector3::zero), Vector3(0, 0, 10)));
    // Looking along -x needs a turned view, yet world up must stay view up: (0, 1, 0) is expected
    // at y = 1.
    Matrix4x4 side = Matrix4x4::LookAt(Vector3(10, 0, 0), Vector3::zero);
    EXPECT_TRUE(Near(side.MultiplyPoint3x4(Vector3::zero), Vector3(0, 0, 10), 1e-5f));
    EXPECT_TRUE(Near(side.MultiplyPoint3x4(Vector3(0, 1, 0)), Vector3(0, 1, 10), 1e-5f));
}
