#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/CallbackList.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// A trigger volume for level designers: runs its callback lists when a collider of the one layer
// in `targetLayers` enters, stays in or leaves it, and removes its whole scene object after
// entry, after a stay of `stayTime` seconds, or after exit, as `destroyTrigger` says. The
// callbacks always run before the removal.
class EventTrigger : public engine::Component {
public:
    enum class DestroyTrigger : std::int32_t {
        None = 0,
        AfterEnter = 1,
        AfterStaySpecificTime = 2,
        AfterExit = 3,
    };

    // Game time (s) of the last entry; -1 after an exit. A new trigger starts at 0, so a stay
    // reported before any entry counts from the start of the game.
    float storedTime = 0.0f;

    // An entry is stored and stayTime has passed since it.
    bool Timeout() const;
    bool DestroyTriggerCompare(DestroyTrigger value) const { return destroyTrigger == value; }

    engine::LayerMask GetTargetLayers() const { return targetLayers; }
    void SetTargetLayers(engine::LayerMask value) { targetLayers = value; }
    DestroyTrigger GetDestroyTrigger() const { return destroyTrigger; }
    void SetDestroyTrigger(DestroyTrigger value) { destroyTrigger = value; }
    float GetStayTime() const { return stayTime; }
    // Seconds; a negative value is stored as 0.
    void SetStayTime(float value) { stayTime = value < 0.0f ? 0.0f : value; }
    const engine::CallbackList& GetOnTriggerEnter() const { return onTriggerEnter; }
    void SetOnTriggerEnter(engine::CallbackList value) { onTriggerEnter = std::move(value); }
    const engine::CallbackList& GetOnTriggerStay() const { return onTriggerStay; }
    void SetOnTriggerStay(engine::CallbackList value) { onTriggerStay = std::move(value); }
    const engine::CallbackList& GetOnTriggerExit() const { return onTriggerExit; }
    void SetOnTriggerExit(engine::CallbackList value) { onTriggerExit = std::move(value); }
    // For listeners added in code.
    engine::CallbackList& OnEnterList() { return onTriggerEnter; }
    engine::CallbackList& OnStayList() { return onTriggerStay; }
    engine::CallbackList& OnExitList() { return onTriggerExit; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<EventTrigger>& type);

private:
    // The mask must be exactly the single bit of the collider's object's layer: a mask of two
    // layers matches nothing, and so does the empty default.
    bool TargetLayerCondition(const engine::Collider& other) const;
    void RemoveSelf();

    engine::LayerMask targetLayers;
    DestroyTrigger destroyTrigger = DestroyTrigger::None;
    float stayTime = 0.0f;  // s
    engine::CallbackList onTriggerEnter;
    engine::CallbackList onTriggerStay;
    engine::CallbackList onTriggerExit;
};

}  // namespace Tarnwick::Runtime
