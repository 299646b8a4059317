#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a scene object in its parent's frame, and the hierarchy.
// Every scene object has exactly one, created with it. Setters refuse non-finite values (NaN,
// infinity) and positions and scales past MAX_EXTENT: the old value stays, and the first refusal
// on an object is logged as an error.
class Transform final : public Component {
public:
    // Largest magnitude (m) of a position on any axis, and of a scale factor, that the setters
    // accept: what lies past it is refused like a non-finite value.
    static constexpr float MAX_EXTENT = 1.0e6f;

    // World space (metres, unit quaternions).
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Euler angles in degrees, each read back in [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // Product of the local scales up the hierarchy (exact without rotated non-uniform scales).
    Vector3 LossyScale() const;

    // Parent space.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);

    // World-space axes of this transform.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    // Turns the transform so that its forward axis points along `direction`.
    void SetForward(const Vector3& direction);

    // Local point/direction/vector to world space and back. Directions ignore scale.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    // Points the forward axis at `target` with up as close to `worldUp` as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
    // Rotates by Euler degrees about the world or the local axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& offset, Space space = Space::Self);

    // Hierarchy.
    Transform* GetParent() const { return parent_; }
    // With `worldPositionStays` the world pose is kept and the local one recomputed. Refuses
    // (returns false) to make an object its own ancestor.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& GetRoot();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // Finds a descendant by name or by a relative path "Hips/Spine/Chest"; null when absent.
    Transform* Find(std::string_view path) const;
    // Depth-first search of all descendants by name.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;

    // Increases on every change of the local pose or the parent; lets systems notice moves.
    std::uint64_t Version() const { return version_; }

    // The local pose with its version, put back bit for bit by RestoreLocalPose: the renderer
    // draws some objects at an interpolated pose and then restores them, so that game code and
    // the systems that watch versions (physics) never see the drawn pose. Not for game code:
    // restoring an older state hides a real move.
    struct LocalPoseState {
        Vector3 position;
        Quaternion rotation;
        std::uint64_t version = 0;
    };
    LocalPoseState SaveLocalPose() const { return {localPosition_, localRotation_, version_}; }
    void RestoreLocalPose(const LocalPoseState& state);

private:
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    bool reportedRefusal_ = false;  // a refused value has been reported (once per object)
    // World rotation and position as Rotation() and Position() compute them, kept until a local
    // pose or the parent changes here or above (InvalidateWorld): the same numbers, without the
    // walk to the root on every call. A valid cache here implies valid caches on every ancestor
    // (a rotation is worked out from the parent's), so an invalidation stops at a transform
    // already invalid: all below it are invalid too.
    mutable Quaternion worldRotation_;
    mutable Vector3 worldPosition_;
    mutable bool worldValid_ = false;          // worldRotation_ holds
    mutable bool worldPositionValid_ = false;  // worldPosition_ holds (only with worldValid_)

    friend class SceneObject;
    friend class World;
    void Touch() {
        ++version_;
        InvalidateWorld();
    }
    // Drops the world caches of this transform and its descendants.
    void InvalidateWorld() {
        if (worldValid_)
            InvalidateWorldTree();
    }
    void InvalidateWorldTree();
    // Takes this transform off its parent (a root keeps its own activeSelf as its activity).
    void DetachFromParent();
    // DetachFromParent without the activity update, for SetParent, which updates once after.
    void Unlink();
    // True when a value is not finite: it is refused, and the first refusal is logged.
    bool Refused(bool finite, const char* what);
    // True when a position or scale is not finite or has an axis beyond MAX_EXTENT (refused, and
    // the first refusal of either kind is logged).
    bool Refused(const Vector3& value, const char* what);
};

}  // namespace engine
