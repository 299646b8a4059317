/*
 * A set of stateless helpers for angles, object trees, camera and box geometry, physics probes and
 * text. Most stand alone, but GetBoundPoint builds on GetBoxPoint, and AddSpaces on the UTF-8
 * decoder and capital test below. The geometry helpers return world-space values worked out from
 * the transform at the time of the call, so a result goes stale once the object moves.
 */
#include "game/utility/Extensions.h"

#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace Tarnwick::Utility {

namespace {

// Takes off or adds one turn at most: 270 becomes -90, while 180 and -180 stay. The result lies in
// -180..180 for input between -540 and 540; 600 gives 240.
float NormalizeComponent(float angle) {
    if (angle > 180.0f)
        return angle - 360.0f;
    if (angle < -180.0f)
        return angle + 360.0f;
    return angle;
}

// Code point of the UTF-8 sequence starting at text[i]; `length` gets its byte count. A broken
// sequence reads as its first byte alone.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
    // `i` must lie inside the text. The first byte's high bits tell the length, and the bytes
    // after it are checked against the end of the text before they are read. For example, D0 81
    // gives (0x10 << 6) | 0x01 = 0x401, the letter Ё.
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto continuation = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0u) == 0x80u;
    };
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(text[i + k] & 0x3F); };
    if (b0 >= 0xC0u && b0 < 0xE0u && continuation(1)) {
        length = 2;
        return (static_cast<char32_t>(b0 & 0x1Fu) << 6) | byte(1);
    }
    if (b0 >= 0xE0u && b0 < 0xF0u && continuation(1) && continuation(2)) {
        length = 3;
        return (static_cast<char32_t>(b0 & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
    }
    if (b0 >= 0xF0u && b0 < 0xF8u && continuation(1) && continuation(2) && continuation(3)) {
        length = 4;
        return (static_cast<char32_t>(b0 & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) |
               byte(3);
    }
    // A length of 1 even for a broken sequence keeps the caller's loop moving forward.
    length = 1;
    return b0;
}

// Covers basic Latin, Latin-1 and Cyrillic; capitals of other scripts count as not upper case.
// 0xD7 is the multiplication sign, which sits among the Latin-1 letters.
bool IsUpper(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return true;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)  // Latin-1 capitals
        return true;
    return c >= 0x400 && c <= 0x42F;  // Cyrillic capitals, Ё included
}

}  // namespace

// Throws on every call, whatever the arguments, so no vector is ever returned.
std::vector<char> Extensions::Append(std::string_view, std::string_view) {
    throw ArgumentError("The argument must be an enumerable");
}

engine::Vector3 Extensions::NormalizeAngle(engine::Vector3 eulerAngle) {
    return {NormalizeComponent(eulerAngle.x), NormalizeComponent(eulerAngle.y),
            NormalizeComponent(eulerAngle.z)};
}

// Points from the first vector to the second: 1 and 3 on an axis give 2.
engine::Vector3 Extensions::Difference(engine::Vector3 vector, engine::Vector3 otherVector) {
    return otherVector - vector;
}

// Reaches the direct children and leaves the object's own active flag alone.
void Extensions::SetActiveChildren(engine::SceneObject& gameObject, bool value) {
    for (engine::Transform* child : gameObject.GetTransform().Children())
        child->GetSceneObject().SetActive(value);
}

// Unlike SetActiveChildren, this includes the object itself and goes down to the deepest
// descendants.
void Extensions::SetLayerRecursively(engine::SceneObject& gameObject, int layer) {
    gameObject.SetLayer(layer);
    for (engine::Transform* child : gameObject.GetTransform().Children())
        SetLayerRecursively(child->GetSceneObject(), layer);
}

float Extensions::ClampAngle(float angle, float min, float max) {
    // Whole turns come off until the angle lies within [-360, 360]; 725 -> 5, 720 -> 360,
    // -400 -> -40. The remainder is taken in one exact step instead of a loop of subtractions,
    // which would never end for angles so large that 360 is below their float resolution
    // (1e30 - 360 == 1e30) or infinite. Infinities go straight to the clamp.
    if (std::isfinite(angle) && (angle < -360.0f || angle > 360.0f)) {
        float rest = std::fmod(angle, 360.0f);
        // A whole number of turns leaves 0, which is replaced by a full turn with the angle's
        // sign, so -720 gives -360.
        if (rest == 0.0f)
            rest = std::copysign(360.0f, angle);
        angle = rest;
    }
    // The limits apply to the angle as it stands, not to its equivalent a turn away: 350 with
    // limits -40 and 40 gives 40, not -10.
    return engine::Mathf::Clamp(angle, min, max);
}

// Finds the corners as if the camera stood at `pos` with its present rotation. Half the vertical
// field of view gives the half height, and the aspect ratio widens it to the half width. At 60
// degrees, near plane 0.5, aspect 2 and no margin, these are about 0.289 and 0.577.
ClipPlanePoints Extensions::NearClipPlanePoints(const engine::Camera& camera, engine::Vector3 pos,
                                                float clipPlaneMargin) {
    const float a = std::tan(camera.GetFieldOfView() * 0.5f * 0.017453292f);
    const float z = camera.nearClipPlane;
    // A margin of 0.1 makes the rectangle 10 % larger each way; its distance from `pos` stays the
    // same.
    const float h = z * a * (1.0f + clipPlaneMargin);
    const float w = z * a * camera.Aspect() * (1.0f + clipPlaneMargin);
    const engine::Transform& t = camera.GetTransform();
    const engine::Vector3 r = t.Right() * w;
    const engine::Vector3 u = t.Up() * h;
    const engine::Vector3 f = t.Forward() * z;
    ClipPlanePoints points;
    points.UpperLeft = pos - r + u + f;
    points.UpperRight = pos + r + u + f;
    points.LowerLeft = pos - r - u + f;
    points.LowerRight = pos + r - u + f;
    return points;
}

// The centre goes through the full transform, while the ends lie half the scaled height away along
// the object's up axis, so they tilt with it. Size 1.8 at scale 2 puts them 1.8 from the centre.
BoxPoint Extensions::GetBoxPoint(const engine::BoxCollider& boxCollider) {
    const engine::Transform& t = boxCollider.GetTransform();
    BoxPoint point;
    point.center = t.TransformPoint(boxCollider.Center());
    const float s = t.LossyScale().y * boxCollider.Size().y;
    const engine::Vector3 up = t.Up();
    point.top = point.center + up * (s / 2.0f);
    point.bottom = point.center - up * (s / 2.0f);
    return point;
}

// A flag in the result means that the probe struck something on a layer in `mask`; None means that
// all three rays ran free.
HitBarPoints Extensions::GetBoundPoint(const engine::BoxCollider& boxCollider,
                                       const engine::Transform& torso, engine::LayerMask mask) {
    const BoxPoint bp = GetBoxPoint(boxCollider);
    const engine::Vector3 t = torso.Position();
    struct Probe {
        engine::Vector3 origin;
        engine::Vector3 target;
        HitBarPoints flag;
    };
    // The top probe starts at the box's top and points away from the torso; the other two run
    // from the torso to their point.
    const Probe probes[] = {
        {bp.top, bp.top + (bp.top - t), HitBarPoints::Top},
        {t, bp.center, HitBarPoints::Center},
        {t, bp.bottom, HitBarPoints::Bottom},
    };
    HitBarPoints result = HitBarPoints::None;
    for (const Probe& probe : probes) {
        const engine::Vector3 d = probe.target - probe.origin;
        engine::RaycastHit hit;
        // The ray's length is limited to the distance between origin and target, so things beyond
        // the target do not count.
        if (!engine::Physics::Raycast(probe.origin, d, hit, d.Magnitude(), mask.value))
            continue;
        // The name is logged if the hit has an object; the flag is set either way.
        if (const engine::SceneObject* object = hit.GetSceneObject())
            engine::DebugLog::Info(object->Name());
        result |= probe.flag;
    }
    return result;
}

// The collider's size scaled axis by axis, measured along the box's own axes rather than the
// world's.
engine::Vector3 Extensions::BoxSize(const engine::BoxCollider& boxCollider) {
    const engine::Vector3 scale = boxCollider.GetTransform().LossyScale();
    const engine::Vector3 size = boxCollider.Size();
    return {scale.x * size.x, scale.y * size.y, scale.z * size.z};
}

void Extensions::SetKinematic(engine::Transform& transform, bool value) {
    std::vector<engine::RigidBody*> bodies;
    std::vector<engine::Collider*> colliders;
    transform.GetSceneObject().GetComponentsInChildren(bodies, true);
    transform.GetSceneObject().GetComponentsInChildren(colliders, true);
    // Starts at 1, so the first body and the first collider found keep their state. The two lists
    // can differ in length, hence the bounds check on the colliders.
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        bodies[i]->SetIsKinematic(value);
        if (i < colliders.size())
            colliders[i]->SetEnabled(!value);
    }
}

// Puts a space before a capital unless it comes first or follows a space: "HelloWorld" becomes
// "Hello World", and "HUDText" becomes "H U D Text".
std::string Extensions::AddSpaces(std::string_view text) {
    std::string result;
    if (text.empty())
        return result;
    result.reserve(text.size() + text.size() / 2);
    bool first = true;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = DecodeAt(text, i, length);
        if (!first && IsUpper(c) && previous != U' ')
            result += ' ';
        // Copies the whole byte sequence, so letters of several bytes stay intact.
        result.append(text.substr(i, length));
        previous = c;
        first = false;
        i += length;
    }
    return result;
}

engine::Vector3 Extensions::CenterOfVectors(const std::vector<engine::Vector3>& vectors) {
    // Without this an empty list would be divided by zero.
    if (vectors.empty())
        return engine::Vector3::zero;
    engine::Vector3 sum = engine::Vector3::zero;
    for (const engine::Vector3& v : vectors)
        sum += v;
    return sum / static_cast<float>(vectors.size());
}

}  // namespace Tarnwick::Utility
