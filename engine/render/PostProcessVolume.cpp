/*
 * Binds the scene-file names of the volume's three settings to its members, so renaming a string
 * changes the format.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& type) {
    type.Setting("profile", &PostProcessVolume::profile);
    type.Setting("priority", &PostProcessVolume::priority);
    type.Setting("weight", &PostProcessVolume::weight);
}

}  // namespace engine
