#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tarnwick::Runtime {

// One transform of the character's hierarchy, for the blend from the ragdoll pose back into the
// animation: the local pose the blend last wrote, and the ragdoll pose at the get-up.
class TransformComponent {
public:
    TransformComponent() = default;
    explicit TransformComponent(engine::Transform* transform) : transform(transform) {}

    engine::Transform* GetTransform() const { return transform.Get(); }
    const engine::Vector3& GetPosition() const { return position; }
    void SetPosition(const engine::Vector3& v) { position = v; }
    const engine::Quaternion& GetRotation() const { return rotation; }
    void SetRotation(const engine::Quaternion& v) { rotation = v; }
    const engine::Vector3& GetStoredPosition() const { return storedPosition; }
    void SetStoredPosition(const engine::Vector3& v) { storedPosition = v; }
    const engine::Quaternion& GetStoredRotation() const { return storedRotation; }
    void SetStoredRotation(const engine::Quaternion& v) { storedRotation = v; }

private:
    engine::Ref<engine::Transform> transform;
    engine::Vector3 position;        // local, last written by the blend
    engine::Quaternion rotation;     // local, last written by the blend
    engine::Vector3 storedPosition;  // local, ragdoll pose at the get-up
    engine::Quaternion storedRotation;
};

}  // namespace Tarnwick::Runtime
