/*
 * Moves a tagged object from one trigger volume to its partner after a delay. OnTriggerEnter
 * remembers the object and schedules Teleportation; OnTriggerExit forgets it and cancels the jump.
 * The points cooperate through isTeleportation: the sending point sets it on the receiving one,
 * whose OnTriggerEnter then ignores arrivals until an exit clears it. Reset prepares the linked
 * pair beforehand.
 */
#include "game/economy/Teleport.h"

#include "engine/core/DebugLog.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/Instantiate.h"

void Teleport::Link(Teleport& a, Teleport& b) {
    a.m_TargetPoint.Reset(&b);
    b.m_TargetPoint.Reset(&a);
}

void Teleport::Reset() {
    // Link fills m_TargetPoint on both points, so a second Reset makes no further copy.
    if (!m_TargetPoint) {
        engine::Transform& self = GetTransform();
        // Copied beside it and then put under it: copying into its own hierarchy would copy
        // the copy.
        engine::SceneObject* copy =
            engine::Instantiate(GetSceneObject(), self.Position(), self.Rotation());
        if (copy)
            copy->GetTransform().SetParent(&self, true);
        Teleport* other = copy ? copy->GetComponent<Teleport>() : nullptr;
        if (other) {
            Link(*this, *other);
            // The copy has to refer to its own box, whatever its copied field held.
            other->m_Collider.Reset(copy->GetComponent<engine::BoxCollider>());
            if (engine::BoxCollider* box = other->m_Collider.Get())
                box->SetIsTrigger(true);
            engine::DebugLog::Info("Вторая точка создана!");
        }
    }
    // A collider that is already assigned is kept, and its trigger setting is left alone.
    if (!m_Collider) {
        m_Collider.Reset(GetSceneObject().GetComponent<engine::BoxCollider>());
        if (engine::BoxCollider* box = m_Collider.Get())
            box->SetIsTrigger(true);
    }
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag(m_tag) || isTeleportation)
        return;
    // A later tagged arrival replaces the remembered object and restarts the delay.
    m_Player.Reset(&other.GetSceneObject());
    // One jump per stay: a jump still pending from an earlier visit would come early.
    StopRoutine(pending);
    pending = CallLater(m_Dalay, [this] {
        // Cleared before the jump, so that no later StopRoutine is given the handle of a routine
        // that has already run.
        pending = {};
        Teleportation();
    });
}

void Teleport::Teleportation() {
    engine::SceneObject* player = m_Player.Get();
    Teleport* target = m_TargetPoint.Get();
    if (!player || !target)
        return;  // left within the delay, or a point without a partner
    player->GetTransform().SetPosition(target->GetTransform().Position());
    target->isTeleportation = true;
}

void Teleport::OnTriggerExit(engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag(m_tag))
        return;
    m_Player.Reset();
    isTeleportation = false;
    StopRoutine(pending);
    pending = {};
}

void Teleport::Describe(engine::TypeBuilder<Teleport>& type) {
    type.Setting("m_tag", &Teleport::m_tag);
    type.Setting("m_Dalay", &Teleport::m_Dalay).Unit("s").Range(0, 600);
    type.Setting("m_TargetPoint", &Teleport::m_TargetPoint);
    type.Setting("DrawLine", &Teleport::DrawLine);
    type.Setting("m_Collider", &Teleport::m_Collider);
    type.State("m_Player", &Teleport::m_Player);
    type.State("isTeleportation", &Teleport::isTeleportation);
    type.Method("Reset", &Teleport::Reset);
}
