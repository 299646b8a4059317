/*
 * Registers all six health operations by name, bound to the virtual methods, so that a call by
 * name runs the implementing class's own override.
 */
#include "game/character/IHealth.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IHealth::Describe(engine::TypeBuilder<IHealth>& type) {
    type.Method("GetHealth", &IHealth::GetHealth);
    type.Method("SetHealth", &IHealth::SetHealth);
    type.Method("GetMaxHealth", &IHealth::GetMaxHealth);
    type.Method("SetMaxHealth", &IHealth::SetMaxHealth);
    type.Method("IsAlive", &IHealth::IsAlive);
    type.Method("TakeDamage", &IHealth::TakeDamage);
}

}  // namespace Tarnwick::Runtime
