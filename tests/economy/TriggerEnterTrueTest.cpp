/*
 * Checks trigger volumes that act when an object with one particular tag enters. Six flag classes
 * switch a target object on or off, and a scene trigger loads a scene by name. Movers start high
 * above the volume and are then set into it, so the entry happens during a step that the test
 * controls.
 */
#include "game/economy/TriggerEnterTrue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/OnTriggerSceneLoader.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;

namespace {

struct TriggerEnterTrueTest : ::testing::Test {
    EconomyWorld run;
};

// Returns the common base by reference, so the instances for all six classes share one function
// type and fit in the table below.
template <class T>
TriggerEnterFlag& Flag(EconomyWorld& run, SceneObject& target, float x) {
    T& flag = run.Volume("Flag", {x, 0, 0}).AddComponent<T>();
    flag.obj.Reset(&target);
    return flag;
}

}  // namespace

TEST_F(TriggerEnterTrueTest, EachFlagSwitchesItsObjectForItsTagOnly) {
    // One flag class: how to build it, the tag it answers and the state it gives its target.
    struct Row {
        TriggerEnterFlag& (*make)(EconomyWorld&, SceneObject&, float);
        const char* tag;
        bool activates;
    };
    const Row rows[] = {
        {&Flag<TriggerEnterTrue>, "Tun", true},     {&Flag<TriggerEnterTrue1>, "Tun", false},
        {&Flag<TriggerEnterTrue2>, "Enemy", true},  {&Flag<TriggerEnterTrue3>, "Enemy", false},
        {&Flag<TriggerEnterTrue4>, "Player", true}, {&Flag<TriggerEnterTrue5>, "Player", false},
    };
    for (const char* tag : {"Tun", "Enemy", "Player", "Untagged"}) {
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            // Gives each flag class its own place, 10 apart, so a mover meets only the volume
            // under test.
            const float x = 10.0f * static_cast<float>(i);
            SceneObject& target = SceneObject::Create("Target");
            // The target starts in the opposite state; otherwise a flag that did nothing would
            // look as if it had worked.
            target.SetActive(!row.activates);
            TriggerEnterFlag& flag = row.make(run, target, x);
            EXPECT_EQ(std::string(flag.Tag()), row.tag);
            SceneObject& mover = run.Mover("Mover", tag, {x, 50, 0});
            run.Steps(1);
            mover.GetTransform().SetPosition({x, 0, 0});
            run.Steps(2);
            const bool switched = target.ActiveSelf() == row.activates;
            // Covers all 24 pairs of four tags and six flags: the target switches exactly when the
            // tags are equal.
            EXPECT_EQ(switched, std::string(tag) == row.tag) << tag << " in flag " << i;
            // Leaving changes nothing.
            mover.GetTransform().SetPosition({x, 50, 0});
            run.Steps(2);
            EXPECT_EQ(target.ActiveSelf() == row.activates, switched);
            // The next tag uses the same six places again, so nothing of this round may remain
            // there.
            Destroy(&mover);
            Destroy(&flag.GetSceneObject());
            Destroy(&target);
            run.Steps(1);
        }
    }
}

TEST_F(TriggerEnterTrueTest, TheSceneTriggerLoadsItsSceneForTun) {
    run.world.Scenes().RegisterBuilder("Town", [](Scene&, std::string&) { return true; });
    run.Volume("Gate", {0, 0, 0}).AddComponent<OnTriggerSceneLoader>().SceneName = "Town";
    SceneObject& player = run.Mover("Player", "Player", {0, 20, 0});
    SceneObject& bike = run.Mover("Bike", "Tun", {5, 20, 0});
    run.Steps(1);
    // The player goes in first and must not load the scene, so the later change can only come from
    // the bike's tag.
    player.GetTransform().SetPosition({0, 0, 0});
    run.Steps(2);
    EXPECT_NE(run.world.Scenes().ActiveScene().Name(), "Town");
    bike.GetTransform().SetPosition({0, 0, 0});
    run.Steps(2);
    EXPECT_EQ(run.world.Scenes().ActiveScene().Name(), "Town");
}
