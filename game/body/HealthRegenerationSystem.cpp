/*
 * Runs delayed, stepwise healing as a coroutine on a host component. Each start stops the previous
 * routine, so a new hit begins the delay again and two routines never heal together. The stored
 * handle is shared by both sides: the start sets it, and the routine clears it on reaching the
 * maximum.
 */
#include "game/body/HealthRegenerationSystem.h"

#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/IHealth.h"

namespace Tarnwick::Runtime {

void HealthRegenerationSystem::Initialize(IHealth* value) {
    health = value;
    regenerationRoutine = {};
    host = nullptr;
}

void HealthRegenerationSystem::StartRegeneraionProcessing(engine::Component& hostComponent) {
    if (health == nullptr || !health->IsAlive())
        return;
    if (regenerationRoutine.Valid() && host != nullptr)
        host->StopRoutine(regenerationRoutine);
    host = &hostComponent;
    // Marked running before it starts: a routine that finishes up to its first wait (a zero
    // delay with a full health) clears the mark itself.
    regenerationRoutine = engine::RoutineHandle{~0ull};
    const engine::RoutineHandle started =
        hostComponent.StartRoutine(RegenerationRoutine(regenerationProperties));
    // If the routine already finished inside StartRoutine, storing its handle would make
    // IsRegenerating stay true.
    if (regenerationRoutine.Valid())
        regenerationRoutine = started;
}

engine::Routine HealthRegenerationSystem::RegenerationRoutine(HealthRegenirationProperties) {
    const float rate = regenerationProperties.GetRate();
    co_await engine::WaitForSeconds(regenerationProperties.GetDelay());
    for (;;) {
        // Checked after every wait, so a character who died meanwhile is not healed back to life.
        if (!health->IsAlive())
            co_return;
        const long long next =
            static_cast<long long>(health->GetHealth()) + regenerationProperties.GetValue();
        // From 80 with steps of 15 and a maximum of 100: 95 is stored, then 110 fails the test and
        // the maximum is set. The wide sum cannot overflow.
        if (next < health->GetMaxHealth()) {
            health->SetHealth(static_cast<int>(next));
            co_await engine::WaitForSeconds(rate);
            continue;
        }
        health->SetHealth(health->GetMaxHealth());
        regenerationRoutine = {};
        co_return;
    }
}

void HealthRegenerationSystem::Describe(engine::TypeBuilder<HealthRegenerationSystem>& type) {
    type.Setting("regenerationProperties", &HealthRegenerationSystem::GetRegenerationProperties,
                 &HealthRegenerationSystem::SetRegenerationProperties);
}

}  // namespace Tarnwick::Runtime
