/*
 * Drives three kinds of on-screen stick with scripted touches and mouse positions, and checks the
 * stick outputs and knob positions that result. The multi-touch tests turn world points into
 * pixels through the camera, feed them in as touch events and step one frame for each. The two
 * mouse-driven pads have their drag, release and timer handlers called directly by the test. In
 * all three, the output is the knob's offset from its centre divided by Radi, with the length
 * capped at 1.
 */
#include "game/vehicles/MultiplePads.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "game/vehicles/Pad.h"
#include "game/vehicles/test_pad_Editor.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The main camera at the origin looking along +Z (1280 x 720); the pads 2 m in front of it, the
// left one at x = -1, the right one at x = +1, radius 0.3.
struct MultiplePadsTest : VehicleFixture {
    Camera* camera = nullptr;
    MultiplePads* pads = nullptr;
    Transform* leftKnob = nullptr;
    Transform* rightKnob = nullptr;
    Transform* leftCentre = nullptr;
    Transform* rightCentre = nullptr;
    TextMesh* count = nullptr;
    TextMesh* ended = nullptr;

    // Wires up the whole rig and then runs one frame, so a test body starts with components that
    // have already been stepped once. Whatever they need on their first frame has to be set before
    // that step.
    MultiplePadsTest() {
        Screen::SetSize(1280, 720);
        auto& cam = SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        auto& holder = SceneObject::Create("Pads");
        holder.GetTransform().SetParent(&cam.GetTransform(), false);
        // Two units in front of the camera, the value the first test expects in distCam.
        holder.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
        pads = &holder.AddComponent<MultiplePads>();
        pads->Radi = 0.3f;
        leftCentre = &PadPart("Left Static", {-1.0f, 0.0f, 2.0f}, nullptr);
        rightCentre = &PadPart("Right Static", {1.0f, 0.0f, 2.0f}, nullptr);
        leftKnob = &PadPart("Left Knob", {-1.0f, 0.0f, 2.0f}, "leftPad");
        rightKnob = &PadPart("Right Knob", {1.0f, 0.0f, 2.0f}, "rightPad");
        pads->leftPad.Reset(leftKnob);
        pads->rightPad.Reset(rightKnob);
        pads->leftPad_Static.Reset(leftCentre);
        pads->rightPad_Static.Reset(rightCentre);
        count = &SceneObject::Create("Count").AddComponent<TextMesh>();
        ended = &SceneObject::Create("Ended").AddComponent<TextMesh>();
        pads->txt.Reset(count);
        pads->txtE.Reset(ended);
        world.Step(FRAME);
    }
    // A null tag makes a bare marker, used for the fixed centres. A tagged part also gets a sphere
    // collider, so that a touch has something to land on, and its tag tells left from right.
    Transform& PadPart(const char* name, const Vector3& at, const char* tag) {
        auto& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        if (tag) {
            o.SetTag(tag);
            o.AddComponent<SphereCollider>().SetRadius(0.15f);
        }
        return o.GetTransform();
    }
    // Screen pixel of a world point.
    Vector2 Pixel(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Each event gets its own frame, so two fingers never begin in the same one and their order
    // follows the order of the calls. The id names the finger and stays the same even when its
    // index in the pads shifts.
    void Touch(int id, TouchPhase phase, const Vector3& at) {
        const Vector2 p = Pixel(at);
        input->TouchEvent(id, phase, p.x, p.y);
        world.Step(FRAME);
    }
};

}  // namespace

TEST_F(MultiplePadsTest, ATouchThatBeginsOnAKnobDragsItWithinTheRadius) {
    EXPECT_EQ(pads->distCam, 2.0f);
    EXPECT_TRUE(Input::SimulateMouseWithTouches());
    Touch(0, TouchPhase::Began, {-1.0f, 0.0f, 2.0f});
    EXPECT_EQ(count->text, "1");
    Touch(0, TouchPhase::Moved, {-0.9f, 0.1f, 2.0f});
    // The finger is 0.1 right and 0.1 up, an offset of about 0.14, which is inside the radius of
    // 0.3. Nothing is clamped, and each axis reads 0.1 / 0.3, about 0.333.
    EXPECT_NEAR(pads->X_L, 0.1f / 0.3f, 1e-3f);
    EXPECT_NEAR(pads->Y_L, 0.1f / 0.3f, 1e-3f);
    EXPECT_NEAR((leftKnob->Position() - Vector3(-0.9f, 0.1f, 2.0f)).Magnitude(), 0.0f, 1e-3f);
    // Beyond the radius the knob stays on its rim and the output is a unit vector.
    Touch(0, TouchPhase::Moved, {-1.0f, 0.9f, 2.0f});
    // The finger is 0.9 above the centre, so the knob stops at 0.3 and Y becomes 0.3 / 0.3 = 1.
    EXPECT_NEAR(pads->X_L, 0.0f, 1e-3f);
    EXPECT_NEAR(pads->Y_L, 1.0f, 1e-3f);
    EXPECT_NEAR((leftKnob->Position() - Vector3(-1.0f, 0.3f, 2.0f)).Magnitude(), 0.0f, 1e-3f);
    // Dragging the left knob must leave the right stick's output alone.
    EXPECT_EQ(pads->X_R, 0.0f);
    Touch(0, TouchPhase::Ended, {-1.0f, 0.9f, 2.0f});
    EXPECT_EQ(pads->X_L, 0.0f);
    EXPECT_EQ(pads->Y_L, 0.0f);
    EXPECT_EQ(leftKnob->Position(), leftCentre->Position());
    EXPECT_EQ(ended->text, "ended+leftPad");
}

TEST_F(MultiplePadsTest, AFingerThatSlidesOntoAPadDoesNotMoveIt) {
    Touch(0, TouchPhase::Began, {0.0f, 0.5f, 2.0f});  // lands on nothing
    EXPECT_EQ(pads->Grabbed(0), nullptr);
    Touch(0, TouchPhase::Moved, {1.0f, 0.0f, 2.0f});  // onto the right knob
    // The move before this one ends on the knob's centre, where even a grabbed knob would read
    // zero. Going 0.1 further would show about 0.333 if the pad had been picked up late.
    Touch(0, TouchPhase::Moved, {1.1f, 0.1f, 2.0f});
    EXPECT_EQ(pads->X_R, 0.0f);
    EXPECT_EQ(pads->Y_R, 0.0f);
    EXPECT_EQ(rightKnob->Position(), rightCentre->Position());
}

TEST_F(MultiplePadsTest, LiftingTheFirstOfTwoFingersShiftsTheSecondsSlotDownWithItsPad) {
    Touch(0, TouchPhase::Began, {1.0f, 0.0f, 2.0f});   // right pad, index 0
    Touch(1, TouchPhase::Began, {-1.0f, 0.0f, 2.0f});  // left pad, index 1
    ASSERT_NE(pads->Grabbed(0), nullptr);
    ASSERT_NE(pads->Grabbed(1), nullptr);
    EXPECT_TRUE(pads->Grabbed(0)->CompareTag("rightPad"));
    EXPECT_TRUE(pads->Grabbed(1)->CompareTag("leftPad"));
    Touch(0, TouchPhase::Ended, {1.0f, 0.0f, 2.0f});
    // The second finger's entry has to move from slot 1 to slot 0 together with its pad. If slot 0
    // still held the right pad, the next drag would steer the wrong stick.
    ASSERT_NE(pads->Grabbed(0), nullptr);
    EXPECT_TRUE(pads->Grabbed(0)->CompareTag("leftPad"));
    EXPECT_EQ(pads->Grabbed(1), nullptr);
    // The remaining finger, now touch index 0, still drives the left pad.
    Touch(1, TouchPhase::Moved, {-1.1f, 0.0f, 2.0f});
    EXPECT_NEAR(pads->X_L, -0.1f / 0.3f, 1e-3f);
    EXPECT_EQ(pads->X_R, 0.0f);
}

TEST_F(MultiplePadsTest, TheDragPadFollowsThePointerWithinItsRadiusAndTapsAreTimed) {
    auto& knob = SceneObject::Create("Knob");
    knob.GetTransform().SetPosition({200.0f, 150.0f, 0.0f});
    auto& pad = SceneObject::Create("Pad").AddComponent<Pad>();
    pad.topPad.Reset(&knob.GetTransform());
    pad.trigTime = 0.2f;
    world.Step(FRAME);
    // The test never sets Radi, so 70 comes from the pad itself. The centre is the knob's position
    // from before the first frame, which is why the knob is placed before the step.
    EXPECT_EQ(pad.Radi, 70.0f);
    EXPECT_EQ(pad.InitialPos(), Vector3(200.0f, 150.0f, 0.0f));
    input->SetMousePosition(235.0f, 150.0f);
    world.Step(FRAME);
    pad.ondrag();
    // The pointer is 35 px right of the centre: 35 / 70 = 0.5.
    EXPECT_FLOAT_EQ(pad.X, 0.5f);
    EXPECT_FLOAT_EQ(pad.Y, 0.0f);
    EXPECT_EQ(knob.GetTransform().Position(), Vector3(235.0f, 150.0f, 0.0f));
    input->SetMousePosition(200.0f, 0.0f);  // 150 px below: clamped to the rim
    world.Step(FRAME);
    pad.ondrag();
    EXPECT_FLOAT_EQ(pad.X, 0.0f);
    EXPECT_FLOAT_EQ(pad.Y, -1.0f);
    // The 150 px offset is cut to 70, which puts the knob at y = 150 - 70 = 80.
    EXPECT_EQ(knob.GetTransform().Position(), Vector3(200.0f, 80.0f, 0.0f));
    pad.onrelease();
    EXPECT_EQ(pad.X, 0.0f);
    EXPECT_EQ(knob.GetTransform().Position(), Vector3(200.0f, 150.0f, 0.0f));
    // A short press is a tap, a long one is not.
    pad.StartTimer();
    // Held for 0.1 s, under the trigTime of 0.2, so it counts as a tap. The later press of 0.5 s
    // must also clear the flag that this one leaves true.
    world.Run(0.1f, FRAME);
    pad.StopTimer();
    EXPECT_TRUE(pad.triggered);
    pad.StartTimer();
    world.Run(0.5f, FRAME);
    pad.StopTimer();
    EXPECT_FALSE(pad.triggered);
}

TEST_F(MultiplePadsTest, TheEditorPadTracksTheMouseAtItsDepth) {
    auto& back = SceneObject::Create("Back");
    back.GetTransform().SetPosition({0.0f, 0.0f, 0.3f});
    auto& knob = SceneObject::Create("Top");
    knob.GetTransform().SetPosition({0.0f, 0.0f, 0.3f});
    auto& editor = SceneObject::Create("Editor").AddComponent<test_pad_Editor>();
    editor.topPad.Reset(&knob.GetTransform());
    editor.backPad.Reset(&back.GetTransform());
    editor.Radi = 0.05f;
    world.Step(FRAME);
    // Projected at the pad's own depth of 0.3. At another depth the same pixel would stand for a
    // different sideways offset, and the expected output would no longer follow from it.
    const Vector2 p = Pixel({0.02f, 0.0f, 0.3f});
    input->SetMousePosition(p.x, p.y);
    world.Step(FRAME);
    editor.ondrag();
    // An offset of 0.02 over a radius of 0.05 gives 0.4.
    EXPECT_NEAR(editor.X, 0.4f, 1e-3f);
    EXPECT_NEAR(editor.Y, 0.0f, 1e-3f);
    const Vector2 far = Pixel({0.0f, 0.1f, 0.3f});
    input->SetMousePosition(far.x, far.y);
    world.Step(FRAME);
    editor.ondrag();
    // The pointer is 0.1 up, twice the radius, so the output is capped at 1 and the knob stops at
    // 0.05.
    EXPECT_NEAR(editor.Y, 1.0f, 1e-3f);
    EXPECT_NEAR(knob.GetTransform().Position().y, 0.05f, 1e-3f);
    editor.onrelease();
    EXPECT_EQ(editor.X, 0.0f);
    // The knob has no parent, so its local position equals the world position it was given at the
    // start.
    EXPECT_EQ(knob.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 0.3f));
}
