/*
 * Keeps a camera on a boom clear of geometry by moving two transforms after the frame's updates.
 * OnLateFrame finds the socket and the camera, derives the sweep radius from the camera, and eases
 * the socket towards the length that DesiredLength measures. The radius and the socket velocity
 * are members: the first passes from OnLateFrame to DesiredLength, the second carries the easing
 * from one frame to the next.
 */
#include "game/camera/CameraAvoidObstacles.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/TypeRegistry.h"

namespace {

constexpr std::string_view SOCKET_NAME = "CollisionSocket";
// A sphere of zero radius is a ray that can slip through seams; keep it a real sphere.
constexpr float MIN_CAST_RADIUS = 0.001f;

// Looks one level deep and returns the first match, or null; a socket nested under another child
// is not found.
engine::Transform* FindDirectChild(const engine::Transform& parent, std::string_view name) {
    for (engine::Transform* child : parent.Children()) {
        if (child->GetSceneObject().Name() == name)
            return child;
    }
    return nullptr;
}

}  // namespace

// With a 60 degree field of view, near plane 0.3, multiplier 1 and aspect 16:9, halfHeight is
// 0.173, halfWidth 0.308 and the result about 0.353.
float CameraAvoidObstacles::CameraCollisionRadius(const engine::Camera& camera, float multiplier) {
    const float halfFov = camera.GetFieldOfView() * 0.5f * engine::Mathf::Deg2Rad;
    const float halfHeight = engine::Mathf::Tan(halfFov) * camera.nearClipPlane * multiplier;
    const float halfWidth = halfHeight * camera.Aspect();
    return engine::Mathf::Sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
}

void CameraAvoidObstacles::OnLateFrame() {
    engine::Transform& rig = GetTransform();
    m_CollisionSocket = FindDirectChild(rig, SOCKET_NAME);
    m_Camera = GetSceneObject().GetComponentInChildren<engine::Camera>();
    engine::Transform* socket = m_CollisionSocket.Get();
    engine::Camera* camera = m_Camera.Get();
    // Without both objects the frame changes nothing: the pose, radius and velocity keep their
    // last values.
    if (socket == nullptr || camera == nullptr)
        return;

    // Must come before DesiredLength, which reads this member.
    CollisionRadius = CameraCollisionRadius(*camera, CameraViewportExtentsMultipllier);
    // For an unrotated camera directly under the socket, this puts the near plane at the socket's
    // origin.
    camera->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, -camera->nearClipPlane));

    // The sweep measures world distance while this is a local offset, so the rig needs unit scale
    // for the two to agree.
    const engine::Vector3 target(0.0f, 0.0f, -DesiredLength());
    socket->SetLocalPosition(
        engine::Vector3::SmoothDamp(socket->LocalPosition(), target, m_socketVelocity, SpeedDamp,
                                    engine::Mathf::Infinity, engine::Time::DeltaTime()));
}

float CameraAvoidObstacles::DesiredLength() const {
    const engine::Transform& rig = GetTransform();
    engine::RaycastHit hit;
    const float radius = engine::Mathf::Max(MIN_CAST_RADIUS, CollisionRadius);
    // The sweep stops at m_TargetLength, so a hit can only shorten the boom: with length 3 and a
    // hit at 1.2, the socket heads for z = -1.2.
    if (engine::Physics::SphereCast(rig.Position(), radius, -rig.Forward(), hit, m_TargetLength,
                                    CollisionMask.value))
        return hit.distance;
    return m_TargetLength;
}

void CameraAvoidObstacles::Describe(engine::TypeBuilder<CameraAvoidObstacles>& type) {
    using C = CameraAvoidObstacles;
    type.Setting("m_TargetLength", &C::m_TargetLength).Unit("m").Min(0);
    type.Setting("SpeedDamp", &C::SpeedDamp).Unit("s").Min(0);
    type.Setting("CollisionRadius", &C::CollisionRadius).Unit("m").Min(0);
    type.Setting("CollisionMask", &C::CollisionMask);
    // Fixed, and looked up again every frame: shown, not set.
    type.State("CameraViewportExtentsMultipllier",
               [](const C&) { return C::CameraViewportExtentsMultipllier; });
    type.State("m_CollisionSocket",
               [](const C& b) { return engine::Ref<engine::Transform>(b.GetCollisionSocket()); });
    type.State("m_Camera", [](const C& b) { return engine::Ref<engine::Camera>(b.GetCamera()); });
    type.State("m_socketVelocity", &C::m_socketVelocity).Unit("m/s");
}
