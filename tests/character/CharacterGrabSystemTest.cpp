/*
 * Checks how a character picks up, carries and drops a crate. A grab joins the crate to the
 * character's body with a hinge joint, hands its two handles to the IK component and lengthens the
 * controller's wall probe; a drop must undo all three. The tests drive this through the grab
 * button, through direct calls, and through death or a disabled controller. Each builds a fresh
 * rig, because a grab changes state shared by the controller, the IK and the crate.
 */
#include "game/character/CharacterGrabSystem.h"

#include <gtest/gtest.h>

#include "game/character/CharacterIKSystem.h"
#include "game/character/GrabObject.h"
#include "game/character/IHealth.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"

using namespace course;
using Tarnwick::INC;
using Tarnwick::Runtime::CharacterGrabSystem;
using Tarnwick::Runtime::CharacterIKSystem;
using Tarnwick::Runtime::GrabObject;

namespace {

constexpr int GRABBABLE = 22;

// The smallest health there is: alive until told otherwise.
class TestHealth : public engine::Component, public Tarnwick::Runtime::IHealth {
public:
    int health = 100;
    int GetHealth() const override { return health; }
    void SetHealth(int value) override { health = value; }
    int GetMaxHealth() const override { return 100; }
    // The maximum stays at 100 whatever is passed in.
    void SetMaxHealth(int) override {}
    bool IsAlive() const override { return health > 0; }
    // There is no clamp: 100 damage takes full health to exactly 0, which IsAlive already counts
    // as dead.
    void TakeDamage(int damage) override { health -= damage; }
};

// The course character facing +z with IK, grabbing and a health, a camera behind it looking
// ahead, and a crate 0.8 m wide and 0.6 m deep on layer 22 in front of it, with two handles.
struct GrabRig : Rig {
    CharacterIKSystem* ik = nullptr;
    CharacterGrabSystem* grab = nullptr;
    TestHealth* health = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* crate = nullptr;
    GrabObject* grabObject = nullptr;
    engine::Transform* leftHandle = nullptr;
    engine::Transform* rightHandle = nullptr;

    GrabRig() : Rig({0, 0, -20}) {
        engine::Scene& scene = world.Scenes().ActiveScene();
        auto animatorController = MakeAnimatorController();
        // The IK pass is off unless the layer asks for it, so the base rig's controller is
        // replaced by one with the flag set.
        animatorController->Layers()[0].iKPass = true;
        animator->SetController(animatorController);
        // Activation is held back until the camera, mask, crate and handles are all wired up.
        world.DeferActivation(true);
        health = &player->AddComponent<TestHealth>();
        ik = &player->AddComponent<CharacterIKSystem>();
        grab = &player->AddComponent<CharacterGrabSystem>();
        camera = &scene.CreateObject("Camera");
        camera->GetTransform().SetPosition({0, 1.8f, -23});
        camera->GetTransform().LookAt({0, 0.3f, -18.8f});
        grab->SetCharacterCamera(&camera->GetTransform());
        // The crate's centre is about 4.5 m from the camera (1.5 m down, 4.2 m ahead), beyond the
        // default range of 2 m.
        grab->SetDetectionRange(6.0f);
        grab->SetMask(engine::LayerMask{1u << GRABBABLE});

        crate = &Box(scene, "Crate", {0, 0.3f, -18.8f}, {0.8f, 0.6f, 0.6f});
        crate->SetLayer(GRABBABLE);
        crate->AddComponent<engine::RigidBody>().SetMass(5.0f);
        grabObject = &crate->AddComponent<GrabObject>();
        // Half the crate's 0.8 m width puts the handles on its side faces; as children of the
        // crate they move and turn with it.
        leftHandle = &Handle("LeftHandle", {-0.4f, 0.1f, 0});
        rightHandle = &Handle("RightHandle", {0.4f, 0.1f, 0});
        grabObject->SetLeftHandIKTarget(leftHandle);
        grabObject->SetRightHandIKTarget(rightHandle);
        world.DeferActivation(false);
    }
    engine::Transform& Handle(const std::string& name, Vector3 local) {
        engine::SceneObject& o = world.Scenes().ActiveScene().CreateObject(name);
        o.GetTransform().SetParent(&crate->GetTransform(), false);
        o.GetTransform().SetLocalPosition(local);
        return o.GetTransform();
    }
    float CheckRange() const { return controller->GetOnWallStopProperties().GetCheckRange(); }
};

TEST(CharacterGrabSystemTest, DefaultsAndWhatItFindsOnItsObject) {
    GrabRig rig;
    EXPECT_FLOAT_EQ(CharacterGrabSystem().GetDetectionRange(), 2.0f);
    EXPECT_EQ(CharacterGrabSystem().GetMask(), engine::LayerMask{});
    EXPECT_EQ(rig.grab->GetController(), rig.controller);
    EXPECT_EQ(rig.grab->GetCharacterIKSystem(), rig.ik);
    EXPECT_EQ(rig.grab->GetCharacterRigidbody(), rig.body);
    EXPECT_EQ(rig.grab->GetHealthInterface(), rig.health);
    const GrabObject g;
    EXPECT_EQ(g.GetAxis(), Vector3(1, 1, 0));
    EXPECT_EQ(g.GetConnectedAnchor(), Vector3(0, 1.25f, 1));
    EXPECT_EQ(g.GetJointSpring(), (engine::JointSpring{100, 0, 0}));
}

TEST(CharacterGrabSystemTest, GrabPressesPickUpAndDropAndTheWallProbeFollows) {
    GrabRig rig;
    rig.Seconds(0.3f);
    EXPECT_FLOAT_EQ(rig.CheckRange(), 0.5f);

    rig.Tap(INC::GRAB);
    ASSERT_EQ(rig.grab->GetCurrentGrabObject(), rig.grabObject);
    // The probe's 0.5 m is doubled and the crate's 0.6 m depth along z is added.
    EXPECT_NEAR(rig.CheckRange(), 2.0f * 0.5f + 0.6f, 1e-5f);  // 1.6
    engine::HingeJoint* joint = rig.grabObject->GetCurrentHingeJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), rig.body);
    EXPECT_FALSE(joint->AutoConfigureConnectedAnchor());
    EXPECT_EQ(joint->ConnectedAnchor(), Vector3(0, 1.25f, 1));
    EXPECT_TRUE(joint->UseSpring());
    EXPECT_EQ(rig.ik->GetLeftHandTarget(), rig.leftHandle);
    EXPECT_EQ(rig.ik->GetRightHandTarget(), rig.rightHandle);

    // Carried: it hangs in front of the character.
    rig.Seconds(1.5f);
    // The default connected anchor, taken from the character's space to the world: 1.25 m up and 1
    // m ahead.
    const Vector3 hold = rig.player->GetTransform().TransformPoint({0, 1.25f, 1});
    EXPECT_LT(Vector3::Distance(rig.crate->GetTransform().Position(), hold), 0.2f);
    EXPECT_GT(rig.ik->GetHandWeight(), 0.95f);

    rig.Tap(INC::GRAB);
    EXPECT_EQ(rig.grab->GetCurrentGrabObject(), nullptr);
    EXPECT_EQ(rig.grabObject->GetCurrentHingeJoint(), nullptr);
    // The drop reverses the sum with a newly measured depth, (1.6 - 0.6) / 2 = 0.5, so a slight
    // tilt of the crate shifts the result; hence the tolerance.
    EXPECT_NEAR(rig.CheckRange(), 0.5f, 0.02f);  // the crate hung straight ahead
    EXPECT_EQ(rig.ik->GetLeftHandTarget(), nullptr);
    EXPECT_EQ(rig.ik->GetRightHandTarget(), nullptr);
    rig.Seconds(1.5f);
    // At rest the centre is 0.3 m up, or 0.4 m if the crate lands on its side, well below the 1.25
    // m it was carried at.
    EXPECT_LT(rig.crate->GetTransform().Position().y, 0.5f);  // fell
}

TEST(CharacterGrabSystemTest, DroppingATurnedObjectMeasuresItsDepthAgain) {
    GrabRig rig;
    rig.Seconds(0.2f);
    // Calling Grab and Drop directly leaves no frame between them, so physics cannot move the
    // crate and the tight tolerances hold.
    rig.grab->Grab(rig.grabObject);
    EXPECT_NEAR(rig.CheckRange(), 1.6f, 1e-5f);
    // Turned a quarter round: 0.8 m deep along z now.
    rig.crate->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    rig.grab->Drop();
    // With the new depth the reversed sum gives (1.6 - 0.8) / 2 = 0.4, not the 0.5 it started
    // from.
    EXPECT_NEAR(rig.CheckRange(), 0.4f, 1e-5f);
}

TEST(CharacterGrabSystemTest, AimingAtNothingOrAtAnObjectItCannotCarryChangesNothing) {
    for (bool plainBox : {true, false}) {
        SCOPED_TRACE(plainBox);
        GrabRig rig;
        rig.Seconds(0.2f);
        if (plainBox) {
            // A box on the layer without the component.
            rig.world.Destroy(rig.grabObject);
            // The frame lets the removal take effect before the button is pressed.
            rig.Frames(1);
        } else {
            // Up and off to the right, so the view misses the crate, which still has its
            // component.
            rig.camera->GetTransform().LookAt({10, 5, -20});
        }
        rig.Tap(INC::GRAB);
        EXPECT_EQ(rig.grab->GetCurrentGrabObject(), nullptr);
        EXPECT_FLOAT_EQ(rig.CheckRange(), 0.5f);
        EXPECT_EQ(rig.ik->GetLeftHandTarget(), nullptr);
        EXPECT_EQ(rig.crate->GetComponent<engine::HingeJoint>(), nullptr);
    }
}

TEST(CharacterGrabSystemTest, DeathOrASwitchedOffControllerDropsInTheSameFrame) {
    for (bool death : {true, false}) {
        SCOPED_TRACE(death);
        GrabRig rig;
        rig.Seconds(0.2f);
        rig.Tap(INC::GRAB);
        rig.Seconds(0.5f);
        // Without something in hand the checks for a drop below would pass for nothing.
        ASSERT_NE(rig.grab->GetCurrentGrabObject(), nullptr);
        const float held = rig.ik->GetHandWeight();
        if (death)
            rig.health->TakeDamage(100);
        else
            rig.controller->Enabled(false);
        // A single frame has to be enough for the drop.
        rig.Frames(1);
        EXPECT_EQ(rig.grab->GetCurrentGrabObject(), nullptr);
        EXPECT_EQ(rig.grabObject->GetCurrentHingeJoint(), nullptr);
        // After only half a second the crate may still be swinging; an error in the measured depth
        // counts half here, so 0.05 allows 0.1 m of it.
        EXPECT_NEAR(rig.CheckRange(), 0.5f, 0.05f);
        // The hands let go through the IK blend.
        EXPECT_EQ(rig.ik->GetLeftHandTarget(), nullptr);
        rig.Seconds(0.5f);
        // Compared with the weight before the drop, since the blend may not have reached 1 by
        // then.
        EXPECT_LT(rig.ik->GetHandWeight(), held * 0.5f);
    }
}

}  // namespace
