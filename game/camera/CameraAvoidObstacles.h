#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// A stand-alone camera boom: sits on a rig whose direct child "CollisionSocket" carries the
// camera. After every frame's updates it sweeps a sphere as large as the camera's near-clip
// rectangle backwards from the rig and slides the socket, critically damped, to the free length,
// so the camera never ends up inside geometry.
class CameraAvoidObstacles : public engine::Component {
public:
    void OnLateFrame() override;

    // Half-diagonal of a camera's near-clip rectangle (metres), scaled by `multiplier`: the
    // smallest sphere that holds the near plane.
    static float CameraCollisionRadius(const engine::Camera& camera, float multiplier);

    // Settings.
    float m_TargetLength = 3.0f;  // boom length when nothing is in the way, metres
    // Smooth time of the socket's movement, seconds (0 snaps at once).
    float SpeedDamp = 0.0f;
    // Radius of the swept sphere, metres; recomputed from the camera every frame.
    float CollisionRadius = 0.25f;
    // Layers that block the boom; empty blocks nothing.
    engine::LayerMask CollisionMask;

    // Scale on the near-clip rectangle when deriving the radius.
    static constexpr float CameraViewportExtentsMultipllier = 1.0f;

    // Working state, read by tests and the inspector.
    engine::Transform* GetCollisionSocket() const { return m_CollisionSocket.Get(); }
    engine::Camera* GetCamera() const { return m_Camera.Get(); }
    const engine::Vector3& GetSocketVelocity() const { return m_socketVelocity; }

    static void Describe(engine::TypeBuilder<CameraAvoidObstacles>& type);

private:
    // Scenes, probes and the inspector reach the working state by name.
    engine::Ref<engine::Transform> m_CollisionSocket;
    engine::Ref<engine::Camera> m_Camera;
    engine::Vector3 m_socketVelocity;

    // Free boom length behind the rig this frame, metres.
    float DesiredLength() const;
};
