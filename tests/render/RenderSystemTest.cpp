#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TransformInterpolation.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// A world drawn by the null backend: a camera looking down +Z and a sun.
class NullRenderedScene : public ::testing::Test {
protected:
    void SetUp() override {
        render = &world.AddSystem<RenderSystem>(std::make_unique<NullRenderBackend>());
        SceneObject& cam = SceneObject::Create("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({0, 0, -10});
        SceneObject& sun = SceneObject::Create("Sun");
        Light& l = sun.AddComponent<Light>();
        l.type = LightType::Directional;
        l.shadows = LightShadows::Soft;
        sun.GetTransform().SetEulerAngles({50, 30, 0});
    }
    MeshRenderer& Box(const char* name, int layer = 0) {
        SceneObject& o = SceneObject::Create(name);
        o.SetLayer(layer);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetPrimitive(PrimitiveType::Cube);
        return r;
    }
    const RenderStats& Stats() const { return render->Backend().LastStats(); }
    World world;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(NullRenderedScene, DrawsActiveRenderersOnTheCameraLayers) {
    Box("A");
    Box("B", 8);
    Box("Hidden").GetSceneObject().SetActive(false);
    Box("NoMesh").mesh = nullptr;
    world.Step(0.02f);
    EXPECT_EQ(Stats().views, 1);
    EXPECT_EQ(Stats().drawCalls, 2);
    EXPECT_EQ(Stats().triangles, 24);
    EXPECT_TRUE(render->LastFrame().sun.present);
    EXPECT_TRUE(render->LastFrame().sun.shadows);

    camera->cullingMask = ~(1u << 8);
    world.Step(0.02f);
    EXPECT_EQ(Stats().drawCalls, 1);
}

TEST_F(NullRenderedScene, CamerasDrawInDepthOrder) {
    SceneObject& second = SceneObject::Create("Overlay camera");
    Camera& overlayCam = second.AddComponent<Camera>();
    overlayCam.depth = -5.0f;
    world.Step(0.02f);
    ASSERT_EQ(render->LastFrame().views.size(), 2u);
    EXPECT_EQ(render->LastFrame().views[0].position, Vector3::zero);  // depth -5 first
}

TEST_F(NullRenderedScene, StrongestVolumeSetsTheScreenEffects) {
    auto weak = std::make_shared<PostProcessProfile>();
    weak->vignette.intensity = 0.1f;
    auto strong = std::make_shared<PostProcessProfile>();
    strong->vignette.intensity = 0.8f;
    strong->chromaticAberration.intensity = 3.0f;  // clamped to 1
    SceneObject& fx = SceneObject::Create("Fx");
    fx.AddComponent<PostProcessVolume>().profile = weak;
    PostProcessVolume& v = fx.AddComponent<PostProcessVolume>();
    v.profile = strong;
    v.priority = 1.0f;
    v.weight = 0.5f;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(render->LastFrame().vignette.intensity, 0.4f);
    EXPECT_FLOAT_EQ(render->LastFrame().chromaticAberration.intensity, 0.5f);
    EXPECT_TRUE(Stats().postProcessed);
    strong->vignette.intensity = 0.0f;  // written by the game at run time
    strong->chromaticAberration.intensity = 0.0f;
    world.Step(0.02f);
    EXPECT_FALSE(Stats().postProcessed);
}

TEST_F(NullRenderedScene, OverlaysSortedAndInvisibleOnesSkipped) {
    SceneObject& ui = SceneObject::Create("Fade");
    ScreenOverlay& top = ui.AddComponent<ScreenOverlay>();
    top.color = Color(1, 0, 0, 0.5f);
    top.sortingOrder = 10;
    ScreenOverlay& bottom = ui.AddComponent<ScreenOverlay>();
    bottom.color = Color(0, 0, 1, 1);
    ui.AddComponent<ScreenOverlay>();  // alpha 0
    world.Step(0.02f);
    ASSERT_EQ(render->LastFrame().overlays.size(), 2u);
    EXPECT_EQ(render->LastFrame().overlays[0].color, Color(0, 0, 1, 1));
}

TEST_F(NullRenderedScene, TextBecomesOneQuadPerVisibleGlyph) {
    TextMesh& t = SceneObject::Create("Label").AddComponent<TextMesh>();
    t.text = "Да 1\nok";  // the space draws nothing
    world.Step(0.02f);
    EXPECT_EQ(Stats().textQuads, 5);
    const auto& q = render->LastFrame().textQuads;
    ASSERT_EQ(q.size(), 5u);
    // Upper-left anchor: everything is right of and below the object position.
    for (const auto& quad : q) {
        EXPECT_GE(quad.corners[0].x, -0.05f);
        EXPECT_LE(quad.corners[2].y, 0.05f);
    }
    // The second line sits a line height lower.
    EXPECT_LT(q[3].corners[2].y, q[0].corners[2].y - t.LineHeight() * 0.5f);
}

// A label the camera comes close to keeps its screen size instead of growing across the screen;
// far away it is drawn at its own size.
TEST_F(NullRenderedScene, ALabelWithAScreenLimitShrinksWhenTheCameraComesClose) {
    TextMesh& t = SceneObject::Create("Label").AddComponent<TextMesh>();
    t.text = "H";
    t.characterSize = 0.4f;  // a 0.52 m line
    t.anchor = TextAnchor::MiddleCenter;
    t.maxScreenHeight = 0.07f;
    auto glyphHeight = [&] {
        world.Step(0.02f);
        const auto& q = render->LastFrame().textQuads;
        EXPECT_EQ(q.size(), 1u);
        return q.empty() ? 0.0f : q[0].corners[2].y - q[0].corners[0].y;
    };
    const float far = glyphHeight();  // 10 m away: the line covers 4.5 % of the screen
    camera->GetTransform().SetPosition({0, 0, -1});
    const float near = glyphHeight();  // 1 m away: it would cover 45 %
    EXPECT_GT(far, 0.0f);
    // Held to 7 % at a tenth of the distance: a tenth of 7 / 4.5 of the size.
    EXPECT_NEAR(near / far, 0.1f * 0.07f / 0.045f, 0.02f);
    t.maxScreenHeight = 0.0f;
    EXPECT_NEAR(glyphHeight(), far, 1e-4f);
}

TEST_F(NullRenderedScene, DebugLinesOnlyWhileSwitchedOn) {
    int hookCalls = 0;
    render->debugDrawHook = [&] {
        ++hookCalls;
        DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0});
    };
    world.Step(0.02f);
    EXPECT_EQ(Stats().lines, 0);
    DebugDraw::SetEnabled(true);
    DebugDraw::DrawSphere({0, 0, 0}, 1.0f);
    world.Step(0.02f);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(Stats().lines, 16 * 3 + 1);
    world.Step(0.02f);
    EXPECT_EQ(Stats().lines, 1);  // cleared after each frame
    DebugDraw::SetEnabled(false);
}

// Moves its object along +X at a constant speed, in physics steps only (like the orbit camera).
class StepMover : public Component {
public:
    float speed = 3.0f;  // metres per second
    void OnPhysicsStep() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + Vector3(speed * Time::DeltaTime(), 0, 0));
    }
};

// The camera's x as the renderer used it: the world origin seen from an unturned camera sits at
// minus the camera's position.
float DrawnCameraX(const RenderSystem& render) {
    return -render.LastFrame().views.at(0).view.MultiplyPoint3x4(Vector3::zero).x;
}

TEST_F(NullRenderedScene, AStepMovedCameraIsDrawnInterpolatedAndKeepsItsRealPose) {
    Transform& t = camera->GetTransform();
    t.SetPosition({0, 0, -10});
    camera->GetSceneObject().AddComponent<StepMover>();
    camera->GetSceneObject().AddComponent<TransformInterpolation>();
    // 60 frames a second over a 50 Hz step: frames run one step, or none.
    const float frame = 1.0f / 60.0f;
    float lastDrawn = 0.0f;
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        world.Step(frame);
        const TimeState& time = world.TimeData();
        // Game code sees the pose of the last step, untouched by the drawing...
        EXPECT_NEAR(t.Position().x, 3.0f * static_cast<float>(time.fixedTime), 1e-4f);
        EXPECT_EQ(t.Position().z, -10.0f);
        // ...while the view is drawn one step behind the clock, moving on every frame alike.
        const float drawn = DrawnCameraX(*render);
        if (i >= 2) {
            EXPECT_NEAR(drawn, 3.0f * (static_cast<float>(time.gameTime) - 0.02f), 1e-4f);
            if (i >= 3) {
                EXPECT_NEAR(drawn - lastDrawn, 3.0f * frame, 1e-4f);
            }
        }
        lastDrawn = drawn;
    }
}

TEST_F(NullRenderedScene, MovedOutsideTheStepsItIsDrawnWhereItWasPut) {
    Transform& t = camera->GetTransform();
    camera->GetSceneObject().AddComponent<StepMover>();
    camera->GetSceneObject().AddComponent<TransformInterpolation>();
    for (int i = 0; i < 5; ++i)
        world.Step(1.0f / 60.0f);
    // A teleport between frames (as the inspector or a respawn would do): no step ran since, so
    // there is nothing to interpolate towards it.
    t.SetPosition({50, 0, -10});
    const std::uint64_t version = t.Version();
    world.Step(0.001f);
    EXPECT_EQ(DrawnCameraX(*render), 50.0f);
    EXPECT_EQ(t.Version(), version);
    // The next step starts from there.
    world.Step(0.02f);
    EXPECT_GE(DrawnCameraX(*render), 50.0f);
    EXPECT_LT(DrawnCameraX(*render), 50.0f + 3.0f * 0.02f);
}

// Turns its object every frame, outside the physics steps (as the character controller turns the
// character while its body moves in steps).
class FrameTurner : public Component {
public:
    void OnFrame() override { GetTransform().Rotate({0, 1, 0}, 2.0f); }
};

TEST_F(NullRenderedScene, APartMovedEveryFrameIsDrawnAsItIsAndTheOtherInterpolated) {
    Transform& t = camera->GetTransform();
    camera->GetSceneObject().AddComponent<StepMover>();
    camera->GetSceneObject().AddComponent<FrameTurner>();
    camera->GetSceneObject().AddComponent<TransformInterpolation>();
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        world.Step(1.0f / 60.0f);
        const RenderFrame::View& v = render->LastFrame().views.at(0);
        EXPECT_NEAR(Vector3::Dot(v.forward, t.Forward()), 1.0f, 1e-6f) << "the frame's own turn";
        if (i >= 2) {
            const float gameTime = static_cast<float>(world.TimeData().gameTime);
            EXPECT_NEAR(v.position.x, 3.0f * (gameTime - 0.02f), 1e-4f);
        }
    }
}

TEST_F(NullRenderedScene, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 50; ++i)
        Box("Crate").GetTransform().SetPosition({i * 1.5f, 0, 0});
    ParticleSystem& ps = SceneObject::Create("Sparkle").AddComponent<ParticleSystem>();
    ps.emissionRate = 100.0f;
    SceneObject::Create("Label").AddComponent<TextMesh>().text = "Монеты: 10";
    camera->GetSceneObject().AddComponent<StepMover>();
    camera->GetSceneObject().AddComponent<TransformInterpolation>();
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f);
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
    EXPECT_GT(Stats().billboards, 0);
}

}  // namespace
}  // namespace engine
