/*
 * Checks scene loading: what survives a load, how a failed or unknown load is refused, and when
 * component hooks run. The fixture registers builders that fill a scene in code, and the tests
 * load them by name or by build index, either at once or at the end of a frame. Marker's counters
 * show how many components were really created and destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Marker : Component {
    static inline int created = 0;
    static inline int destroyed = 0;
    void OnCreate() override { ++created; }
    void OnDestroy() override { ++destroyed; }
};

struct SceneTest : ::testing::Test {
    World world;
    SceneTest() {
        // The counters are static and outlive each test's world, so every test has to start them
        // from zero.
        Marker::created = Marker::destroyed = 0;
        world.Scenes().SetBuildList({{"First", ""}, {"Second", ""}});
        for (const char* name : {"First", "Second"}) {
            // Captures name by value: the loop variable is gone by the time a load calls the
            // builder.
            world.Scenes().RegisterBuilder(name, [name](Scene& scene, std::string&) {
                scene.CreateObject(std::string(name) + "Object").AddComponent<Marker>();
                return true;
            });
        }
        // Adds an object before failing, so a load has something half built to discard.
        world.Scenes().RegisterBuilder("Broken", [](Scene& scene, std::string& error) {
            scene.CreateObject("Half").AddComponent<Marker>();
            error = "deliberately broken";
            return false;
        });
    }
};

TEST_F(SceneTest, LoadingKeepsOnlyObjectsKeptAcrossLoads) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
    SceneObject& kept = SceneObject::Create("Kept");
    kept.KeepAcrossLoads();
    Ref<SceneObject> first(world.Find("FirstObject"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(world.Scenes().LoadScene(1));
    world.Step(0.02f);  // the load happens at the end of the frame
    EXPECT_FALSE(first);
    EXPECT_EQ(world.Scenes().ActiveScene().Name(), "Second");
    EXPECT_EQ(world.Scenes().ActiveScene().BuildIndex(), 1);
    EXPECT_NE(world.Find("Kept"), nullptr);
    EXPECT_NE(world.Find("SecondObject"), nullptr);
    // One marker from each scene; only the one in First was destroyed, and Kept carries none.
    EXPECT_EQ(Marker::created, 2);
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST_F(SceneTest, AFailedLoadLeavesTheRunningSceneAlone) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
    LogCapture log;
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains("deliberately broken"));
    EXPECT_EQ(world.Scenes().ActiveScene().Name(), "First");
    EXPECT_NE(world.Find("FirstObject"), nullptr);
    EXPECT_EQ(world.Find("Half"), nullptr);
    EXPECT_EQ(Marker::created, 1);  // nothing of the broken scene ever ran
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAMessage) {
    LogCapture log;
    EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
    // The build list has two entries, so the valid indices are 0 and 1.
    EXPECT_FALSE(world.Scenes().LoadScene(7));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneTest, ActivationWaitsUntilTheWholeSceneExists) {
    struct Finder : Component {
        bool sawPartner = false;
        void OnCreate() override { sawPartner = World::Current().Find("Partner") != nullptr; }
    };
    Finder* finder = nullptr;
    world.Scenes().RegisterBuilder("Pair", [&](Scene& scene, std::string&) {
        // Seeker is made before Partner on purpose: if OnCreate ran as soon as the component was
        // added, its search would find nothing.
        finder = &scene.CreateObject("Seeker").AddComponent<Finder>();
        scene.CreateObject("Partner");
        return true;
    });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Pair"));
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->sawPartner);
}

}  // namespace
