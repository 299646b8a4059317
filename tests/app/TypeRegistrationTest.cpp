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

// Every described type: each base resolves to a registered type, every field of a type with a
// default instance reads its default from it (no crash on an unattached component), and the
// run-time state the character and camera keep is read-only.
TEST(TypeRegistrationTest, EveryDescriptionIsCompleteAndStateIsReadOnly) {
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    for (const auto& type : registry.Types()) {
        ASSERT_EQ(type->bases.size(), type->baseTypes.size()) << type->name;
        for (std::size_t i = 0; i < type->bases.size(); ++i)
            EXPECT_NE(type->baseTypes[i], nullptr) << type->name << " base " << type->bases[i];
        for (const engine::FieldInfo& field : type->fields) {
            if (field.defaultValue) {
                (void)field.defaultValue();
            }
            if (field.hasRange) {
                EXPECT_LE(field.minValue, field.maxValue) << type->name << "." << field.name;
            }
        }
    }
    struct Case {
        const char* type;
        const char* field;
        bool writable;
    };
    const Case cases[] = {
        {"TPController", "jumpHeight", true},
        {"TPController", "isGrounded", false},
        {"TPController", "groundDistance", false},
        {"TPCamera", "defaultDistance", true},
        {"TPCamera", "forward", false},
        {"TPCamera", "xMinLimit", false},
        {"TPCamera", "_camera", false},
        {"RigidBody", "velocity", true},
        {"Animator", "currentState", false},
        {"HingeJoint", "angle", false},
        {"WheelCollider", "rpm", false},
        {"CameraAvoidObstacles", "m_Camera", false},
    };
    for (const Case& c : cases) {
        const engine::TypeInfo* type = registry.Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        const engine::FieldInfo* field = registry.FindField(*type, c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(field->writable, c.writable) << c.type << "." << c.field;
    }
    // Defaults come from the class: RigidBody states them once, in its header.
    const engine::TypeInfo* body = registry.Find("RigidBody");
    EXPECT_EQ(registry.FindField(*body, "mass")->defaultValue(), engine::FieldValue(1.0f));
    EXPECT_EQ(registry.FindField(*body, "angularDrag")->defaultValue(), engine::FieldValue(0.05f));
    // Enum members come from their declaration.
    const engine::TypeInfo* mode = registry.Find("ForceMode");
    int value = 0;
    ASSERT_TRUE(mode->EnumValueOf("Acceleration", value));
    EXPECT_EQ(value, 5);
    ASSERT_TRUE(
        registry.Find("TPController.SprintDirection")->EnumValueOf("ForwardWithSide", value));
    EXPECT_EQ(value, 2);
}
