#pragma once
#include <memory>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class RigidBody;

namespace detail {
struct JointState;
class PhysicsWorld;
}  // namespace detail

// Base of the joints: ties the rigid body on this object to `connectedBody` (or to the world
// when there is none). Anchors are points in each object's local frame (metres, scaled like the
// object). The joint takes the bodies' relative pose when it is built as its rest pose. Every
// setter takes effect in the next physics step; adding and destroying joints at run time is fine.
class Joint : public Component {
public:
    ~Joint() override;

    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);
    // Anchor in this object's local frame.
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // Joint axis in this object's local frame (any length; zero means +X).
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    // Anchor in the connected body's local frame (world space without a connected body). While
    // automatic configuration is on, it is computed from the anchor and the current poses, and
    // reading it gives that value.
    Vector3 ConnectedAnchor() const;
    void SetConnectedAnchor(const Vector3& connectedAnchor);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    // Turning it on takes the current poses as the new connected anchor.
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    // Whether the two bodies collide with each other. Default false.
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

    detail::JointState* State() const { return state_.get(); }

protected:
    enum class Kind { Character, Hinge };
    explicit Joint(Kind kind);
    // The joint must be rebuilt (frames or type) before the next step.
    void MarkDirty();
    // Only limits/springs changed: cheaper than a rebuild.
    void MarkSettingsDirty();

private:
    friend class detail::PhysicsWorld;

    Kind kind_;
    Ref<RigidBody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    Vector3 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    std::unique_ptr<detail::JointState> state_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Joint>& type);
};

}  // namespace engine
