/*
 * Pins down when destruction takes effect and what goes with it. Called inside a frame, Destroy
 * leaves the object reachable until that frame ends; called between frames, it acts before
 * returning; with a delay, it waits for game time to pass. The tests observe this through Ref,
 * which reads null once its target is gone, through the hooks Watcher logs, and through lookups in
 * the world. The last test mixes many creations and removals and checks that order survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Watcher : Component {
    // Optional: with no log set the hooks stay silent, for tests that only need a component to
    // refer to.
    std::vector<std::string>* log = nullptr;
    void OnDisable() override {
        if (log)
            log->push_back(Name() + ":disable");
    }
    void OnDestroy() override {
        if (log)
            log->push_back(Name() + ":destroy");
    }
};

struct DestroyTest : ::testing::Test {
    World world;
};

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrame) {
    struct Destroyer : Component {
        Ref<SceneObject> target;
        bool sawAlive = false;
        void OnFrame() override {
            if (SceneObject* t = target.Get()) {
                Destroy(t);
                // Reads the reference again right after Destroy, within the same hook, where the
                // target must still be there.
                sawAlive = target.Get() != nullptr;
            }
        }
    };
    auto& victim = SceneObject::Create("Victim");
    Ref<Watcher> watcher(&victim.AddComponent<Watcher>());
    auto& destroyer = SceneObject::Create("Destroyer").AddComponent<Destroyer>();
    destroyer.target.Reset(&victim);
    world.Step(0.02f);
    EXPECT_TRUE(destroyer.sawAlive);
    EXPECT_FALSE(destroyer.target);
    EXPECT_FALSE(watcher);
    EXPECT_EQ(world.Find("Victim"), nullptr);
}

TEST_F(DestroyTest, AnObjectTakesItsChildrenAlong) {
    std::vector<std::string> log;
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    // The log is local while the world belongs to the fixture and outlives it. Both watchers
    // pointing at the log are destroyed before the test ends.
    parent.AddComponent<Watcher>().log = &log;
    child.AddComponent<Watcher>().log = &log;
    Ref<SceneObject> childRef(&child);
    Destroy(&parent);
    EXPECT_FALSE(childRef);
    // The parent's disable and destroy hooks both run before the child's, and no frame has to be
    // stepped for it.
    EXPECT_EQ(log, (std::vector<std::string>{"Parent:disable", "Parent:destroy", "Child:disable",
                                             "Child:destroy"}));
    EXPECT_TRUE(world.Scenes().ActiveScene().Objects().empty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    auto& object = SceneObject::Create("A");
    auto& watcher = object.AddComponent<Watcher>();
    Ref<Watcher> ref(&watcher);
    Destroy(&watcher);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Watcher>(), nullptr);
    EXPECT_NE(world.Find("A"), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyHappensAfterItsGameTime) {
    Ref<SceneObject> ref(&SceneObject::Create("A"));
    Destroy(ref.Get(), 0.5f);
    // 0.4 s is short of the 0.5 s delay, and the 0.2 s below brings the total to 0.6 s, past it.
    world.Run(0.4f, 0.02f);
    EXPECT_TRUE(ref);
    world.Run(0.2f, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, RefsToInterfacesReadNullToo) {
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() const = 0;
    };
    struct Thing : Component, IThing {
        int Value() const override { return 7; }
    };
    auto& object = SceneObject::Create("A");
    // The reference is made from an interface pointer that has no link to Component in its type,
    // and must still notice when the component behind it goes.
    Ref<IThing> ref(static_cast<IThing*>(&object.AddComponent<Thing>()));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Value(), 7);
    Destroy(&object);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, AnObjectDestroyingItselfWhileAScenesObjectsActivateGoesAfterTheBatch) {
    // A duplicate single instance removes its own object in OnCreate while a scene loads.
    struct SelfRemover : Component {
        void OnCreate() override { Destroy(&GetSceneObject()); }
    };
    // While activation is deferred, OnCreate does not run, so the duplicate can be given a second
    // component before SelfRemover destroys the object. Turning deferral off runs the waiting
    // hooks.
    world.DeferActivation(true);
    auto& duplicate = SceneObject::Create("Duplicate");
    duplicate.AddComponent<SelfRemover>();
    Ref<Watcher> sibling(&duplicate.AddComponent<Watcher>());
    Ref<Watcher> other(&SceneObject::Create("Other").AddComponent<Watcher>());
    world.DeferActivation(false);
    // The duplicate is gone as soon as the batch has been activated, without a frame, and Other
    // from the same batch is untouched.
    EXPECT_FALSE(sibling);
    EXPECT_TRUE(other);
    EXPECT_EQ(world.Find("Duplicate"), nullptr);
}

// Many spawns and destroys: the survivors keep running in creation order, the scene lists them in
// that order with no gaps, newcomers run after them, and lookups skip what is gone.
TEST_F(DestroyTest, ChurnKeepsCreationOrderEverywhere) {
    struct Ordered : Component {
        std::vector<int>* ran = nullptr;
        int id = 0;
        // Uses ran without a check, so spawn has to set it before the next frame runs.
        void OnFrame() override { ran->push_back(id); }
    };
    std::vector<int> ran;
    std::vector<SceneObject*> objects;
    auto spawn = [&](int id) {
        SceneObject& o = SceneObject::Create("O" + std::to_string(id));
        Ordered& c = o.AddComponent<Ordered>();
        c.ran = &ran;
        c.id = id;
        objects.push_back(&o);
    };
    for (int i = 0; i < 100; ++i)
        spawn(i);
    world.Step(0.02f);
    // Destroy all but every tenth, a few per frame, as a game would.
    std::vector<int> expected;
    // Ids 0, 10, up to 90 survive, ten in all. Frames run at every multiple of 7, so the one at i
    // = 7 comes after 1 to 7 have been destroyed. Each index is visited once, so no pointer to a
    // destroyed object is used again.
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0)
            expected.push_back(i);
        else
            Destroy(objects[i]);
        if (i % 7 == 0)
            world.Step(0.02f);
    }
    world.Step(0.02f);
    spawn(100);
    world.Step(0.02f);  // the newcomer starts
    // Drops the ids from earlier frames, so that ran holds exactly one frame's calls for the
    // comparison.
    ran.clear();
    world.Step(0.02f);
    expected.push_back(100);
    EXPECT_EQ(ran, expected);

    std::vector<std::string> names;
    for (const auto& o : world.Scenes().ActiveScene().Objects()) {
        // A slot left empty by a removal would show up here as a null entry.
        ASSERT_NE(o, nullptr);
        names.push_back(o->Name());
    }
    std::vector<std::string> expectedNames;
    for (int id : expected)
        expectedNames.push_back("O" + std::to_string(id));
    EXPECT_EQ(names, expectedNames);
    std::vector<Ordered*> found;
    world.FindObjectsOfType(found);
    EXPECT_EQ(found.size(), expected.size());
    // Object 50 is a survivor, so its stored pointer is still valid, while 51 was destroyed and
    // its name must find nothing.
    EXPECT_EQ(world.Find("O50"), objects[50]);
    EXPECT_EQ(world.Find("O51"), nullptr);
}

}  // namespace
