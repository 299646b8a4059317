#include <gtest/gtest.h>

#include "engine/app/EngineSetup.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"

// Every module registers into one registry without clashes, in the documented order, and the
// names scene files use are there.
TEST(TypeRegistrationTest, EngineAndGameTypesRegisterTogether) {
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    for (const char* name :
         {"SceneObject", "Transform", "AudioSource", "RigidBody", "CapsuleCollider", "Animator",
          "TPController", "TPCamera", "ShakeCamera", "CameraAvoidObstacles"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}
