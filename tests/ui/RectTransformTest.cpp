/*
 * Checks where laid-out rectangles end up on the screen, and that hit testing and point conversion
 * agree with that place. The first test compares the layout with a rectangle computed
 * independently from the anchors, pivot and size; the later ones use fixed numbers for nesting,
 * offsets, overlay canvases and a canvas seen through a camera. The pattern is to set the
 * rectangle, run the UI layout for a given screen size, and then read corners or cast points.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/ui/UiTestScene.h"

namespace engine::ui::test {
namespace {

// The size is a sizeDelta, not a final size: it is added to the span between the anchors, so it
// may be zero or negative for a stretched element.
struct Layout {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

// Where the rectangle must be on the screen, worked out by hand from the definitions: the
// anchor reference point lerps the anchors by the pivot, the size adds sizeDelta to the anchored
// span, and one canvas unit is `scale` pixels.
Rect ExpectedScreenRect(const Layout& l, Vector2 screen, float scale) {
    const Vector2 canvas{screen.x / scale, screen.y / scale};
    const Vector2 span{canvas.x * (l.anchorMax.x - l.anchorMin.x) + l.size.x,
                       canvas.y * (l.anchorMax.y - l.anchorMin.y) + l.size.y};
    const Vector2 ref{canvas.x * (l.anchorMin.x + (l.anchorMax.x - l.anchorMin.x) * l.pivot.x),
                      canvas.y * (l.anchorMin.y + (l.anchorMax.y - l.anchorMin.y) * l.pivot.y)};
    // The last layout of the test on 1280 x 720 at scale 1: span is 1280 * 0.4 - 10 = 502 by 720 *
    // 0.2 + 30 = 174, ref is (384, 180), and min is 384 + 15 - 0.25 * 502 = 273.5 by 180 - 20 -
    // 0.75 * 174 = 29.5.
    const Vector2 min{ref.x + l.position.x - l.pivot.x * span.x,
                      ref.y + l.position.y - l.pivot.y * span.y};
    return {min.x * scale, min.y * scale, span.x * scale, span.y * scale};
}

class RectLayout : public UiScene {};

TEST_F(RectLayout, HitTestingFollowsAnchorsPivotAndSizeOnEveryScreenAndScaler) {
    const Layout layouts[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 30}},       // a built button
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}},                        // joystick area
        {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}},                         // left half
        {{1, 1}, {1, 1}, {1, 1}, {-12, -12}, {110, 40}},                     // top-right corner
        {{0.2f, 0.1f}, {0.6f, 0.3f}, {0.25f, 0.75f}, {15, -20}, {-10, 30}},  // stretched, offset
    };
    const Vector2 screens[] = {{1280, 720}, {1920, 1080}, {1080, 2400}};
    const UiScaleMode modes[] = {UiScaleMode::ConstantPixelSize, UiScaleMode::ScaleWithScreenSize};
    // One element serves all combinations, so the loop has to set all five properties on each
    // pass, or values of the previous layout would remain.
    SceneObject& element = Element("E");
    CanvasScaler* scaler = canvasObject->GetComponent<CanvasScaler>();
    for (UiScaleMode mode : modes) {
        scaler->SetUiScaleMode(mode);
        for (Vector2 screen : screens) {
            const float scale = scaler->ComputeScaleFactor(screen);
            for (const Layout& l : layouts) {
                RectTransform* r = element.GetComponent<RectTransform>();
                r->SetAnchorMin(l.anchorMin);
                r->SetAnchorMax(l.anchorMax);
                r->SetPivot(l.pivot);
                r->SetAnchoredPosition(l.position);
                r->SetSizeDelta(l.size);
                // The corners and the raycasts below are read after a layout for this very screen,
                // with the scaler mode chosen above.
                ui->Layout(screen);
                const Rect want = ExpectedScreenRect(l, screen, scale);
                SCOPED_TRACE(testing::Message()
                             << "screen " << screen.x << "x" << screen.y << " scale " << scale
                             << " rect " << want.x << "," << want.y << " " << want.width << "x"
                             << want.height);
                // Corner 0 is the lower left and corner 2 the upper right. On an overlay canvas
                // world positions are screen pixels, so they compare directly with the expected
                // rectangle.
                Vector3 corners[4];
                r->GetWorldCorners(corners);
                EXPECT_NEAR(corners[0].x, want.x, 0.01f);
                EXPECT_NEAR(corners[0].y, want.y, 0.01f);
                EXPECT_NEAR(corners[2].x, want.XMax(), 0.01f);
                EXPECT_NEAR(corners[2].y, want.YMax(), 0.01f);
                RaycastResult hit;
                // The points keep one pixel away from the edges, so the 0.01 tolerance on the
                // corners cannot change the answer and the test does not settle whether an edge
                // itself counts as inside.
                const Vector2 inside[] = {
                    {want.x + 1, want.y + 1}, {want.XMax() - 1, want.YMax() - 1}, want.Center()};
                for (Vector2 p : inside) {
                    EXPECT_TRUE(ui->Raycast(p, hit) && hit.gameObject.Get() == &element)
                        << p.x << "," << p.y;
                }
                // Each point crosses one edge only and stays centred on the other axis, so a
                // failure names the wrong edge. The canvas object carries no Image, so nothing
                // else is there to be hit.
                const Vector2 outside[] = {{want.x - 1, want.Center().y},
                                           {want.XMax() + 1, want.Center().y},
                                           {want.Center().x, want.y - 1},
                                           {want.Center().x, want.YMax() + 1}};
                for (Vector2 p : outside)
                    EXPECT_FALSE(ui->Raycast(p, hit)) << p.x << "," << p.y;
            }
        }
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentWhenItMovesOrResizes) {
    // The panel covers (100, 100) to (300, 200). The fill is stretched over it and 20 units
    // smaller on both axes, which leaves a margin of 10 on each side.
    SceneObject& panel = Element("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    SceneObject& fill = Element("Fill", &panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    ui->Layout({1280, 720});
    Vector3 c[4];
    fill.GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(110, 110, 0));
    EXPECT_EQ(c[2], Vector3(290, 190, 0));
    // Only the panel changes. It now covers (0, 0) to (400, 300), and the fill must pick that up
    // through its anchors at the next layout.
    panel.GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    ui->Layout({1280, 720});
    fill.GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(10, 10, 0));
    EXPECT_EQ(c[2], Vector3(390, 290, 0));
}

TEST_F(RectLayout, OffsetsAndLocalPositionAreAnotherWayToSayTheSame) {
    SceneObject& e = Element("E", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    RectTransform* r = e.GetComponent<RectTransform>();
    // Offsets are measured from the anchored corners, here those of the whole canvas: the upper
    // right becomes 1280 - 30 = 1250 and 720 - 40 = 680.
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    ui->Layout({1280, 720});
    Vector3 c[4];
    r->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(10, 20, 0));
    EXPECT_EQ(c[2], Vector3(1250, 680, 0));
    // A centred element placed by local position (as the control builder places buttons).
    SceneObject& b = Element("B");
    b.GetComponent<RectTransform>()->SetLocalPosition({50, -25, 0});
    ui->Layout({1280, 720});
    // With anchors and pivot in the middle of the canvas, local and anchored position are the same
    // numbers. The world position adds the screen centre: 640 + 50 and 360 - 25.
    EXPECT_EQ(b.GetComponent<RectTransform>()->AnchoredPosition(), Vector2(50, -25));
    EXPECT_EQ(b.GetTransform().Position(), Vector3(690, 335, 0));
}

TEST_F(RectLayout, ScreenToLocalOnAnOverlayCanvas) {
    canvasObject->GetComponent<CanvasScaler>()->SetUiScaleMode(UiScaleMode::ScaleWithScreenSize);
    SceneObject& e = Element("E", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 200});
    ui->Layout({1920, 1080});
    const float s = canvas->ScaleFactor();
    // The ratios are 1920 / 800 = 2.4 and 1080 / 600 = 1.8, and sqrt(2.4 * 1.8) = 2.078461. The
    // check is fatal because the points below are built from this factor.
    ASSERT_NEAR(s, 2.078461f, 1e-4f);
    const RectTransform& r = *e.GetComponent<RectTransform>();
    struct Case {
        Vector2 screen, local;
    };
    // Local points are in canvas units and count from the pivot, here the lower-left corner at
    // (100, 50). The last case lies outside the rectangle, and the conversion must still succeed.
    const Case cases[] = {
        {{100 * s, 50 * s}, {0, 0}},
        {{300 * s, 250 * s}, {200, 200}},
        {{0, 0}, {-100, -50}},
    };
    for (const Case& c : cases) {
        Vector2 local;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(r, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
    const Vector2 back =
        RectTransformUtility::WorldToScreenPoint(nullptr, e.GetTransform().Position());
    EXPECT_NEAR(back.x, 100 * s, 1e-3f);
    EXPECT_NEAR(back.y, 50 * s, 1e-3f);
}

TEST_F(RectLayout, ScreenToLocalOnACameraCanvasAndRaycastThroughItsCamera) {
    SceneObject& camObject = SceneObject::Create("Camera");
    Camera& camera = camObject.AddComponent<Camera>();
    // The camera is moved and turned so that a conversion which left out its position or rotation
    // would miss the expected pixels.
    camObject.GetTransform().SetPosition({3, 2, -5});
    camObject.GetTransform().SetEulerAngles({10, 30, 0});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    canvas->SetPlaneDistance(10);
    SceneObject& e =
        Element("E", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 100});
    Record(e);
    ui->Layout({1280, 720});
    const RectTransform& r = *e.GetComponent<RectTransform>();
    // The element's centre is 100 pixels right of the screen centre (scale 1).
    const Vector2 centre =
        RectTransformUtility::WorldToScreenPoint(&camera, e.GetTransform().Position());
    EXPECT_NEAR(centre.x, 740, 0.05f);
    EXPECT_NEAR(centre.y, 360, 0.05f);
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {760, 330}, &camera, local));
    EXPECT_NEAR(local.x, 20, 0.02f);
    EXPECT_NEAR(local.y, -30, 0.02f);
    RaycastResult hit;
    // The element covers x 690 to 790 and y 310 to 410 on the screen, so this point is 5 pixels
    // inside the right edge and the second one, at 795, is 5 pixels past it.
    EXPECT_TRUE(ui->Raycast({785, 400}, hit));
    EXPECT_EQ(hit.eventCamera, &camera);
    EXPECT_FALSE(ui->Raycast({795, 360}, hit));
    // The press remembers the camera that saw it.
    Touch(0, TouchPhase::Began, 740, 360);
    // The down event is the last one the recorder receives in this frame, so its copy is the one
    // examined.
    Frame();
    EXPECT_EQ(e.GetComponent<EventRecorder>()->last.pressEventCamera, &camera);
}

}  // namespace
}  // namespace engine::ui::test
