// The physics shapes as debug lines, through the headless application's renderer: what F3 shows.

#include "engine/app/PhysicsDebugLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Runs a headless application and reads the debug lines from the renderer's last frame, so shapes
// can be checked by coordinates without any pixels.
struct PhysicsDebugLinesTest : ::testing::Test {
    std::unique_ptr<Application> app;

    void SetUp() override {
        ApplicationSettings s;
        s.headless = true;
        app = std::make_unique<Application>(s);
        std::string error;
        ASSERT_TRUE(app->Initialize(error)) << error;
    }
    // The switch is static and outlives the application; turning it off here keeps lines from
    // showing up in later tests, even when a test stops early.
    void TearDown() override { DebugDraw::SetEnabled(false); }

    // The lines of one frame drawn in `color`.
    std::vector<DebugDraw::Line> LinesIn(const Color& color) {
        // Each call runs a frame of 0.02 s, so the simulation moves on between calls and a falling
        // body is lower in each result.
        EXPECT_TRUE(app->RunFrame(0.02f));
        // Converted to the 8-bit form the lines are stored in, so the channels can be compared
        // exactly. Alpha is not compared.
        const Color32 want(color);
        std::vector<DebugDraw::Line> out;
        for (const DebugDraw::Line& l : app->Renderer().LastFrame().lines)
            if (l.color.r == want.r && l.color.g == want.g && l.color.b == want.b)
                out.push_back(l);
        return out;
    }
};

// These must match the colours used for drawing: a changed colour there would leave LinesIn with
// an empty list. A collider without a RigidBody counts as static.
const Color STATIC{0.35f, 1.0f, 0.35f, 1.0f};
const Color DYNAMIC{1.0f, 0.9f, 0.2f, 1.0f};
const Color KINEMATIC{0.3f, 0.85f, 1.0f, 1.0f};
const Color TRIGGER{1.0f, 0.3f, 0.9f, 1.0f};

TEST_F(PhysicsDebugLinesTest, OutlinesEachShapeInTheColourOfItsBodyOnlyWhileLinesAreOn) {
    SceneObject& ground = SceneObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // The turn makes sure that the outline follows the object's rotation; a box aligned with the
    // world axes would fail the corner check.
    ground.GetTransform().SetEulerAngles({0, 30, 0});
    ground.AddComponent<BoxCollider>().SetSize({10, 1, 4});

    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition({3, 5, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<RigidBody>();

    SceneObject& lift = SceneObject::Create("Lift");
    lift.GetTransform().SetPosition({-3, 1, 0});
    CapsuleCollider& capsule = lift.AddComponent<CapsuleCollider>();
    capsule.SetHeight(2.0f);
    capsule.SetRadius(0.4f);
    lift.AddComponent<RigidBody>().SetIsKinematic(true);

    SceneObject& zone = SceneObject::Create("Zone");
    // The zone has no RigidBody either, yet must appear in the trigger colour. Drawn as static, it
    // would raise the ground's count from 12 to 24.
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);

    EXPECT_TRUE(LinesIn(STATIC).empty()) << "lines are off by default";

    DebugDraw::SetEnabled(true);
    // The ground box: its 12 edges, all ending in the box's rotated corners.
    const std::vector<DebugDraw::Line> box = LinesIn(STATIC);
    ASSERT_EQ(box.size(), 12u);
    const Transform& g = ground.GetTransform();
    for (const DebugDraw::Line& l : box) {
        for (const Vector3& end : {l.from, l.to}) {
            // Back in the ground's own space the rotation drops out, so each end must lie at half
            // the size: 5, 0.5 and 2 for a box of 10 x 1 x 4.
            const Vector3 local = g.InverseTransformPoint(end);
            EXPECT_NEAR(std::fabs(local.x), 5.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(local.y), 0.5f, 1e-3f);
            EXPECT_NEAR(std::fabs(local.z), 2.0f, 1e-3f);
        }
    }
    // The falling ball: three great circles on its surface, wherever it has fallen to.
    const std::vector<DebugDraw::Line> sphere = LinesIn(DYNAMIC);
    ASSERT_FALSE(sphere.empty());
    // Read after LinesIn, whose frame has moved the ball; an earlier position would not fit the
    // lines.
    const Vector3 centre = ball.GetTransform().Position();
    EXPECT_LT(centre.y, 5.0f);
    for (const DebugDraw::Line& l : sphere)
        EXPECT_NEAR(Vector3::Distance(l.from, centre), 0.5f, 1e-3f);
    // The kinematic capsule stays within its 2 m x 0.8 m outline; the trigger has its own colour.
    const std::vector<DebugDraw::Line> pill = LinesIn(KINEMATIC);
    ASSERT_FALSE(pill.empty());
    // Start values beyond any point of the shape, so the first line replaces them.
    float top = -1e9f, bottom = 1e9f, wide = 0.0f;
    for (const DebugDraw::Line& l : pill)
        for (const Vector3& p : {l.from, l.to}) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
            // The lift stands at x = -3, so adding 3 gives the distance from its axis.
            wide = std::max(wide, std::fabs(p.x + 3.0f));
        }
    // Centre at y = 1 with half the height of 2 on each side: from 0 to 2. Being kinematic, the
    // lift has not fallen.
    EXPECT_NEAR(top, 2.0f, 1e-3f);
    EXPECT_NEAR(bottom, 0.0f, 1e-3f);
    EXPECT_NEAR(wide, 0.4f, 1e-3f);
    EXPECT_EQ(LinesIn(TRIGGER).size(), 12u);

    DebugDraw::SetEnabled(false);
    // LastFrame still holds the earlier lines until another frame is run.
    EXPECT_TRUE(app->RunFrame(0.02f));
    EXPECT_TRUE(app->Renderer().LastFrame().lines.empty());
}

}  // namespace
}  // namespace engine
