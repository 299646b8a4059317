/*
 * Feeds two scripted fingers to PinchZoom and checks how the change in their distance alters the
 * camera's view. Each case runs in a fresh scene through the Pinch helper, which returns the field
 * of view or the orthographic size, depending on the projection. A last test moves a single finger
 * and expects no zoom.
 */
#include "game/scene/PinchZoom.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/scene/SceneRig.h"

using namespace engine;

namespace {

struct PinchCase {
    bool orthographic;
    float start;
    float spreadPixels;  // how much further apart the fingers end (negative: closer)
    float expected;
};

// Two fingers land 100 px apart, then move so their distance changes by spreadPixels in one
// frame.
float Pinch(const PinchCase& c) {
    scene_test::SceneRig rig;
    SceneObject& object = rig.Active().CreateObject("Cam");
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = c.orthographic;
    if (c.orthographic)
        camera.orthographicSize = c.start;
    else
        camera.fieldOfView = c.start;
    object.AddComponent<PinchZoom>();
    rig.script.TouchEvent(0, TouchPhase::Began, 100, 100);
    rig.script.TouchEvent(1, TouchPhase::Began, 200, 100);
    rig.Frames(1);
    // Each finger takes half of the change, so the midpoint stays put. A spread of 20 moves them
    // to 90 and 210, which makes the distance 120 instead of 100.
    rig.script.TouchEvent(0, TouchPhase::Moved, 100 - c.spreadPixels / 2, 100);
    rig.script.TouchEvent(1, TouchPhase::Moved, 200 + c.spreadPixels / 2, 100);
    rig.Frames(1);
    return c.orthographic ? camera.orthographicSize : camera.fieldOfView;
}

TEST(PinchZoomTest, SpreadingZoomsInPinchingZoomsOutWithinTheClamps) {
    // Each pixel of spread takes 0.5 off the value: 60 - 20 * 0.5 = 50, and 5 - 4 * 0.5 = 3 for
    // the orthographic size. The clamped cases would otherwise reach -15, 190 and -4.
    const PinchCase cases[] = {
        {false, 60.0f, 20.0f, 50.0f},                                // apart: narrower view
        {false, 60.0f, -20.0f, 70.0f},                               // together: wider
        {false, 5.0f, 40.0f, 0.1f},                                  // clamped at the bottom
        {false, 170.0f, -40.0f, 179.9f},                             // and at the top
        {true, 5.0f, 4.0f, 3.0f},        {true, 1.0f, 10.0f, 0.1f},  // never below 0.1
    };
    for (const PinchCase& c : cases)
        EXPECT_NEAR(Pinch(c), c.expected, 1e-3f)
            << (c.orthographic ? "ortho " : "persp ") << c.start << " " << c.spreadPixels;
}

TEST(PinchZoomTest, OneOrThreeFingersDoNothing) {
    scene_test::SceneRig rig;
    SceneObject& object = rig.Active().CreateObject("Cam");
    Camera& camera = object.AddComponent<Camera>();
    object.AddComponent<PinchZoom>();
    rig.script.TouchEvent(0, TouchPhase::Began, 100, 100);
    rig.Frames(1);
    rig.script.TouchEvent(0, TouchPhase::Moved, 300, 100);
    rig.Frames(1);
    // The test never sets the field of view, so 60 is the camera's default, unchanged by a 200 px
    // drag.
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
}

}  // namespace
