#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/HingeJoint.h"
#include "tests/physics/PhysicsFixture.h"

// Removing bodies visits their own joints and leaves holes in the body list that are closed
// later: in whatever order bodies go, the joints of those left keep holding and every remaining
// body goes on being simulated as before.
using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct PhysicsWorldBodyRemovalTest : PhysicsFixture {
    // A swinging chain hung from the world: Top holds on to a world point, Middle to Top, Low
    // to Middle (a hinge whose connected body is gone holds on to the world); Free falls
    // spinning beside it, Rest lies on the ground.
    void BuildChain() {
        Ground();
        RigidBody* above = nullptr;
        const char* names[] = {"Top", "Middle", "Low"};
        for (int i = 0; i < 3; ++i) {
            RigidBody& body =
                DynamicBox(names[i], {0, 6.0f - 1.2f * static_cast<float>(i), 0}, {0.4f, 1, 0.4f});
            auto& hinge = body.GetSceneObject().AddComponent<HingeJoint>();
            hinge.SetAnchor({0, 0.6f, 0});
            hinge.SetAxis({0, 0, 1});
            hinge.SetConnectedBody(above);
            above = &body;
        }
        above->SetVelocity({3, 0, 1});  // the chain swings
        DynamicBox("Free", {3, 6, 0}).SetAngularVelocity({0, 2, 5});
        DynamicBox("Rest", {-3, 0.5f, 0});
    }
    // Where every named body that is left is, to the centimetre.
    std::string Poses() {
        std::string text;
        for (const char* name : {"Top", "Middle", "Low", "Free", "Rest"}) {
            SceneObject* o = world.Find(name);
            if (o == nullptr)
                continue;
            const Vector3 p = o->GetTransform().Position();
            char line[96];
            std::snprintf(line, sizeof line, "%s %.2f %.2f %.2f\n", name, p.x, p.y, p.z);
            text += line;
        }
        return text;
    }
};

TEST_F(PhysicsWorldBodyRemovalTest, RemovingBodiesInAnyOrderKeepsTheRestHeldAndMoving) {
    struct Case {
        std::vector<const char*> removed;  // destroyed in this order, in one frame
        const char* poses;                 // of the others a second later
    };
    const Case cases[] = {
        {{},
         "Top -0.04 6.00 -0.00\nMiddle -0.02 4.80 -0.00\nLow 0.24 3.64 -0.00\nFree 2.47 0.49 "
         "-0.07\nRest -3.00 0.50 0.00\n"},
        {{"Middle"},
         "Top -0.17 6.02 0.00\nLow 0.20 3.82 0.00\nFree 2.47 0.49 -0.07\nRest -3.00 0.50 0.00\n"},
        {{"Top"},
         "Middle 0.18 4.83 0.00\nLow -0.01 3.64 0.00\nFree 2.47 0.49 -0.07\nRest -3.00 0.50 "
         "0.00\n"},
        {{"Low", "Top"}, "Middle 0.02 4.88 0.00\nFree 2.47 0.49 -0.07\nRest -3.00 0.50 0.00\n"},
        {{"Top", "Low"}, "Middle 0.02 4.88 0.00\nFree 2.47 0.49 -0.07\nRest -3.00 0.50 0.00\n"},
        {{"Rest", "Middle", "Free"}, "Top -0.17 6.02 0.00\nLow 0.20 3.82 0.00\n"},
        {{"Free", "Low", "Middle", "Top"}, "Rest -3.00 0.50 0.00\n"},
    };
    for (const Case& c : cases) {
        std::string order;
        for (const char* name : c.removed)
            order += std::string(name) + " ";
        SCOPED_TRACE(order);
        world.Scenes().RegisterBuilder("Empty", [](Scene&, std::string&) { return true; });
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
        BuildChain();
        Run(0.5f);
        for (const char* name : c.removed)
            Destroy(world.Find(name));
        Run(1.0f);
        EXPECT_EQ(Poses(), c.poses);
    }
}

}  // namespace
