/*
 * Registers the spring's three fields by member pointer, so access by name goes straight to the
 * fields.
 */
#include "engine/physics/JointSpring.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void JointSpring::Describe(TypeBuilder<JointSpring>& type) {
    type.Setting("spring", &JointSpring::spring);
    type.Setting("damper", &JointSpring::damper);
    type.Setting("targetPosition", &JointSpring::targetPosition);
}

}  // namespace engine
