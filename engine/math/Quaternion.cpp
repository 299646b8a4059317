#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

// Quaternion of the rotation matrix whose columns are the images of +X, +Y and +Z (an
// orthonormal, non-mirrored basis). Branches on the largest diagonal term for precision.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(z), static_cast<float>(w)));
}

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    constexpr double HALF_DEG_TO_RAD = 3.14159265358979323846 / 360.0;
    double sx = std::sin(x * HALF_DEG_TO_RAD), cx = std::cos(x * HALF_DEG_TO_RAD);
    double sy = std::sin(y * HALF_DEG_TO_RAD), cy = std::cos(y * HALF_DEG_TO_RAD);
    double sz = std::sin(z * HALF_DEG_TO_RAD), cz = std::cos(z * HALF_DEG_TO_RAD);
    // Ry(y) * Rx(x) * Rz(z), multiplied out.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::zero) {
        return identity;
    }
    double half = static_cast<double>(angle) * (3.14159265358979323846 / 360.0);
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::zero) {
        return identity;
    }
    Vector3 r = Vector3::Cross(up, f);
    float rLength = r.Magnitude();
    if (rLength < 1e-6f) {
        // up is parallel to forward (or zero): no roll is preferred, take the shortest turn.
        return FromToRotation(Vector3::forward, f);
    }
    r = r / rLength;
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.Normalized();
    Vector3 t = to.Normalized();
    if (f == Vector3::zero || t == Vector3::zero) {
        return identity;
    }
    float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) {
        return identity;
    }
    if (d <= -1.0f + 1e-6f) {
        // Half turn about an axis perpendicular to from; prefer world up so a horizontal
        // direction is turned round without being flipped over.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, f);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::ProjectOnPlane(Vector3::right, f);
        }
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n <= 0.0f) {
        return {-q.x, -q.y, -q.z, q.w};
    }
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation a^-1 b; atan2 keeps precision at small angles where acos does not.
    Quaternion r = Quaternion(-a.x, -a.y, -a.z, a.w) * b;
    double v = std::sqrt(static_cast<double>(r.x) * r.x + static_cast<double>(r.y) * r.y +
                         static_cast<double>(r.z) * r.z);
    double angle = 2.0 * std::atan2(v, std::fabs(static_cast<double>(r.w)));
    return static_cast<float>(angle * (180.0 / 3.14159265358979323846));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Arc(a, b), t);
}

Quaternion::SlerpArc Quaternion::Arc(const Quaternion& a, const Quaternion& b) {
    SlerpArc arc;
    double dot = Dot(a, b);
    if (dot < 0.0) {  // q and -q are the same rotation: take the short way
        dot = -dot;
        arc.sign = -1.0;
    }
    // Nearly the same rotation: sin(theta) -> 0, the linear blend is exact enough.
    arc.linear = dot > 0.9995;
    if (!arc.linear) {
        arc.theta = std::acos(dot);
        arc.sinTheta = std::sin(arc.theta);
    }
    return arc;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, const SlerpArc& arc,
                                      float t) {
    double wa, wb;
    if (arc.linear) {
        wa = 1.0 - t;
        wb = t;
    } else {
        wa = std::sin((1.0 - t) * arc.theta) / arc.sinTheta;
        wb = std::sin(t * arc.theta) / arc.sinTheta;
    }
    wb *= arc.sign;
    return Normalize(
        {static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
         static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float wa = 1.0f - t;
    float wb = Dot(a, b) < 0.0f ? -t : t;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle <= maxDegreesDelta) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (!(m > 1e-6f)) {  // also catches NaN
        return identity;
    }
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Vector3 Quaternion::EulerAngles() const {
    double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                         static_cast<double>(z) * z + static_cast<double>(w) * w);
    if (!(n > 0.0)) {
        return Vector3::zero;
    }
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of the rotation matrix R = Ry(yaw) Rx(pitch) Rz(roll) that the angles come from:
    // R12 = -sin(pitch); R02 / R22 give yaw; R10 / R11 give roll.
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    // Below this the yaw / roll entries are as small as the float noise in them and their split
    // turns unreliable; the looking-straight-up/down branch is then the more accurate one.
    if (cosPitch > 5e-4) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis. Put it all in yaw.
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    }
    constexpr double TO_DEG = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * TO_DEG), WrapDegrees(yaw * TO_DEG), WrapDegrees(roll * TO_DEG)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    if (q.w < 0.0f) {  // the same rotation the short way round
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    Vector3 v{q.x, q.y, q.z};
    float s = v.Magnitude();
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > 1e-8f ? v / s : Vector3::right;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
