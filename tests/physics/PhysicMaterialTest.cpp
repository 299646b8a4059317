/*
 * Checks how the friction and bounce values of two touching materials are merged into one, first
 * as plain arithmetic and then by what bodies do in a simulated world. Slide builds a tilted ramp
 * with a box on it and returns the distance the box travels, so a test only has to pick two
 * materials and say whether the box holds or slides. Material makes those inputs. The later tests
 * change a material while the box rests or sleeps on the ramp, and the last one measures how high
 * a dropped ball rises again.
 */
#include "engine/physics/PhysicMaterial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

using C = PhysicMaterialCombine;

// When the two modes differ, the higher one decides for both sides, in the order Average, Minimum,
// Multiply, Maximum.
TEST(PhysicMaterialCombineTest, HigherRankedModeWins) {
    struct Case {
        float a;
        C modeA;
        float b;
        C modeB;
        float expected;
    };
    // With 0.2 and 0.6, the results are 0.4 for Average, 0.2 for Minimum, 0.12 for Multiply and
    // 0.6 for Maximum, so the expected number shows which mode won.
    const Case cases[] = {
        {0.2f, C::Average, 0.6f, C::Average, 0.4f},   {0.2f, C::Average, 0.6f, C::Minimum, 0.2f},
        {0.2f, C::Minimum, 0.6f, C::Multiply, 0.12f}, {0.2f, C::Multiply, 0.6f, C::Maximum, 0.6f},
        {0.2f, C::Maximum, 0.6f, C::Minimum, 0.6f},   {0.2f, C::Multiply, 0.6f, C::Average, 0.12f},
        {0.2f, C::Minimum, 0.6f, C::Average, 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PhysicMaterial::Combine(c.a, c.modeA, c.b, c.modeB), c.expected, 1e-6f);
        // The same pair with its sides swapped must give the same result, because the order in
        // which two colliders meet must not matter.
        EXPECT_NEAR(PhysicMaterial::Combine(c.b, c.modeB, c.a, c.modeA), c.expected, 1e-6f);
    }
}

struct RampTest : PhysicsFixture {
    // A box set on a 30-degree ramp; returns how far it slid along the ramp in 2 s.
    float Slide(std::shared_ptr<PhysicMaterial> rampMaterial,
                std::shared_ptr<PhysicMaterial> boxMaterial) {
        const Quaternion tilt = Quaternion::Euler(0, 0, 30);
        auto& ramp = Object("Ramp", Vector3::zero, tilt).AddComponent<BoxCollider>();
        ramp.SetSize({20, 1, 4});
        ramp.SetSharedMaterial(std::move(rampMaterial));
        const Vector3 up = tilt * Vector3::up;
        // Half the ramp's thickness plus half the box is 0.5 + 0.5 = 1.0 along the tilted up
        // direction, so the box starts with its face just on the ramp.
        auto& body = DynamicBox("Box", up * 1.0f, {1, 1, 1}, tilt);
        body.GetSceneObject().GetComponent<BoxCollider>()->SetSharedMaterial(
            std::move(boxMaterial));
        Run(0.3f);  // settle onto the surface
        const Vector3 start = body.Position();
        Run(2.0f);
        return (body.Position() - start).Magnitude();
    }
};

std::shared_ptr<PhysicMaterial> Material(float friction, C combine) {
    auto m = std::make_shared<PhysicMaterial>();
    // Static and dynamic friction are equal here, so one number decides both whether the box
    // starts to move and how fast it slides.
    m->staticFriction = m->dynamicFriction = friction;
    m->frictionCombine = combine;
    return m;
}

// tan(30 deg) = 0.577: a combined friction above it holds the box, below it lets it slide.
TEST_F(RampTest, AverageOfHighFrictionsHolds) {
    EXPECT_LT(Slide(Material(0.7f, C::Average), Material(0.9f, C::Average)), 0.02f);
}
TEST_F(RampTest, MinimumBeatsAverageAndSlides) {
    // Minimum gives 0.3, which leaves 9.81 * (0.5 - 0.3 * 0.866) = 2.4 m/s2 down the ramp, or more
    // than 4 m in 2 s. The limit of 1 m is far below that.
    EXPECT_GT(Slide(Material(0.9f, C::Average), Material(0.3f, C::Minimum)), 1.0f);
}
TEST_F(RampTest, MultiplyBeatsMinimum) {
    // 0.9 * 0.7 = 0.63 holds.
    EXPECT_LT(Slide(Material(0.9f, C::Minimum), Material(0.7f, C::Multiply)), 0.02f);
}
TEST_F(RampTest, MultiplyOfTwoHoldingFrictionsSlides) {
    // 0.8 * 0.6 = 0.48 slides although either friction alone (or their minimum) would hold.
    EXPECT_GT(Slide(Material(0.8f, C::Minimum), Material(0.6f, C::Multiply)), 1.0f);
}
TEST_F(RampTest, MaximumBeatsMultiplyAndHolds) {
    EXPECT_LT(Slide(Material(0.1f, C::Multiply), Material(0.8f, C::Maximum)), 0.02f);
}
TEST_F(RampTest, StaticFrictionHoldsUntilTheBoxSlides) {
    // Holds on static friction 0.7; dynamic 0.1 only matters once it moves.
    auto m = std::make_shared<PhysicMaterial>();
    m->staticFriction = 0.7f;
    m->dynamicFriction = 0.1f;
    m->frictionCombine = C::Maximum;
    EXPECT_LT(Slide(Material(0.0f, C::Average), m), 0.02f);
}

TEST_F(RampTest, MaterialSwapTakesEffectNextStep) {
    const Quaternion tilt = Quaternion::Euler(0, 0, 30);
    auto& ramp = Object("Ramp", Vector3::zero, tilt).AddComponent<BoxCollider>();
    ramp.SetSize({20, 1, 4});
    const Vector3 up = tilt * Vector3::up;
    auto& body = DynamicBox("Box", up * 1.0f, {1, 1, 1}, tilt);
    auto& box = *body.GetSceneObject().GetComponent<BoxCollider>();
    box.SetSharedMaterial(Material(1.0f, C::Maximum));
    Run(0.5f);
    const Vector3 held = body.Position();
    Run(0.5f);
    EXPECT_LT((body.Position() - held).Magnitude(), 0.01f);
    box.SetSharedMaterial(Material(0.0f, C::Maximum));  // maximum of 0 and 0.6 is still 0.6
    Run(0.5f);
    EXPECT_LT((body.Position() - held).Magnitude(), 0.02f);
    // Minimum gives 0 against the ramp's 0.6. Without friction the box covers about 0.5 * 4.9 *
    // 0.5^2 = 0.6 m in the half second, twice the limit below.
    box.SetSharedMaterial(Material(0.0f, C::Minimum));
    Run(0.5f);
    EXPECT_GT((body.Position() - held).Magnitude(), 0.3f);
}

// A box held by friction on the ramp long enough to fall asleep: each way of making the contact
// slippery takes effect in the next step, though nothing else disturbs the sleeping box.
TEST_F(RampTest, MaterialChangesWakeASleepingBoxInTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& ramp, BoxCollider& box)> change;
    };
    const Case cases[] = {
        {"another material on the box",
         [](BoxCollider&, BoxCollider& box) { box.SetSharedMaterial(Material(0.0f, C::Minimum)); }},
        {"another material on the static ramp",
         [](BoxCollider& ramp, BoxCollider&) {
             ramp.SetSharedMaterial(Material(0.0f, C::Minimum));
         }},
        {"a field of the box's shared material",
         [](BoxCollider&, BoxCollider& box) {
             // These writes go straight to the material's fields and call nothing on the collider,
             // so the change has to be noticed without a setter to announce it.
             box.SharedMaterial()->staticFriction = 0.0f;
             box.SharedMaterial()->dynamicFriction = 0.0f;
             box.SharedMaterial()->frictionCombine = C::Minimum;
         }},
    };
    // The scenes of earlier cases stay in the world, so each case is set 10 m further along z,
    // clear of ramps that are 4 m wide.
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion tilt = Quaternion::Euler(0, 0, 30);
        auto& ramp = Object("Ramp", {0, 0, z}, tilt).AddComponent<BoxCollider>();
        ramp.SetSize({20, 1, 4});
        const Vector3 up = tilt * Vector3::up;
        auto& body = DynamicBox("Box", up * 1.0f + Vector3{0, 0, z}, {1, 1, 1}, tilt);
        auto& box = *body.GetSceneObject().GetComponent<BoxCollider>();
        box.SetSharedMaterial(Material(1.0f, C::Average));  // 0.8 with the ramp's default
        z += 10.0f;
        Run(4.0f);
        // The wake-up check below proves something only if the box really was asleep before the
        // change.
        ASSERT_TRUE(body.IsSleeping());
        const Vector3 held = body.Position();
        c.change(ramp, box);
        Steps(1);
        EXPECT_FALSE(body.IsSleeping());
        // Frictionless from this very step on: g sin 30 * dt.
        EXPECT_NEAR(body.Velocity().Magnitude(), 9.81f * 0.5f * STEP, 0.005f);
        Run(0.5f);
        EXPECT_GT((body.Position() - held).Magnitude(), 0.3f);
    }
}

// Bounce combines like friction: a ball dropped 2 m rises again by bounce^2 of that height.
TEST_F(RampTest, BounceCombineTable) {
    struct Case {
        float ball;
        C ballMode;
        float ground;
        C groundMode;
        float combined;
    };
    // Each expected height follows from the combined value: 0.8 and 0.5 under Multiply give 0.4,
    // and 2 m * 0.4^2 = 0.32 m.
    const Case cases[] = {
        {1.0f, C::Average, 0.0f, C::Average, 0.5f},  {1.0f, C::Minimum, 0.0f, C::Average, 0.0f},
        {0.8f, C::Multiply, 0.5f, C::Minimum, 0.4f}, {0.9f, C::Maximum, 0.0f, C::Multiply, 0.9f},
        {0.0f, C::Average, 0.9f, C::Maximum, 0.9f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball << ", ground " << c.ground);
        auto& ground = Object("Ground", {x, -0.5f, 0}).AddComponent<BoxCollider>();
        ground.SetSize({4, 1, 4});
        auto groundMaterial = std::make_shared<PhysicMaterial>();
        groundMaterial->bounciness = c.ground;
        groundMaterial->bounceCombine = c.groundMode;
        ground.SetSharedMaterial(groundMaterial);
        auto& ball = DynamicSphere("Ball", {x, 2.5f, 0});
        auto ballMaterial = std::make_shared<PhysicMaterial>();
        ballMaterial->bounciness = c.ball;
        ballMaterial->bounceCombine = c.ballMode;
        ball.GetSceneObject().GetComponent<SphereCollider>()->SetSharedMaterial(ballMaterial);
        x += 10.0f;
        Run(0.8f);  // lands after 0.64 s
        // Tracking starts only after the landing, because the ball's starting height of 2 m would
        // otherwise be taken for the top. The rebound peaks fall inside the 1.2 s that follow: for
        // 0.9 the ball rises for 0.57 s and peaks about 1.21 s after the drop.
        float top = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            top = std::max(top, ball.Position().y - 0.5f);
        }
        EXPECT_NEAR(top, 2.0f * c.combined * c.combined, 0.1f + 0.1f * c.combined);
    }
}

}  // namespace
