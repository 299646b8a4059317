#include "game/camera/CameraTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/CameraAvoidObstacles.h"
#include "game/camera/ShakeCamera.h"

using namespace engine;
using Tarnwick::Runtime::ShakeCamera;

namespace {

struct CameraTypesTest : ::testing::Test {
    World world;
    TypeRegistry registry;
    SceneObject& object = SceneObject::Create("Camera");
    std::string error;

    CameraTypesTest() {
        RegisterCoreTypes(registry);
        RegisterCameraTypes(registry);
    }

    Component& Create(const char* type) {
        const TypeInfo* info = registry.Find(type);
        EXPECT_NE(info, nullptr) << type;
        EXPECT_TRUE(info && info->create) << type;
        return info->create(object);
    }
    FieldValue Get(Component& c, const char* type, const char* field) {
        FieldValue value;
        EXPECT_TRUE(registry.GetField(c, type, field, value, error)) << error;
        return value;
    }
};

}  // namespace

TEST_F(CameraTypesTest, FieldsReadTheirDefaults) {
    struct Case {
        const char* type;
        const char* field;
        FieldValue expected;
    };
    const Case cases[] = {
        {"CameraAvoidObstacles", "m_TargetLength", 3.0f},
        {"CameraAvoidObstacles", "SpeedDamp", 0.0f},
        {"CameraAvoidObstacles", "CollisionRadius", 0.25f},
        {"CameraAvoidObstacles", "CollisionMask", LayerMask()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = registry.Find(c.type);
        ASSERT_NE(info, nullptr);
        const FieldInfo* field = registry.FindField(*info, c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->defaultValue);
        EXPECT_EQ(field->defaultValue(), c.expected);
    }
}

TEST_F(CameraTypesTest, ShakePresetsAndASettingsRecordAreInvokableByName) {
    Component& shake = Create("ShakeCamera");
    FieldValue result;
    ASSERT_TRUE(registry.Invoke(shake, "ShakeCamera", "AddDamageShake", {}, result, error))
        << error;

    const TypeInfo* target = registry.Find("ShakeCamera.ShakeEvent.Target");
    ASSERT_NE(target, nullptr);
    int both = -1;
    ASSERT_TRUE(target->EnumValueOf("Both", both));

    RecordValue record;
    record.cppType = typeid(ShakeCamera::ShakeProperties);
    record.fields = {FieldValue(EnumValue{both}), FieldValue(2.0f), FieldValue(4.0f),
                     FieldValue(1.5f), FieldValue(AssetValue{})};
    const FieldValue arg(std::move(record));
    ASSERT_TRUE(registry.Invoke(shake, "ShakeCamera", "AddShakeEvent", {&arg, 1}, result, error))
        << error;

    const auto& events = static_cast<ShakeCamera&>(shake).GetShakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetData().amplitude, 3.0f);
    EXPECT_EQ(events[1].GetData(),
              ShakeCamera::ShakeProperties(2.0f, 4.0f, 1.5f, nullptr,
                                           ShakeCamera::ShakeEvent::Target::Both));
}

TEST_F(CameraTypesTest, BoomSettingsAreWritableByName) {
    auto& boom = static_cast<CameraAvoidObstacles&>(Create("CameraAvoidObstacles"));
    ASSERT_TRUE(registry.SetField(boom, "CameraAvoidObstacles", "CollisionMask",
                                  FieldValue(LayerMask::Only(9)), error))
        << error;
    ASSERT_TRUE(
        registry.SetField(boom, "CameraAvoidObstacles", "SpeedDamp", FieldValue(0.3f), error))
        << error;
    EXPECT_EQ(boom.CollisionMask, LayerMask::Only(9));
    EXPECT_EQ(boom.SpeedDamp, 0.3f);
    EXPECT_FALSE(
        registry.SetField(boom, "CameraAvoidObstacles", "SpeedDamp", FieldValue("fast"), error));
}
