#pragma once

#include <cassert>
#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 matrix acting on column vectors (p' = M p), stored column-major: m[col * 4 + row], which
// is the layout glUniformMatrix4fv takes with transpose = GL_FALSE. Translation sits in column 3.
//
// Spaces: world and view are left-handed (x right, y up, z forward); the camera looks down its
// +Z. Perspective() and Ortho() map that view space to OpenGL clip space: x, y, z in [-w, w] with
// the near plane at NDC z = -1 and the far plane at +1, and clip.w = +z_view. No handedness flip
// happens anywhere, so a view matrix is simply the inverse of the camera's TRS.
struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const {
        return {m[row], m[4 + row], m[8 + row], m[12 + row]};
    }
    constexpr void SetColumn(int col, const Vector4& v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, const Vector4& v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full projective transform of a point: (M (p, 1)).xyz / w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the bottom row): faster, for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transforms a direction: upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    // Translate * Rotate * Scale: scales, then rotates, then moves to pos.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // General inverse; a singular matrix gives zero.
    static Matrix4x4 Inverse(const Matrix4x4& a);
    static Matrix4x4 Transpose(const Matrix4x4& a);
    // Perspective projection. fovY: full vertical field of view (degrees); aspect: width / height;
    // zNear, zFar: positive distances (metres) along the view +Z.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    // Orthographic projection of the view box [left, right] x [bottom, top] x [zNear, zFar].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // View matrix of a camera at position with rotation (unit scale): world -> camera space.
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
    // View matrix of a camera at eye looking at target, with up as the up hint.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target,
                            const Vector3& up = Vector3::up);

    Matrix4x4 Inverse() const { return Inverse(*this); }
    Matrix4x4 Transpose() const { return Transpose(*this); }
    float Determinant() const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
