#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// What ActiveInHierarchy means: the object and every ancestor active by itself.
bool WalkedActivity(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (!t->GetSceneObject().ActiveSelf())
            return false;
    }
    return true;
}

class Counter : public Component {
public:
    int frames = 0;
    int enables = 0;
    int disables = 0;
    void OnFrame() override { ++frames; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Notes, while its object is torn down, what the object's and its parent's activity read.
class TeardownWitness : public Component {
public:
    std::vector<bool>* seen = nullptr;
    void OnDisable() override {
        if (!seen)
            return;
        seen->push_back(GetSceneObject().ActiveInHierarchy());
        seen->push_back(WalkedActivity(GetSceneObject()));
    }
};

struct SceneObjectTest : ::testing::Test {
    World world;

    // A chain root -> 1 -> ... -> depth-1; returns its objects from the root down.
    static std::vector<SceneObject*> Chain(int depth) {
        std::vector<SceneObject*> chain;
        for (int i = 0; i < depth; ++i) {
            SceneObject& o = SceneObject::Create("Link" + std::to_string(i));
            if (!chain.empty())
                o.GetTransform().SetParent(&chain.back()->GetTransform());
            chain.push_back(&o);
        }
        return chain;
    }
    static void ExpectMatchesWalk(const std::vector<SceneObject*>& objects) {
        for (const SceneObject* o : objects)
            EXPECT_EQ(o->ActiveInHierarchy(), WalkedActivity(*o)) << o->Path();
    }
};

TEST_F(SceneObjectTest, DeepHierarchyFollowsEveryAncestor) {
    const std::vector<SceneObject*> chain = Chain(40);
    ExpectMatchesWalk(chain);
    EXPECT_TRUE(chain.back()->ActiveInHierarchy());

    chain[10]->SetActive(false);  // a link in the middle hides everything below it
    ExpectMatchesWalk(chain);
    EXPECT_TRUE(chain[9]->ActiveInHierarchy());
    EXPECT_FALSE(chain[10]->ActiveInHierarchy());
    EXPECT_FALSE(chain.back()->ActiveInHierarchy());

    chain[30]->SetActive(false);  // below an inactive link already: still inactive
    chain[10]->SetActive(true);   // activating the ancestor uncovers down to the next one
    ExpectMatchesWalk(chain);
    EXPECT_TRUE(chain[29]->ActiveInHierarchy());
    EXPECT_FALSE(chain[30]->ActiveInHierarchy());
    EXPECT_FALSE(chain.back()->ActiveInHierarchy());

    chain[0]->SetActive(false);  // the root
    ExpectMatchesWalk(chain);
    chain[30]->SetActive(true);  // activating a descendant under an inactive root changes nothing
    ExpectMatchesWalk(chain);
    EXPECT_FALSE(chain.back()->ActiveInHierarchy());
    chain[0]->SetActive(true);
    ExpectMatchesWalk(chain);
    EXPECT_TRUE(chain.back()->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, ReparentingTakesTheNewParentsActivity) {
    SceneObject& shown = SceneObject::Create("Shown");
    SceneObject& hidden = SceneObject::Create("Hidden");
    hidden.SetActive(false);
    const std::vector<SceneObject*> chain = Chain(5);
    auto& counter = chain.back()->AddComponent<Counter>();
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 1);

    // Under an inactive parent: the whole moved subtree goes inactive and its hooks stop.
    ASSERT_TRUE(chain[0]->GetTransform().SetParent(&hidden.GetTransform()));
    ExpectMatchesWalk(chain);
    EXPECT_FALSE(chain.back()->ActiveInHierarchy());
    EXPECT_EQ(counter.disables, 1);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 1);

    // Moving a part of it back out to an active parent, without keeping the world pose too.
    ASSERT_TRUE(chain[2]->GetTransform().SetParent(&shown.GetTransform(), false));
    std::vector<SceneObject*> all = chain;
    all.push_back(&shown);
    all.push_back(&hidden);
    ExpectMatchesWalk(all);
    EXPECT_TRUE(chain.back()->ActiveInHierarchy());
    EXPECT_FALSE(chain[1]->ActiveInHierarchy());
    EXPECT_EQ(counter.enables, 2);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 2);

    // To the root: its own flag decides.
    ASSERT_TRUE(chain[1]->GetTransform().SetParent(nullptr));
    ExpectMatchesWalk(all);
    EXPECT_TRUE(chain[1]->ActiveInHierarchy());

    // A refused reparent (under its own descendant) changes nothing.
    hidden.GetTransform().SetParent(&chain[4]->GetTransform());
    ExpectMatchesWalk(all);
    EXPECT_FALSE(chain[4]->GetTransform().SetParent(&hidden.GetTransform()));
    ExpectMatchesWalk(all);
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    EXPECT_TRUE(chain[4]->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, ActivatingAnAncestorWhileActivationIsDeferred) {
    const std::vector<SceneObject*> chain = Chain(4);
    chain[0]->SetActive(false);
    world.DeferActivation(true);
    auto& counter = chain[3]->AddComponent<Counter>();
    chain[0]->SetActive(true);
    // The value is right at once; the hooks wait for the end of the deferral.
    ExpectMatchesWalk(chain);
    EXPECT_TRUE(chain[3]->ActiveInHierarchy());
    EXPECT_EQ(counter.enables, 0);
    chain[1]->SetActive(false);
    chain[1]->SetActive(true);
    ExpectMatchesWalk(chain);
    world.DeferActivation(false);
    EXPECT_EQ(counter.enables, 1);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 1);
}

TEST_F(SceneObjectTest, DestroyingAnObjectLeavesTheOthersRight) {
    const std::vector<SceneObject*> chain = Chain(4);
    SceneObject& survivor = SceneObject::Create("Survivor");
    survivor.GetTransform().SetParent(&chain[1]->GetTransform());
    chain[0]->SetActive(false);
    std::vector<bool> seen;
    chain[3]->AddComponent<TeardownWitness>().seen = &seen;
    chain[0]->SetActive(true);

    // The survivor leaves the doomed subtree (to an inactive parent) in the frame of the destroy.
    SceneObject& hidden = SceneObject::Create("Hidden");
    hidden.SetActive(false);
    world.Destroy(chain[2]);
    survivor.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(survivor.ActiveInHierarchy());
    world.Step(0.02f);  // the destroy happens at the end of the frame
    // While torn down, the object still read as it stood: active, like the walk says.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
    ExpectMatchesWalk({chain[0], chain[1], &survivor, &hidden});
    EXPECT_EQ(chain[1]->GetTransform().ChildCount(), 0);

    hidden.SetActive(true);
    EXPECT_TRUE(survivor.ActiveInHierarchy());
    chain[1]->SetActive(false);
    ExpectMatchesWalk({chain[0], chain[1], &survivor, &hidden});
    EXPECT_TRUE(survivor.ActiveInHierarchy());
}

// Components see their object's activity too (IsActiveAndEnabled reads a copy of it).
TEST_F(SceneObjectTest, RandomEditsOfAForestAgreeWithTheWalk) {
    std::vector<SceneObject*> objects;
    std::vector<Counter*> counters;
    for (int i = 0; i < 30; ++i) {
        objects.push_back(&SceneObject::Create("O" + std::to_string(i)));
        counters.push_back(&objects.back()->AddComponent<Counter>());
    }
    std::uint32_t state = 12345u;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        SceneObject& o = *objects[next(static_cast<std::uint32_t>(objects.size()))];
        switch (next(4)) {
            case 0:
                o.SetActive(!o.ActiveSelf());
                break;
            case 3: {
                // A component added now takes the object's activity as it stands.
                Counter& c = o.AddComponent<Counter>();
                c.SetEnabled(next(2) == 0);
                counters.push_back(&c);
                break;
            }
            case 1: {
                SceneObject& p = *objects[next(static_cast<std::uint32_t>(objects.size()))];
                o.GetTransform().SetParent(&p.GetTransform(), next(2) == 0);  // may be refused
                break;
            }
            default:
                o.GetTransform().SetParent(nullptr);
                break;
        }
        for (const SceneObject* x : objects)
            ASSERT_EQ(x->ActiveInHierarchy(), WalkedActivity(*x)) << "step " << step;
        for (const Counter* c : counters) {
            ASSERT_EQ(c->IsActiveAndEnabled(), c->Enabled() && WalkedActivity(c->GetSceneObject()))
                << "step " << step;
            ASSERT_EQ(&c->GetTransform(), &c->GetSceneObject().GetTransform());
        }
    }
}

}  // namespace
