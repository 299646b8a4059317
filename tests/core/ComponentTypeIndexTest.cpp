/*
 * Exercises finding components by type, through a concrete class, a base class or an interface
 * that is not a component itself. Helpers turn the results into lists of object names, so one
 * comparison checks both membership and order. The tests alternate queries with changes, because a
 * list built by an early query has to follow later creation, destruction, activation and scene
 * loads. The last test does this at random against a plain list of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

// World::FindObjectOfType / FindObjectsOfType answered from the per-type index: the same answers
// as a dynamic_cast over every component in creation order, whatever happened since the index
// was built.
using namespace engine;

namespace {

// Not a Component, so a query for it has to match across the class hierarchy. The virtual
// destructor makes it polymorphic, which dynamic_cast needs in order to get from an IThing back to
// its Component.
struct IThing {
    virtual ~IThing() = default;
};
struct Base : Component {};
// Answers to queries for Base, IThing and Derived alike, while Other answers only as IThing and
// itself.
struct Derived : Base, IThing {};
struct Other : Component, IThing {};
struct Unused : Component {};

template <class T>
std::vector<std::string> Names(World& world, bool includeInactive = false) {
    std::vector<T*> found;
    world.FindObjectsOfType<T>(found, includeInactive);
    std::vector<std::string> names;
    // IThing has no Name, so the pointer is cast sideways to the Component part of the same
    // object.
    for (T* t : found)
        names.push_back(dynamic_cast<Component*>(t)->Name());
    return names;
}

template <class T>
std::string First(World& world, bool includeInactive = false) {
    T* t = world.FindObjectOfType<T>(includeInactive);
    // "-" stands for a null result, so that finding nothing can be compared like any other name.
    return t ? dynamic_cast<Component*>(t)->Name() : std::string("-");
}

using Names_ = std::vector<std::string>;

struct ComponentTypeIndexTest : ::testing::Test {
    World world;
    template <class T>
    T& Make(const std::string& name) {
        return SceneObject::Create(name).AddComponent<T>();
    }
};

TEST_F(ComponentTypeIndexTest, BasesAndInterfacesMatchAsWithDynamicCast) {
    Make<Base>("A");
    Make<Derived>("B");
    Make<Other>("C");
    Make<Derived>("D");
    struct Case {
        const char* what;
        Names_ found;
        Names_ expected;
    };
    // All queries run while this array is being filled, before the first comparison.
    const Case cases[] = {
        {"base", Names<Base>(world), {"A", "B", "D"}},
        {"derived", Names<Derived>(world), {"B", "D"}},
        {"interface", Names<IThing>(world), {"B", "C", "D"}},
        {"concrete", Names<Other>(world), {"C"}},
        {"none", Names<Unused>(world), {}},
        {"first base", {First<Base>(world)}, {"A"}},
        {"first interface", {First<IThing>(world)}, {"B"}},
        {"first none", {First<Unused>(world)}, {"-"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(ComponentTypeIndexTest, InactiveOnesOnlyWhenAskedAndBackWhenReactivated) {
    Make<Base>("A");
    auto& b = Make<Base>("B");
    Make<Base>("C");
    EXPECT_EQ(Names<Base>(world), (Names_{"A", "B", "C"}));  // builds the list
    // Two ways of being inactive are covered: B through its object, A through the component's own
    // enabled flag. The unnamed query returns A because it is the first active one.
    b.GetSceneObject().SetActive(false);
    world.FindObjectOfType<Base>()->SetEnabled(false);  // A
    EXPECT_EQ(Names<Base>(world), (Names_{"C"}));
    EXPECT_EQ(First<Base>(world), "C");
    EXPECT_EQ(Names<Base>(world, true), (Names_{"A", "B", "C"}));
    EXPECT_EQ(First<Base>(world, true), "A");
    b.GetSceneObject().SetActive(true);
    // Only B returns. A keeps its disabled flag, which the object's activation does not touch.
    EXPECT_EQ(Names<Base>(world), (Names_{"B", "C"}));
}

TEST_F(ComponentTypeIndexTest, ComponentsCreatedAfterTheFirstQueryJoinInOrder) {
    Make<Derived>("A");
    // These two queries make the lists for both types exist before B, C and D are created, so the
    // newcomers have to be added to them.
    EXPECT_EQ(Names<IThing>(world), (Names_{"A"}));
    EXPECT_EQ(Names<Base>(world), (Names_{"A"}));
    Make<Other>("B");
    Make<Base>("C");
    Make<Derived>("D");
    EXPECT_EQ(Names<IThing>(world), (Names_{"A", "B", "D"}));
    EXPECT_EQ(Names<Base>(world), (Names_{"A", "C", "D"}));
    // A second component on an existing object comes after everything created before it.
    world.Find("A")->AddComponent<Other>();
    // The name A appears twice because two components of that object match, a Derived and the
    // later Other. Order goes by component, not by object.
    EXPECT_EQ(Names<IThing>(world), (Names_{"A", "B", "D", "A"}));
}

TEST_F(ComponentTypeIndexTest, DestroyedOnesDropOutAsTheyAreDestroyed) {
    struct Killer : Component {
        Ref<SceneObject> victim;
        Ref<Component> single;
        std::vector<std::string> seen;
        void OnFrame() override {
            // After the frame in which it was destroyed, the victim's reference reads null and the
            // hook does nothing.
            if (!victim)
                return;
            Destroy(victim.Get());
            Destroy(single.Get());
            // The queries run inside the frame, right after the two Destroy calls, to catch the
            // state before the frame ends. Results for Base come first, then those for IThing are
            // appended.
            seen = Names<Base>(World::Current());
            for (const auto& n : Names<IThing>(World::Current()))
                seen.push_back(n);
        }
    };
    Make<Base>("A");
    auto& b = Make<Derived>("B");
    auto& c = Make<Other>("C");
    Make<Derived>("D");
    auto& killer = Make<Killer>("Killer");
    killer.victim.Reset(&b.GetSceneObject());
    killer.single.Reset(&c);
    EXPECT_EQ(Names<Base>(world), (Names_{"A", "B", "D"}));
    EXPECT_EQ(Names<IThing>(world), (Names_{"B", "C", "D"}));
    world.Step(0.02f);
    // Within the frame a destroyed object's components are found until the frame ends; a
    // component destroyed on its own drops out at once.
    EXPECT_EQ(killer.seen, (Names_{"A", "B", "D", "B", "D"}));
    EXPECT_EQ(Names<Base>(world), (Names_{"A", "D"}));
    EXPECT_EQ(Names<IThing>(world), (Names_{"D"}));
    EXPECT_NE(world.Find("C"), nullptr);  // only its component went
    world.Find("C")->AddComponent<Other>();
    // C's object is older than D, but its new component is younger, so it comes last.
    EXPECT_EQ(Names<IThing>(world), (Names_{"D", "C"}));
}

TEST_F(ComponentTypeIndexTest, OrderIsCreationOrderAcrossTheActiveAndThePersistentScene) {
    world.Scenes().RegisterBuilder("Level", [](Scene& scene, std::string&) {
        scene.CreateObject("L1").AddComponent<Derived>();
        scene.CreateObject("L2").AddComponent<Base>();
        return true;
    });
    world.Scenes().RegisterBuilder("Broken", [](Scene& scene, std::string& error) {
        // Creates an object before reporting failure, so the test can tell whether remains of a
        // failed load leak into queries.
        scene.CreateObject("Half").AddComponent<Base>();
        error = "broken on purpose";
        return false;
    });
    Make<Base>("Old");
    SceneObject& kept = SceneObject::Create("Kept");
    kept.AddComponent<Derived>();
    // Moves the object out of the active scene, so that loading Level removes Old but not Kept.
    kept.KeepAcrossLoads();
    EXPECT_EQ(Names<Base>(world), (Names_{"Old", "Kept"}));
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Level"));
    EXPECT_EQ(Names<Base>(world), (Names_{"Kept", "L1", "L2"}));
    EXPECT_EQ(Names<IThing>(world), (Names_{"Kept", "L1"}));
    Make<Base>("New");  // in the active scene, after the persistent one's
    SceneObject::Create("Kept2").AddComponent<Derived>().GetSceneObject().KeepAcrossLoads();
    // Kept2 lives in the persistent scene with Kept, yet it follows New: creation order counts,
    // not the scene an object is in.
    EXPECT_EQ(Names<Base>(world), (Names_{"Kept", "L1", "L2", "New", "Kept2"}));
    {
        LogCapture quiet;
        EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    }
    // A failed load changes nothing: Half is not found, and the objects of the scene that was
    // active are still there.
    EXPECT_EQ(Names<Base>(world), (Names_{"Kept", "L1", "L2", "New", "Kept2"}));
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Level"));
    // L1 and L2 are new objects built by this second load, so they now come after Kept2, while New
    // went with the old scene.
    EXPECT_EQ(Names<Base>(world), (Names_{"Kept", "Kept2", "L1", "L2"}));
    EXPECT_EQ(First<IThing>(world), "Kept");
}

// Many creations, destroys and (de)activations, with queries of old and new types between them:
// the index must agree with a list kept by the test. Enough removals to close up the world's
// list and the type lists several times.
TEST_F(ComponentTypeIndexTest, AgreesWithAPlainListThroughChurn) {
    struct Made {
        std::string name;
        int kind;  // 0 Base, 1 Derived, 2 Other
        // Reads null once the object is destroyed, which is how the plain list learns of removals
        // without deleting its entry.
        Ref<SceneObject> object;
    };
    std::vector<Made> made;
    // A fixed seed makes every run go through the same sequence.
    std::mt19937 rng(7);
    int next = 0;
    // kinds: bit 0 Base, bit 1 IThing, bit 2 Derived
    auto expected = [&](int kinds, bool includeInactive) {
        // One mask per kind, indexed by Made::kind. Derived is 1 | 2 | 4 = 7, so it matches all
        // three queries; for IThing (2), Base gives 1 & 2 = 0 and is left out.
        static constexpr int KINDS[3] = {1, 1 | 2 | 4, 2};
        Names_ names;
        for (const Made& m : made) {
            // ActiveSelf is enough here because the objects have no parents and their components
            // are never disabled.
            if (!m.object || (!includeInactive && !m.object->ActiveSelf()))
                continue;
            if (KINDS[m.kind] & kinds)
                names.push_back(m.name);
        }
        return names;
    };
    for (int round = 0; round < 40; ++round) {
        const int creations = static_cast<int>(rng() % 60);
        for (int i = 0; i < creations; ++i) {
            const int kind = static_cast<int>(rng() % 3);
            const std::string name = "O" + std::to_string(next++);
            SceneObject& o = SceneObject::Create(name);
            if (kind == 0)
                o.AddComponent<Base>();
            else if (kind == 1)
                o.AddComponent<Derived>();
            else
                o.AddComponent<Other>();
            made.push_back({name, kind, Ref<SceneObject>(&o)});
        }
        for (Made& m : made) {
            if (!m.object)
                continue;
            // Of ten rolls, 0 to 3 destroy the object, 4 flips its activation and 5 to 9 leave it
            // alone. No frame is running, so a destroy takes effect before the queries below.
            const std::uint32_t roll = rng() % 10;
            if (roll < 4)
                Destroy(m.object.Get());
            else if (roll == 4)
                m.object->SetActive(!m.object->ActiveSelf());
        }
        for (bool inactive : {false, true}) {
            EXPECT_EQ(Names<Base>(world, inactive), expected(1, inactive)) << round;
            EXPECT_EQ(Names<IThing>(world, inactive), expected(2, inactive)) << round;
            // Derived is not queried in the first 20 rounds, so its list has to be made from a
            // world that has already seen many removals.
            if (round >= 20) {  // a type first asked for late
                EXPECT_EQ(Names<Derived>(world, inactive), expected(4, inactive)) << round;
            }
        }
    }
}

}  // namespace
