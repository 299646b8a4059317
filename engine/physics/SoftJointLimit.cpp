/*
 * Binds three names straight to the struct's public fields, with no checking setter and no
 * declared range in between.
 */
#include "engine/physics/SoftJointLimit.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void SoftJointLimit::Describe(TypeBuilder<SoftJointLimit>& type) {
    type.Setting("limit", &SoftJointLimit::limit);
    type.Setting("bounciness", &SoftJointLimit::bounciness);
    type.Setting("contactDistance", &SoftJointLimit::contactDistance);
}

}  // namespace engine
