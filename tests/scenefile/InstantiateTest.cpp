/*
 * Checks that a live object can be copied with its children, registered fields and references. The
 * test loads a car with a wheel, adds a component the registry does not know, copies the car and
 * compares the two. References to objects inside the car must point into the copy, while those to
 * other objects stay as they were.
 */
#include "engine/scenefile/Instantiate.h"

#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

using InstantiateTest = SceneFileTest;

// Left out of the registry on purpose: the copy must skip it and log that it did.
class Unregistered : public Component {};

TEST_F(InstantiateTest, CopiesALiveObjectWithItsFieldsAndInnerReferences) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Outside"},
        {"name": "Car", "tag": "Player", "layer": 8,
         "components": [{"type": "Probe", "fields": {
             "count": 9, "mode": "Sprint", "settings": {"speed": 7},
             "other": "@Car/Wheel", "victim": "@Car/Wheel:Probe", "targets": ["@Outside"],
             "onHit": [{"target": "@Car/Wheel", "method": "SetActive", "arg": false}]}},
             {"type": "Marker", "fields": {"enabled": false}}],
         "children": [{"name": "Wheel", "transform": {"position": [1, 0, 2]},
                       "components": [{"type": "Probe"}]}]}]})"));
    SceneObject* car = Find("Car");
    car->AddComponent<Unregistered>();
    LogCapture log;
    SceneObject* copy =
        Instantiate(*car, Vector3(0, 0, 30), Quaternion::identity, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.Contains("is not copied"));
    EXPECT_EQ(copy->Name(), "Car");
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 8);
    // The given position goes to the root of the copy; the wheel below keeps its local offset.
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(0, 0, 30));
    Probe* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The counter is not a registered field, so it is not carried over: 1 means OnCreate ran once
    // on the copy.
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->count, 9);
    EXPECT_EQ(probe->mode, Mode::Sprint);
    EXPECT_EQ(probe->settings.speed, 7.0f);
    SceneObject& wheel = copy->GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_EQ(wheel.GetTransform().LocalPosition(), Vector3(1, 0, 2));
    EXPECT_EQ(probe->other.Get(), &wheel);
    EXPECT_EQ(probe->victim.Get(), wheel.GetComponent<Probe>());
    ASSERT_EQ(probe->targets.size(), 1u);
    EXPECT_EQ(probe->targets[0].Get(), Find("Outside"));  // outside the copy: unchanged
    EXPECT_FALSE(copy->GetComponent<Marker>()->Enabled());
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);

    // Callback targets are redirected too, so firing the copy's list switches off the copy's
    // wheel.
    probe->onHit.Invoke();
    EXPECT_FALSE(wheel.ActiveSelf());
    EXPECT_TRUE(Find("Car/Wheel")->ActiveSelf());  // the original's wheel stays
}

}  // namespace
}  // namespace engine::testing_scenefile
