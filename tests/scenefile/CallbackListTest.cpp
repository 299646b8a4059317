/*
 * Checks how a callback list read from scene JSON runs its entries and the listeners added in
 * code. Scenes give a Probe an onHit list, and the tests fire it and look at what changed on the
 * target objects. They cover call order, destroyed targets, a list replaced while it runs and an
 * empty list.
 */
#include "engine/scenefile/CallbackList.h"

#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

using CallbackListTest = SceneFileTest;

TEST_F(CallbackListTest, EntriesCallRegisteredMethodsInOrderThenListeners) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Switch", "components": [{"type": "Probe", "fields": {"onHit": [
            {"target": "@Door", "method": "SetActive", "arg": false},
            {"target": "@Lamp", "method": "SetActive", "arg": true},
            {"target": "@Guard:Probe", "method": "TakeDamage", "arg": 25},
            {"target": "@Guard:IDamageable", "method": "TakeDamage", "arg": 0.5},
            {"target": "@Guard:Marker", "method": "SetEnabled", "arg": false},
            {"target": "@Crate", "method": "Destroy"}]}}]},
        {"name": "Door"},
        {"name": "Lamp", "active": false},
        {"name": "Guard", "components": [{"type": "Probe"}, {"type": "Marker"}]},
        {"name": "Crate"}]})"));
    Probe* button = Get<Probe>("Switch");
    int listened = 0;
    bool doorClosedFirst = false;
    // The listener looks at the door while the list is still running, which shows that the entries
    // ran before it.
    button->onHit.AddListener([&] {
        ++listened;
        doorClosedFirst = !Find("Door")->ActiveSelf();
    });
    // Held as a Ref because the Destroy entry ends the object's life, and a raw pointer could not
    // be tested afterwards.
    Ref<SceneObject> crate(Find("Crate"));

    std::string error;
    FieldValue result;
    // Hit is registered to call onHit.Invoke(), so the list is fired by method name through the
    // registry.
    ASSERT_TRUE(registry.Invoke(*button, "Probe", "Hit", {}, result, error)) << error;
    world.Step(0.02f);

    EXPECT_FALSE(Find("Door")->ActiveSelf());
    EXPECT_TRUE(Find("Lamp")->ActiveSelf());
    // 100 - 25 - 0.5 = 74.5: the Probe target and the IDamageable target reach the same component.
    EXPECT_EQ(Get<Probe>("Guard")->health, 74.5f);
    EXPECT_FALSE(Get<Marker>("Guard")->Enabled());
    EXPECT_FALSE(crate);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(doorClosedFirst);
}

TEST_F(CallbackListTest, AnEntryWhoseTargetIsGoneIsSkipped) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Switch", "components": [{"type": "Probe", "fields": {"onHit": [
            {"target": "@Gone", "method": "SetActive", "arg": false},
            {"target": "@Door", "method": "SetActive", "arg": false}]}}]},
        {"name": "Gone"}, {"name": "Door"}]})"));
    Destroy(Find("Gone"));
    world.Step(0.02f);
    // The first entry has no target left; the second must still close the door.
    Get<Probe>("Switch")->onHit.Invoke();
    EXPECT_FALSE(Find("Door")->ActiveSelf());

    // An entry may replace the very list that runs it; the rest of the old list is dropped.
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Switch", "components": [{"type": "Probe", "fields": {"onHit": [
            {"target": "@Switch:Probe", "method": "ClearOnHit"},
            {"target": "@Door", "method": "SetActive", "arg": false}]}}]},
        {"name": "Door"}]})"));
    Get<Probe>("Switch")->onHit.Invoke();
    EXPECT_TRUE(Get<Probe>("Switch")->onHit.Empty());
    EXPECT_TRUE(Find("Door")->ActiveSelf());

    CallbackList empty;
    EXPECT_TRUE(empty.Empty());
    // Only the second of the three Invoke calls finds a listener, so the count ends at 1.
    empty.Invoke();
    int calls = 0;
    empty.AddListener([&] { ++calls; });
    empty.Invoke();
    empty.RemoveAllListeners();
    empty.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::testing_scenefile
