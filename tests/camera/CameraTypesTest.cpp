/*
 * Checks the camera components as seen through the type registry, where types, fields and methods
 * are reached by name and values travel as FieldValue. The fixture registers the core, character
 * and camera types, then makes components through their registered factories. Tests write or
 * invoke by name and compare the result with the component's own getters, or go the other way and
 * read by name what C++ code has set. Refused writes are covered as well: wrong value types and
 * fields that may be read but not set.
 */
#include "game/camera/CameraTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/camera/CameraAvoidObstacles.h"
#include "game/camera/ShakeCamera.h"
#include "game/camera/TPCamera.h"
#include "game/character/CharacterTypes.h"

using namespace engine;
using Tarnwick::Runtime::ShakeCamera;
using Tarnwick::Runtime::TPCamera;

namespace {

// The world is declared first, so it exists when the next members are built and the object is
// created in it. Registration goes from the core types to the camera types, and a fresh registry
// per test keeps the tests independent of each other.
struct CameraTypesTest : ::testing::Test {
    World world;
    TypeRegistry registry;
    SceneObject& object = SceneObject::Create("Camera");
    std::string error;

    CameraTypesTest() {
        RegisterCoreTypes(registry);
        RegisterCharacterTypes(registry);
        RegisterCameraTypes(registry);
    }

    // Makes the component through the factory stored in its TypeInfo and adds it to the shared
    // object. Callers cast the returned base reference to the class they named, so the name and
    // the cast have to agree.
    Component& Create(const char* type) {
        const TypeInfo* info = registry.Find(type);
        EXPECT_NE(info, nullptr) << type;
        EXPECT_TRUE(info && info->create) << type;
        return info->create(object);
    }
    // Reads a field by name; a failed read marks the test as failed with the registry's error text
    // and hands back an empty value.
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
    // The expected value's type counts as much as its number: 12.0f is stored as a float, true as
    // a bool and LayerMask(1u) as a mask holding layer 0. A changed default in a component needs
    // its row changed here.
    const Case cases[] = {
        {"TPCamera", "smoothCameraRotation", 12.0f},
        {"TPCamera", "cullingLayer", LayerMask(1u)},
        {"TPCamera", "cullingSmooth", 10.0f},
        {"TPCamera", "rightOffset", 0.0f},
        {"TPCamera", "defaultDistance", 2.5f},
        {"TPCamera", "minDistance", 0.7f},
        {"TPCamera", "maxDistance", 3.5f},
        {"TPCamera", "height", 1.4f},
        {"TPCamera", "followSpeed", 20.0f},
        {"TPCamera", "xMouseSensitivity", 3.0f},
        {"TPCamera", "yMouseSensitivity", 3.0f},
        {"TPCamera", "yMinLimit", -40.0f},
        {"TPCamera", "yMaxLimit", 80.0f},
        {"TPCamera", "useScroll", true},
        {"TPCamera", "scrollSensitivity", 70.0f},
        {"TPCamera", "lockCamera", false},
        {"TPCamera", "cullingDistance", 0.0f},
        {"TPCamera", "checkHeightRadius", 0.4f},
        {"TPCamera", "clipPlaneMargin", 0.0f},
        {"TPCamera", "forward", -1.0f},
        {"TPCamera", "xMinLimit", -360.0f},
        {"TPCamera", "xMaxLimit", 360.0f},
        {"TPCamera", "cullingHeight", 0.2f},
        {"TPCamera", "cullingMinDist", 0.1f},
        {"CameraFOVSystem", "increaseValue", 70.0f},
        {"CameraFOVSystem", "defaultValue", 60.0f},
        {"CameraFOVSystem", "increaseSpeed", 5.0f},
        {"CameraFOVSystem", "decreaseSpeed", 5.0f},
        {"ShakeCamera", "shakeEvents", FieldValue(ListValue{})},
        {"CameraAvoidObstacles", "m_TargetLength", 3.0f},
        {"CameraAvoidObstacles", "SpeedDamp", 0.0f},
        {"CameraAvoidObstacles", "CollisionRadius", 0.25f},
        {"CameraAvoidObstacles", "CollisionMask", LayerMask()},
        {"CameraAvoidObstacles", "m_socketVelocity", Vector3::zero},
    };
    for (const Case& c : cases) {
        // Names the row, such as "TPCamera.height", in a failure message, since the checks below
        // are the same lines for all rows.
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = registry.Find(c.type);
        ASSERT_NE(info, nullptr);
        const FieldInfo* field = registry.FindField(*info, c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->defaultValue);
        // The default comes from the field's registration, so no component has to be created for
        // it.
        EXPECT_EQ(field->defaultValue(), c.expected);
    }
}

TEST_F(CameraTypesTest, ShakePresetsAndASettingsRecordAreInvokableByName) {
    Component& shake = Create("ShakeCamera");
    FieldValue result;
    ASSERT_TRUE(registry.Invoke(shake, "ShakeCamera", "AddDamageShake", {}, result, error))
        << error;

    // Nested types are registered under their full dotted name, outer classes included.
    const TypeInfo* target = registry.Find("ShakeCamera.ShakeEvent.Target");
    ASSERT_NE(target, nullptr);
    // Starts at -1 so that a lookup which leaves it untouched cannot pass for a real enum value.
    int both = -1;
    ASSERT_TRUE(target->EnumValueOf("Both", both));

    RecordValue record;
    record.cppType = typeid(ShakeCamera::ShakeProperties);
    // Record fields are matched by position: target, 2, 4, 1.5 and an empty asset. The constructor
    // used for the comparison below takes the target last instead, so the two orders must not be
    // mixed up.
    record.fields = {FieldValue(EnumValue{both}), FieldValue(2.0f), FieldValue(4.0f),
                     FieldValue(1.5f), FieldValue(AssetValue{})};
    const FieldValue arg(std::move(record));
    ASSERT_TRUE(registry.Invoke(shake, "ShakeCamera", "AddShakeEvent", {&arg, 1}, result, error))
        << error;

    const auto& events = static_cast<ShakeCamera&>(shake).GetShakeEvents();
    // The damage preset invoked first sits at index 0 with amplitude 3, and the record's event is
    // appended after it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetData().amplitude, 3.0f);
    EXPECT_EQ(events[1].GetData(),
              ShakeCamera::ShakeProperties(2.0f, 4.0f, 1.5f, nullptr,
                                           ShakeCamera::ShakeEvent::Target::Both));
}

TEST_F(CameraTypesTest, OrbitCameraSettingsReachTheCameraAndItsFieldOfView) {
    auto& tpCamera = static_cast<TPCamera&>(Create("TPCamera"));
    // The sprint field of view is edited as a record inside the camera's settings; fields not
    // named keep their values.
    FieldValue fov = Get(tpCamera, "TPCamera", "cameraFOVSystem");
    const TypeInfo* record = registry.Find("CameraFOVSystem");
    ASSERT_NE(record, nullptr);
    // Pins the field order, because the edit below addresses increaseValue by index 0. Without it,
    // a reordered registration would change some other setting.
    ASSERT_EQ(record->fields[0].name, "increaseValue");
    ASSERT_NE(fov.As<RecordValue>(), nullptr);
    // Edits a copy of the whole record and writes that back, so the fields left alone carry the
    // values just read. That is why the default of 60 survives while the wide value becomes 75.
    RecordValue edited = *fov.As<RecordValue>();
    edited.fields[0] = FieldValue(75.0f);  // increaseValue
    ASSERT_TRUE(registry.SetField(tpCamera, "TPCamera", "cameraFOVSystem",
                                  FieldValue(std::move(edited)), error))
        << error;
    // The integer 3 is given on purpose: a float field accepts it and stores 3.0.
    ASSERT_TRUE(registry.SetField(tpCamera, "TPCamera", "defaultDistance", FieldValue(3), error))
        << error;
    EXPECT_EQ(tpCamera.GetCameraFOVSystem()->GetIncreaseValue(), 75.0f);
    EXPECT_EQ(tpCamera.GetCameraFOVSystem()->GetDefaultValue(), 60.0f);
    EXPECT_EQ(tpCamera.GetDefaultDistance(), 3.0f);

    const FieldValue args[] = {FieldValue(10.0f), FieldValue(-5.0f)};
    FieldValue result;
    ASSERT_TRUE(registry.Invoke(tpCamera, "TPCamera", "RotateCamera", args, result, error))
        << error;
    // Both inputs are scaled by the sensitivity of 3. The horizontal one is added, 10 x 3 = 30,
    // and the vertical one subtracted, -(-5 x 3) = 15, which lies within the limits of -40 and 80.
    EXPECT_EQ(Get(tpCamera, "TPCamera", "mouseX"), FieldValue(30.0f));
    EXPECT_EQ(Get(tpCamera, "TPCamera", "mouseY"), FieldValue(15.0f));
    // The interface has to be registered as a base of the type; deriving from it in C++ does not
    // tell the registry.
    EXPECT_TRUE(registry.IsA(*registry.Find("TPCamera"), "IRoutineCallbacks"));
}

TEST_F(CameraTypesTest, TheCamerasOwnReferencesAreShownButNotSet) {
    SceneObject& lens = SceneObject::Create("Lens");
    // The lens is added before the TPCamera on the same object, so that the component finds it
    // there and shows it as its _camera.
    Camera& camera = lens.AddComponent<Camera>();
    auto& tpCamera = lens.AddComponent<TPCamera>();
    EXPECT_EQ(Get(tpCamera, "TPCamera", "_camera"), FieldValue(ObjectValue{Ref<Object>(&camera)}));
    for (const char* field : {"_camera", "controllerTransform", "targetLookAt"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(registry.SetField(tpCamera, "TPCamera", field,
                                       FieldValue(ObjectValue{Ref<Object>(&object.GetTransform())}),
                                       error));
    }
    // A refused write must leave the field as it was, so both references are still null after the
    // loop.
    EXPECT_EQ(tpCamera.GetTargetLookAt(), nullptr);
    EXPECT_EQ(tpCamera.GetControllerTransform(), nullptr);

    // A screen ray comes back as a record of origin and direction.
    const FieldValue centre(Vector3(0.0f, 0.0f, 0.0f));
    FieldValue ray;
    ASSERT_TRUE(registry.Invoke(tpCamera, "TPCamera", "ScreenPointToRay", {&centre, 1}, ray, error))
        << error;
    ASSERT_NE(ray.As<RecordValue>(), nullptr);
    // Field 0 is the origin. It is compared with a direct call for the same screen point, so the
    // test needs no numbers of its own for the projection.
    EXPECT_EQ(ray.As<RecordValue>()->fields[0],
              FieldValue(tpCamera.ScreenPointToRay(Vector3::zero).origin));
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
    // Text is not converted for a float field; the write is refused, unlike the integer given to
    // defaultDistance above.
    EXPECT_FALSE(
        registry.SetField(boom, "CameraAvoidObstacles", "SpeedDamp", FieldValue("fast"), error));
    // The multiplier can be read by name but not written. Its misspelt name is the registered key,
    // so lookups have to spell it the same way.
    EXPECT_EQ(Get(boom, "CameraAvoidObstacles", "CameraViewportExtentsMultipllier"),
              FieldValue(1.0f));
    EXPECT_FALSE(registry.SetField(boom, "CameraAvoidObstacles", "CameraViewportExtentsMultipllier",
                                   FieldValue(2.0f), error));
}

TEST_F(CameraTypesTest, RunningShakesAreReadAndReplacedAsAList) {
    auto& shake = static_cast<ShakeCamera&>(Create("ShakeCamera"));
    shake.AddHitShake();
    FieldValue list = Get(shake, "ShakeCamera", "shakeEvents");
    ASSERT_NE(list.As<ListValue>(), nullptr);
    ASSERT_EQ(list.As<ListValue>()->items.size(), 1u);
    // Writes back the list just read, which sends the event through its record form and rebuilds
    // it. The event must come out with its amplitude, remaining time and target intact, and as one
    // event, since the write replaces the list and does not append.
    ASSERT_TRUE(registry.SetField(shake, "ShakeCamera", "shakeEvents", list, error)) << error;
    ASSERT_EQ(shake.GetShakeEvents().size(), 1u);
    // Taken after the write, because replacing the list would leave an earlier reference dangling.
    const ShakeCamera::ShakeEvent& copy = shake.GetShakeEvents()[0];
    EXPECT_EQ(copy.GetData().amplitude, 0.5f);
    EXPECT_EQ(copy.GetTimeRemaining(), 0.5f);
    EXPECT_EQ(copy.GetTarget(), ShakeCamera::ShakeEvent::Target::Rotation);
    // An empty list is a valid value and ends the running shakes.
    ASSERT_TRUE(
        registry.SetField(shake, "ShakeCamera", "shakeEvents", FieldValue(ListValue{}), error))
        << error;
    EXPECT_TRUE(shake.GetShakeEvents().empty());
}
