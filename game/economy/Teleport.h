#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenefile/TypeRegistry.h"

// One of two linked teleport points, each a trigger volume. A collider tagged `m_tag` that stays
// in this point for `m_Dalay` seconds is moved to the target point (position only; rotation and
// velocity stay). Arriving there marks the target, so that it does not send the player straight
// back; the mark clears when the player leaves it.
class Teleport : public engine::Component {
public:
    std::string m_tag = "Player";
    float m_Dalay = 1.0f;  // s inside before the jump
    engine::Ref<Teleport> m_TargetPoint;
    bool DrawLine = false;  // scene tools draw a line between the points
    engine::Ref<engine::BoxCollider> m_Collider;

    // The scene tools' step when the component is added (or reset) on an object: without a
    // target point, a copy of the object is made as its child at the same place and the two
    // are linked; the volume's box collider becomes a trigger.
    void Reset();
    // Links two points to each other.
    static void Link(Teleport& a, Teleport& b);

    bool IsTeleportation() const { return isTeleportation; }
    engine::SceneObject* WaitingPlayer() const { return m_Player.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<Teleport>& type);

private:
    engine::Ref<engine::SceneObject> m_Player;  // the object waiting to be sent
    bool isTeleportation = false;               // a player has just arrived here
    engine::RoutineHandle pending;              // the scheduled jump

    void Teleportation();
};
