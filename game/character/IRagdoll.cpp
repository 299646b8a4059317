/*
 * Registers ragdoll operations by name, leaving out Raycast and GetHipsTransform.
 */
#include "game/character/IRagdoll.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IRagdoll::Describe(engine::TypeBuilder<IRagdoll>& type) {
    type.Method("AddExtraMove", &IRagdoll::AddExtraMove);
    // IsRagdolled is overloaded, so lambdas choose the getter here and the setter below.
    type.Method("IsRagdolled", [](IRagdoll& r) { return r.IsRagdolled(); });
    type.Method("SetRagdolled", [](IRagdoll& r, bool value) { r.IsRagdolled(value); });
    type.Method("GetVelocity", &IRagdoll::GetVelocity);
}

}  // namespace Tarnwick::Runtime
