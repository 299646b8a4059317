#include "engine/physics/CharacterController.h"

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace tarnwick::test {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::Quaternion;
using engine::Vector3;

// Walks its controller at a fixed speed every frame, as a first-person walker does.
class Walker : public engine::Component {
public:
    Vector3 speed = Vector3::zero;
    CharacterController* controller = nullptr;
    void OnFrame() override { controller->SimpleMove(speed); }
};

struct CharacterControllerTest : PhysicsFixture {
    CharacterController* controller = nullptr;
    Walker* walker = nullptr;

    engine::SceneObject& Capsule(const Vector3& feet) {
        auto& o = Object("Walker", feet);
        controller = &o.AddComponent<CharacterController>();
        controller->center = {0, 1, 0};  // the object's position is at the feet
        walker = &o.AddComponent<Walker>();
        walker->controller = controller;
        return o;
    }
    Vector3 Feet() const { return controller->GetTransform().Position(); }
};

TEST_F(CharacterControllerTest, FallsWithGravityAndStandsOnTheGround) {
    Ground();
    Capsule({0, 5, 0});
    Steps(5);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_LT(controller->Velocity().y, -0.5f);
    Run(2.0f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);  // resting on the surface, a skin above it
    Run(1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);  // and it stays there
}

TEST_F(CharacterControllerTest, WalksUpToAWallAndSlidesAlongIt) {
    Ground();
    auto& wall = Object("Wall", {0, 1, 3});
    wall.AddComponent<engine::BoxCollider>().SetSize({20, 2, 1});  // face at z = 2.5
    Capsule({0, 0.01f, 0});
    walker->speed = {1, 0, 2};  // into the wall at an angle
    Run(3.0f);
    EXPECT_NEAR(Feet().z, 2.5f - 0.5f, 0.05f);  // stopped a radius from the face
    EXPECT_GT(Feet().x, 2.5f);                  // but kept moving along it
    EXPECT_EQ(static_cast<int>(controller->Flags()) & static_cast<int>(CollisionFlags::Sides),
              static_cast<int>(CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, WalksUpASlopeBelowItsLimitButNotASteeperOne) {
    Ground({80, 1, 80});
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20.0f, true}, Case{60.0f, false}}) {
        const float a = c.degrees * engine::Mathf::Deg2Rad;
        const float x = c.climbs ? -15.0f : 15.0f;
        // A 10 m ramp whose lower edge lies on the ground at z = 2.
        auto& ramp = Object("Ramp", {x, 5 * std::sin(a) - 0.1f * std::cos(a), 2 + 5 * std::cos(a)},
                            Quaternion::Euler(-c.degrees, 0, 0));
        ramp.AddComponent<engine::BoxCollider>().SetSize({4, 0.2f, 10});
        (void)ramp;
    }
    for (Case c : {Case{20.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        Capsule({c.climbs ? -15.0f : 15.0f, 0.01f, 0});
        walker->speed = {0, 0, 2};
        Run(4.0f);
        if (c.climbs)
            EXPECT_GT(Feet().y, 1.0f);
        else
            EXPECT_LT(Feet().y, 0.5f);
        controller->GetSceneObject().SetActive(false);
    }
}

TEST_F(CharacterControllerTest, NonFiniteMotionIsIgnored) {
    Ground();
    Capsule({0, 0.01f, 0});
    Steps(2);
    const Vector3 before = Feet();
    controller->Move({NAN, 0, 1});
    EXPECT_EQ(Feet(), before);
}

}  // namespace
}  // namespace tarnwick::test
