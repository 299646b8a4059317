/*
 * Turns physics trigger events into callback lists and an optional removal of the object. Each
 * handler filters by layer first, runs its list and compares destroyTrigger last. storedTime links
 * the three: an entry sets it, an exit resets it to -1, both before the callbacks run, and Timeout
 * measures from it during stays.
 */
#include "game/character/EventTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tarnwick::Runtime {

// With an entry at 10 s and a stayTime of 3 this turns true at 13 s; the -1 left by an exit fails
// the first test.
bool EventTrigger::Timeout() const {
    return storedTime > -1.0f &&
           engine::Time::GameTime() - static_cast<double>(storedTime) >= stayTime;
}

bool EventTrigger::TargetLayerCondition(const engine::Collider& other) const {
    const int layer = other.GetSceneObject().Layer();
    // Keeps the shift below within the 32 bits of the mask; layer 3, for example, needs a mask of
    // exactly 8.
    if (layer < 0 || layer > 31)
        return false;
    return targetLayers.value == (1u << static_cast<unsigned>(layer));
}

void EventTrigger::RemoveSelf() {
    engine::Destroy(&GetSceneObject());
}

void EventTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!TargetLayerCondition(other))
        return;
    storedTime = static_cast<float>(engine::Time::GameTime());
    onTriggerEnter.Invoke();
    if (DestroyTriggerCompare(DestroyTrigger::AfterEnter))
        RemoveSelf();
}

void EventTrigger::OnTriggerStay(engine::Collider& other) {
    if (!TargetLayerCondition(other))
        return;
    onTriggerStay.Invoke();
    if (DestroyTriggerCompare(DestroyTrigger::AfterStaySpecificTime) && Timeout())
        RemoveSelf();
}

void EventTrigger::OnTriggerExit(engine::Collider& other) {
    if (!TargetLayerCondition(other))
        return;
    storedTime = -1.0f;
    onTriggerExit.Invoke();
    if (DestroyTriggerCompare(DestroyTrigger::AfterExit))
        RemoveSelf();
}

void EventTrigger::Describe(engine::TypeBuilder<EventTrigger>& type) {
    using E = EventTrigger;
    type.Setting("targetLayers", &E::targetLayers);
    type.Setting("destroyTrigger", &E::destroyTrigger);
    // Bound through the setter so that a negative value is stored as 0.
    type.Setting("stayTime", &E::GetStayTime, &E::SetStayTime).Unit("s").Default(0.0f);
    type.Setting("onTriggerEnter", &E::onTriggerEnter);
    type.Setting("onTriggerStay", &E::onTriggerStay);
    type.Setting("onTriggerExit", &E::onTriggerExit);
    type.State("storedTime", &E::storedTime).Unit("s");
    type.Method("Timeout", &E::Timeout);
    type.Method("SetStayTime", &E::SetStayTime);
}

}  // namespace Tarnwick::Runtime
