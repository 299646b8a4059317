/*
 * Turns colliders and wheels into coloured line segments for DebugDraw. DrawPhysicsDebugLines
 * gathers both kinds of component, takes a colour for each collider from its trigger flag and
 * body, and passes the shape to a helper; Circle rests on Arc, and Sphere and Capsule on these
 * two. The helpers work out world-space points from the Transform themselves, so scale has to be
 * applied to radii and heights by hand.
 */
#include "engine/app/PhysicsDebugLines.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/DebugDraw.h"

namespace engine {

namespace {

constexpr int SEGMENTS = 24;  // per full circle

const Color STATIC_COLOR{0.35f, 1.0f, 0.35f, 1.0f};
const Color DYNAMIC_COLOR{1.0f, 0.9f, 0.2f, 1.0f};
const Color KINEMATIC_COLOR{0.3f, 0.85f, 1.0f, 1.0f};
const Color TRIGGER_COLOR{1.0f, 0.3f, 0.9f, 1.0f};
const Color WHEEL_COLOR{1.0f, 0.55f, 0.1f, 1.0f};

// An arc of `radius` round `centre` in the plane of the unit axes a and b, from angle `from` to
// `to` (radians, 0 along a).
void Arc(const Vector3& centre, const Vector3& a, const Vector3& b, float radius, float from,
         float to, const Color& color) {
    // The number of segments follows the angle: a half circle gets 24 / 2 = 12, a full one 24. The
    // floor of 2 keeps a very short arc bent.
    const int n = Mathf::Max(
        2, static_cast<int>(std::ceil(SEGMENTS * std::fabs(to - from) / (2.0f * Mathf::PI))));
    Vector3 last = centre + (a * std::cos(from) + b * std::sin(from)) * radius;
    for (int i = 1; i <= n; ++i) {
        // Each angle comes from i and not from adding up a step, so rounding errors do not pile up
        // towards the end.
        const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        const Vector3 next = centre + (a * std::cos(t) + b * std::sin(t)) * radius;
        DebugDraw::DrawLine(last, next, color);
        last = next;
    }
}

void Circle(const Vector3& centre, const Vector3& a, const Vector3& b, float radius,
            const Color& color) {
    Arc(centre, a, b, radius, 0.0f, 2.0f * Mathf::PI, color);
}

// Each of the 12 edges is drawn once, from the corner whose bit is clear to the one whose bit is
// set.
void Box(const Transform& t, const Vector3& centre, const Vector3& size, const Color& color) {
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 (binary 101) is +x, -y, +z.
    // Transforming each corner lets rotation and uneven scale shape the box.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(centre.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                            centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                            centre.z + size.z * ((i & 4) ? 0.5f : -0.5f));
        corners[i] = t.TransformPoint(local);
    }
    // Corners that differ in exactly one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                DebugDraw::DrawLine(corners[i], corners[i | bit], color);
}

void Sphere(const Transform& t, const Vector3& centre, float radius, const Color& color) {
    const Vector3 s = t.LossyScale();
    // A sphere stays round under uneven scale, with the largest absolute factor: radius 0.5 at
    // scale (1, -3, 2) is drawn as 1.5.
    const float r = radius * Mathf::Max(std::fabs(s.x), Mathf::Max(std::fabs(s.y), std::fabs(s.z)));
    const Vector3 c = t.TransformPoint(centre);
    const Vector3 x = t.Right(), y = t.Up(), z = t.Forward();
    Circle(c, x, y, r, color);
    Circle(c, y, z, r, color);
    Circle(c, z, x, r, color);
}

void Capsule(const Transform& t, const CapsuleCollider& capsule, const Color& color) {
    const Vector3 s = t.LossyScale();
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const Vector3 axes[3] = {t.Right(), t.Up(), t.Forward()};
    // Clamped because it indexes the arrays above; 0, 1 and 2 are right, up and forward. For d = 1
    // the cross axes are e1 = 2 and e2 = 0.
    const int d = Mathf::Clamp(capsule.Direction(), 0, 2);
    const int e1 = (d + 1) % 3, e2 = (d + 2) % 3;
    const float r = capsule.Radius() * Mathf::Max(scale[e1], scale[e2]);
    // The height counts the caps, so `half` reaches only to the centre of a cap: height 2 and
    // radius 0.5 at scale 1 give 0.5. A height below twice the radius gives 0, which leaves a
    // sphere.
    const float half = Mathf::Max(0.0f, capsule.Height() * scale[d] * 0.5f - r);
    const Vector3 c = t.TransformPoint(capsule.Center());
    const Vector3 up = axes[d], a = axes[e1], b = axes[e2];
    const Vector3 top = c + up * half, bottom = c - up * half;
    Circle(top, a, b, r, color);
    Circle(bottom, a, b, r, color);
    DebugDraw::DrawLine(top + a * r, bottom + a * r, color);
    DebugDraw::DrawLine(top - a * r, bottom - a * r, color);
    DebugDraw::DrawLine(top + b * r, bottom + b * r, color);
    DebugDraw::DrawLine(top - b * r, bottom - b * r, color);
    // The end caps: half circles over each end in the two planes through the axis.
    Arc(top, a, up, r, 0.0f, Mathf::PI, color);
    Arc(top, b, up, r, 0.0f, Mathf::PI, color);
    // The negated axis makes these half circles bulge away from the capsule's middle.
    Arc(bottom, a, -up, r, 0.0f, Mathf::PI, color);
    Arc(bottom, b, -up, r, 0.0f, Mathf::PI, color);
}

// The trigger flag comes before the body: a trigger on a kinematic body is magenta, not cyan.
Color ColliderColor(const Collider& collider) {
    if (collider.IsTrigger())
        return TRIGGER_COLOR;
    const RigidBody* body = collider.AttachedRigidbody();
    if (!body)
        return STATIC_COLOR;
    return body->IsKinematic() ? KINEMATIC_COLOR : DYNAMIC_COLOR;
}

}  // namespace

void DrawPhysicsDebugLines(World& world) {
    if (!DebugDraw::Enabled())
        return;
    // Reused frame after frame: no allocation once it has grown to the scene's size.
    static std::vector<Collider*> colliders;
    static std::vector<WheelCollider*> wheels;
    // The pointers left from the last call may belong to destroyed objects, so they are dropped
    // before anything reads them. Being static, the lists are shared by all calls, which must not
    // overlap.
    colliders.clear();
    wheels.clear();
    world.FindObjectsOfType<Collider>(colliders);
    world.FindObjectsOfType<WheelCollider>(wheels);
    for (const Collider* collider : colliders) {
        const Transform& t = collider->GetTransform();
        const Color color = ColliderColor(*collider);
        // Shape() vouches for the static_casts below: it must match the collider's real class.
        switch (collider->Shape()) {
            case ColliderShape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*collider);
                Box(t, box.Center(), box.Size(), color);
                break;
            }
            case ColliderShape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*collider);
                Sphere(t, sphere.Center(), sphere.Radius(), color);
                break;
            }
            case ColliderShape::Capsule:
                Capsule(t, static_cast<const CapsuleCollider&>(*collider), color);
                break;
            // The bounds are already in world space, so the Transform is not applied to them.
            case ColliderShape::Mesh:
            case ColliderShape::Terrain:
                DebugDraw::DrawBox(collider->WorldBounds(), color);
                break;
        }
    }
    for (const WheelCollider* wheel : wheels) {
        // The wheel turns about the object's right axis; the line shows the suspension travel.
        const Transform& t = wheel->GetTransform();
        const Vector3 c = t.TransformPoint(wheel->Center());
        Circle(c, t.Forward(), t.Up(), wheel->Radius(), WHEEL_COLOR);
        // The line runs along the object's own up axis, so it tilts with the vehicle.
        DebugDraw::DrawLine(c, c - t.Up() * wheel->SuspensionDistance(), WHEEL_COLOR);
    }
}

}  // namespace engine
