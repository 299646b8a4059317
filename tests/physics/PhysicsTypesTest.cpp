/*
 * Checks that physics components read from scene-file text end up configured and behaving like
 * ones set up through their setters, and that bad values stop a load. The fixture fills a type
 * registry, installs the loader and registers a named builder, and each test then triggers its
 * loads by scene name. The comparison test loads the file scene, builds a twin 20 m away, steps
 * both in the same world and compares poses after removing the offset. The failure tests capture
 * the log and look for the file name followed by the path of the offending field.
 */
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DebugLog.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

// A sled on an icy 30-degree ramp and a sprung door hinged to a kinematic frame, written as a
// scene file. The same scene is then built in code beside it (20 m along +Z): both must behave
// alike.
constexpr const char* SCENE = R"({
  "settings": {
    "layers": {"8": "Ground", "9": "Ghost"},
    "collisionMatrix": {"ignore": [["Ground", "Ghost"]]}
  },
  "assets": {
    "Ice": {"type": "PhysicMaterial",
            "fields": {"name": "Ice", "staticFriction": 0.02, "dynamicFriction": 0.02,
                       "frictionCombine": "Minimum"}}
  },
  "objects": [
    {"name": "Ramp", "layer": "Ground", "transform": {"rotation": [0, 0, 30]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 4], "material": "Ice"}}]},
    {"name": "Sled", "transform": {"position": [-0.5, 0.8660254, 0], "rotation": [0, 0, 30]},
     "components": [
       {"type": "BoxCollider"},
       {"type": "RigidBody", "fields": {"mass": 5, "angularDrag": 0.5}}]},
    {"name": "Ghost", "layer": "Ghost", "transform": {"position": [-0.5, 3, 0]},
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}, {"type": "RigidBody"}]},
    {"name": "Frame", "transform": {"position": [30, 3, 0]},
     "components": [
       {"type": "SphereCollider", "fields": {"radius": 0.1}},
       {"type": "RigidBody", "fields": {"isKinematic": true}}]},
    {"name": "Door", "transform": {"position": [30.5, 1, 0]},
     "components": [
       {"type": "BoxCollider", "fields": {"size": [1, 2, 0.1]}},
       {"type": "RigidBody", "fields": {"useGravity": false}},
       {"type": "HingeJoint", "fields": {
          "connectedBody": "@Frame", "anchor": [-0.5, 0, 0], "axis": [0, 3, 0],
          "useSpring": true, "spring": {"spring": 20, "damper": 4, "targetPosition": 30}}}]}
  ]
})";

struct PhysicsTypesTest : PhysicsFixture {
    TypeRegistry registry;

    // The types go into the registry before it is handed to the loader. The builder only stores a
    // lambda here: the text is parsed when a test loads "Physics", using the registry held by this
    // fixture.
    PhysicsTypesTest() {
        RegisterCoreTypes(registry);
        RegisterPhysicsTypes(registry);
        std::string error;
        EXPECT_TRUE(SceneLoader::Install(world.Scenes(), registry, "", error)) << error;
        world.Scenes().RegisterBuilder("Physics", [this](Scene& scene, std::string& e) {
            return SceneLoader(registry).LoadText(scene, SCENE, "Physics.json", e);
        });
    }
    // Searches the active scene, so a scene has to be loaded first. Fetch by name before calling
    // BuildInCode, which creates objects with the same names as the file's.
    template <class T>
    T& Get(const std::string& path) {
        SceneObject* o = world.Scenes().ActiveScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o->GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // The scene file's content, built in code `offset` away.
    struct Twin {
        RigidBody* sled;
        RigidBody* ghost;
        HingeJoint* hinge;
    };
    // Call this after loading "Physics": it puts the ramp on layer 8 and the ghost on layer 9 but
    // does not make those layers ignore each other. That setting comes from the file's
    // collisionMatrix.
    Twin BuildInCode(const Vector3& offset) {
        auto ice = std::make_shared<PhysicMaterial>("Ice");
        ice->staticFriction = ice->dynamicFriction = 0.02f;
        // Minimum takes the lower friction of the touching pair, so the ice's 0.02 caps it
        // whatever the sled's own material says. A 30-degree slope has a tangent of about 0.58,
        // far above 0.02, so the sled must slide.
        ice->frictionCombine = PhysicMaterialCombine::Minimum;
        const Quaternion tilt = Quaternion::Euler(0, 0, 30);
        auto& ramp = Object("Ramp", offset, tilt);
        ramp.SetLayer(8);
        auto& rampBox = ramp.AddComponent<BoxCollider>();
        rampBox.SetSize({20, 1, 4});
        rampBox.SetMaterial(ice);
        // The offset is one unit along the ramp's tilted normal, (-sin 30, cos 30) = (-0.5,
        // 0.866). That is the ramp's half thickness of 0.5 plus half of a one-unit box, so the
        // sled starts flush with the surface.
        auto& sledObject = Object("Sled", offset + Vector3{-0.5f, 0.8660254f, 0}, tilt);
        sledObject.AddComponent<BoxCollider>();
        auto& sled = sledObject.AddComponent<RigidBody>();
        sled.SetMass(5);
        sled.SetAngularDrag(0.5f);
        auto& ghostObject = Object("Ghost", offset + Vector3{-0.5f, 3, 0});
        ghostObject.SetLayer(9);
        ghostObject.AddComponent<SphereCollider>().SetRadius(0.25f);
        auto& ghost = ghostObject.AddComponent<RigidBody>();
        auto& frameObject = Object("Frame", offset + Vector3{30, 3, 0});
        frameObject.AddComponent<SphereCollider>().SetRadius(0.1f);
        auto& frame = frameObject.AddComponent<RigidBody>();
        frame.SetIsKinematic(true);
        auto& doorObject = Object("Door", offset + Vector3{30.5f, 1, 0});
        doorObject.AddComponent<BoxCollider>().SetSize({1, 2, 0.1f});
        doorObject.AddComponent<RigidBody>().SetUseGravity(false);
        auto& hinge = doorObject.AddComponent<HingeJoint>();
        hinge.SetConnectedBody(&frame);
        // The door is 1 wide and centred at x = 30.5, so an anchor of -0.5 puts the hinge on its
        // edge at x = 30, in line with the frame.
        hinge.SetAnchor({-0.5f, 0, 0});
        hinge.SetAxis({0, 3, 0});
        hinge.SetUseSpring(true);
        // Same order as in the file: spring 20, damper 4, target position 30.
        hinge.SetSpring({20, 4, 30});
        return {&sled, &ghost, &hinge};
    }
};

TEST_F(PhysicsTypesTest, SceneFileConfiguresBodiesCollidersMaterialsAndJointsAsCodeDoes) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Physics"));
    // Fields read back as written.
    auto& ramp = Get<BoxCollider>("Ramp");
    ASSERT_NE(ramp.SharedMaterial(), nullptr);
    EXPECT_EQ(ramp.SharedMaterial()->name, "Ice");
    EXPECT_EQ(ramp.SharedMaterial()->frictionCombine, PhysicMaterialCombine::Minimum);
    // 0.02 has no exact binary form, hence the tolerant comparison; 5 and 0.5 below are exact and
    // can be compared with EXPECT_EQ.
    EXPECT_FLOAT_EQ(ramp.SharedMaterial()->staticFriction, 0.02f);
    EXPECT_EQ(ramp.Size(), Vector3(20, 1, 4));
    auto& sled = Get<RigidBody>("Sled");
    EXPECT_EQ(sled.Mass(), 5.0f);
    EXPECT_EQ(sled.AngularDrag(), 0.5f);
    auto& ghost = Get<RigidBody>("Ghost");
    auto& frame = Get<RigidBody>("Frame");
    EXPECT_TRUE(frame.IsKinematic());
    auto& hinge = Get<HingeJoint>("Door");
    // The file's "@Frame" names an object, yet the joint must end up with that object's RigidBody.
    EXPECT_EQ(hinge.ConnectedBody(), &frame);
    // The axis reads back with its length of 3, not normalised.
    EXPECT_EQ(hinge.Axis(), Vector3(0, 3, 0));
    EXPECT_TRUE(hinge.UseSpring());
    EXPECT_EQ(hinge.Spring(), (JointSpring{20, 4, 30}));
    // The file ignores the pair by layer name; this checks that it reached layer numbers 8 and 9.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));

    // Both ramps are 4 wide in Z, so they span -2 to 2 and 18 to 22 and cannot touch.
    const Vector3 offset{0, 0, 20};
    const Twin twin = BuildInCode(offset);
    const Vector3 sledStart = sled.Position();
    Run(1.5f);
    // The sled slides on the ice (and the twin in code with it), the ghost falls through the
    // ramp; then the door swings to its spring's target.
    EXPECT_GT((sled.Position() - sledStart).Magnitude(), 3.0f);
    // Taking the offset away brings the twin into the file scene's place, so only a real
    // difference in motion remains, with 1 cm allowed.
    EXPECT_NEAR((twin.sled->Position() - offset - sled.Position()).Magnitude(), 0.0f, 0.01f);
    // At x = -0.5 the tilted slab spans roughly y = 0.29 down to -0.87, so -2 is well beneath it.
    EXPECT_LT(ghost.Position().y, -2.0f);
    EXPECT_NEAR((twin.ghost->Position() - offset - ghost.Position()).Magnitude(), 0.0f, 0.01f);
    Run(3.5f);
    EXPECT_NEAR(hinge.Angle(), 30.0f, 2.0f);
    // The two doors must agree more closely with each other (0.1) than with the spring's target
    // (2).
    EXPECT_NEAR(twin.hinge->Angle(), hinge.Angle(), 0.1f);
}

TEST_F(PhysicsTypesTest, BadPhysicsFieldsInAFileAreReportedWithTheirPath) {
    LogCapture capture;
    world.Scenes().RegisterBuilder("Broken", [this](Scene& scene, std::string& e) {
        return SceneLoader(registry).LoadText(scene, R"({"objects": [
            {"name": "Door", "components": [
              {"type": "HingeJoint", "fields": {"spring": {"damper": "soft"}}},
              {"type": "BoxCollider", "fields": {"material": "Nowhere"}}]}]})",
                                              "Broken.json", e);
    });
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    // Both messages must come from the single load above, so the loader has to carry on past the
    // first bad field. The path goes down into the nested spring value, to damper.
    EXPECT_TRUE(capture.Contains("Broken.json: /objects/0/components/0/fields/spring/damper"));
    EXPECT_TRUE(capture.Contains("Broken.json: /objects/0/components/1/fields/material"));
}

// Values that would throw a body out of the world in one step (a mass or a speed of 1e30, a
// collider a light year wide) are refused by a scene file with their path and the range.
TEST_F(PhysicsTypesTest, FarOutOfRangeBodyAndShapeValuesAreRefusedWithTheirPath) {
    // components is the JSON array placed in the scene text; path is what should follow
    // "/objects/0" in the message.
    struct Case {
        const char* components;
        const char* path;
    };
    // Each case has one bad field. For vectors the expected path stops at the field name, without
    // the index of the bad element, and -1e7 covers the negative side.
    const Case cases[] = {
        {R"([{"type": "RigidBody", "fields": {"mass": 1e30}}])", "/components/0/fields/mass"},
        {R"([{"type": "RigidBody", "fields": {"velocity": [0, 1e30, 0]}}])",
         "/components/0/fields/velocity"},
        {R"([{"type": "RigidBody", "fields": {"angularVelocity": [-1e7, 0, 0]}}])",
         "/components/0/fields/angularVelocity"},
        {R"([{"type": "RigidBody", "fields": {"centerOfMass": [0, 0, 1e30]}}])",
         "/components/0/fields/centerOfMass"},
        {R"([{"type": "RigidBody", "fields": {"inertiaTensor": [1e30, 1, 1]}}])",
         "/components/0/fields/inertiaTensor"},
        {R"([{"type": "SphereCollider", "fields": {"radius": 1e30}}])",
         "/components/0/fields/radius"},
        {R"([{"type": "BoxCollider", "fields": {"size": [1, 1e30, 1]}}])",
         "/components/0/fields/size"},
        {R"([{"type": "BoxCollider", "fields": {"center": [1e30, 0, 0]}}])",
         "/components/0/fields/center"},
        {R"([{"type": "CapsuleCollider", "fields": {"height": 1e30}}])",
         "/components/0/fields/height"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh capture per case, so that a message from an earlier one cannot satisfy the
        // checks.
        LogCapture capture;
        const std::string name = "Far" + std::to_string(n++);
        const std::string text =
            std::string(R"({"objects": [{"name": "Thing", "components": )") + c.components + "}]}";
        // Text and name are captured by value because the builder stays registered after this
        // iteration's locals are gone.
        world.Scenes().RegisterBuilder(name, [this, text, name](Scene& scene, std::string& e) {
            return SceneLoader(registry).LoadText(scene, text, name + ".json", e);
        });
        EXPECT_FALSE(world.Scenes().LoadSceneNow(name)) << c.components;
        // For the first case this looks for "Far0.json: /objects/0/components/0/fields/mass".
        EXPECT_TRUE(capture.Contains(name + ".json: /objects/0" + c.path)) << c.components;
        // Shows that the value was refused for its range and not for some other error at the same
        // path.
        EXPECT_TRUE(capture.Contains("is outside")) << c.components;
    }
    // The largest values still load.
    world.Scenes().RegisterBuilder("Large", [this](Scene& scene, std::string& e) {
        return SceneLoader(registry).LoadText(scene, R"({"objects": [{"name": "Thing",
            "components": [{"type": "BoxCollider", "fields": {"size": [100000, 1, 1]}},
                           {"type": "RigidBody", "fields": {"mass": 1e9}}]}]})",
                                              "Large.json", e);
    });
    EXPECT_TRUE(world.Scenes().LoadSceneNow("Large"));
}

}  // namespace
