/*
 * Runs the application frame by frame and judges it by what comes out: pixels read back from an
 * offscreen renderer, key states, render statistics and saved pictures. The tests share one small
 * scene, built into the current world after the application is initialised, and change it between
 * frames to see the effect. Input tests queue SDL events that the next frame picks up. The last
 * two tests set up their own application, one with the null renderer and one that runs the real
 * loop against the clock.
 */
#include "engine/app/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Sky.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GuiSystem.h"

namespace engine {
namespace {

// The tests that check image sizes expect exactly these 160 x 120 pixels.
ApplicationSettings SmallOffscreen() {
    return ApplicationSettings::Offscreen(160, 120);
}

// A red cube in front of a camera, under a sun, on a plain blue background.
void BuildCubeScene(const Color& cubeColor = Color::red) {
    SceneObject& cam = SceneObject::Create("Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    // The cube stays at the origin, so it lies straight ahead and covers the middle of the
    // picture.
    cam.GetTransform().SetPosition({0.0f, 0.0f, -4.0f});

    SceneObject& sun = SceneObject::Create("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = LightShadows::Soft;
    sun.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});

    SceneObject& cube = SceneObject::Create("Cube");
    MeshRenderer& r = cube.AddComponent<MeshRenderer>();
    r.SetPrimitive(PrimitiveType::Cube);
    r.material = Material::Create("Red", cubeColor);
    // Unlit, the cube shows its plain colour whatever the sun does, so tests can use fixed
    // thresholds; the shading test switches this off again.
    r.material->unlit = true;
}

// Takes a position as fractions of the image, from the top left. Scaling by size - 1 makes 1.0 the
// last pixel instead of one past it; fractions are cut off, so (0.5, 0.5) of 160 x 120 is pixel
// (79, 59).
Color32 Pixel(const Image& img, float u, float v) {
    return img.GetPixel(static_cast<int>(u * (img.Width() - 1)),
                        static_cast<int>(v * (img.Height() - 1)));
}

// Gives each test a freshly initialised application. Tests build their scene first and then call
// Frame() for a picture of it.
class OffscreenApp : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(SmallOffscreen());
        std::string error;
        ASSERT_TRUE(app->Initialize(error)) << error;
    }
    // Runs one frame and reads its pixels back. It uses EXPECT because ASSERT needs a function
    // that returns void, so after a failure the test carries on with whatever the image holds.
    Image Frame() {
        EXPECT_TRUE(app->RunFrame());
        Image img;
        std::string error;
        EXPECT_TRUE(app->Renderer().Backend().ReadPixels(img, error)) << error;
        return img;
    }
    std::unique_ptr<Application> app;
};

TEST_F(OffscreenApp, DrawsTheObjectInTheMiddleOverTheBackground) {
    BuildCubeScene();
    const Image img = Frame();
    ASSERT_EQ(img.Width(), 160);
    ASSERT_EQ(img.Height(), 120);
    const Color32 centre = Pixel(img, 0.5f, 0.5f);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 40);
    // Pixel (3, 2), well outside the cube, where only the blue background shows.
    const Color32 corner = Pixel(img, 0.02f, 0.02f);
    EXPECT_LT(corner.r, 40);
    EXPECT_GT(corner.b, 200);
}

TEST_F(OffscreenApp, ObjectAboveTheCameraAxisAppearsInTheUpperHalf) {
    // Catches flipped read-back rows or a flipped projection.
    BuildCubeScene();
    SceneObject* cube = World::Current().Find("Cube");
    cube->GetTransform().SetPosition({0.0f, 1.2f, 0.0f});
    // At half size and raised by 1.2 the cube clears the image centre, so a flipped picture would
    // fail both checks below.
    cube->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    const Image img = Frame();
    EXPECT_GT(Pixel(img, 0.5f, 0.3f).r, 200);  // row 0 is the top
    EXPECT_LT(Pixel(img, 0.5f, 0.7f).r, 40);
}

TEST_F(OffscreenApp, LitObjectIsShadedBrighterOnTheSunnySide) {
    BuildCubeScene(Color::white);
    SceneObject* cube = World::Current().Find("Cube");
    cube->GetComponent<MeshRenderer>()->material->unlit = false;
    // Turned by 45 degrees, the cube shows two side faces that meet at the image centre; the
    // samples at columns 71 and 87 fall on one face each.
    cube->GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    // Sun from the left-front: the left face (seen at the left of the image) is lit.
    World::Current().Find("Sun")->GetTransform().SetRotation(
        Quaternion::LookRotation(Vector3(1.0f, -0.3f, 0.6f)));
    const Image img = Frame();
    const Color32 left = Pixel(img, 0.45f, 0.5f), right = Pixel(img, 0.55f, 0.5f);
    EXPECT_GT(static_cast<int>(left.r), static_cast<int>(right.r) + 30);
}

TEST_F(OffscreenApp, VignetteDarkensTheCornersAndOverlayTintsEverything) {
    BuildCubeScene();
    SceneObject& fx = SceneObject::Create("Effects");
    auto profile = std::make_shared<PostProcessProfile>("Hurt");
    // The volume and the test share this profile, so the settings changed below take effect in the
    // next frame.
    fx.AddComponent<PostProcessVolume>().profile = profile;
    // Drawn while the effects still have their default settings, as the picture to compare with.
    const Image before = Frame();
    profile->vignette.intensity = 1.0f;
    profile->chromaticAberration.intensity = 1.0f;
    const Image after = Frame();
    EXPECT_TRUE(app->Renderer().Backend().LastStats().postProcessed);
    // The corner has to lose more than 60 of its blue level.
    EXPECT_LT(Pixel(after, 0.01f, 0.01f).b + 60, Pixel(before, 0.01f, 0.01f).b);
    EXPECT_GT(Pixel(after, 0.5f, 0.5f).r, 200);  // the middle stays clear

    ScreenOverlay& overlay = fx.AddComponent<ScreenOverlay>();
    // Full alpha hides the red cube completely, so the centre must turn pure green.
    overlay.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    const Image green = Frame();
    const Color32 c = Pixel(green, 0.5f, 0.5f);
    EXPECT_GT(c.g, 240);
    EXPECT_LT(c.r, 10);
}

// Multisampling: pixels along a slanted edge mix the two colours instead of being one or the
// other (jagged edges).
TEST_F(OffscreenApp, SlantedEdgesAreAntiAliased) {
    BuildCubeScene();
    // A turn about the viewing axis makes the outline cut across pixel rows and columns; an
    // upright cube's edges would run along them.
    World::Current().Find("Cube")->GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    const Image img = Frame();
    int mixed = 0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const Color32 c = img.GetPixel(x, y);
            const bool red = c.r > 235 && c.b<20, blue = c.b> 235 && c.r < 20;
            // Counts a pixel only when both colours are clearly present: r 128, b 128 counts,
            // while r 245, b 10 is plain red and r 30, b 200 has too little red.
            mixed += (!red && !blue && c.r > 40 && c.b > 40) ? 1 : 0;
        }
    }
    // The cube's outline is about 110 pixels long here; without multisampling none of them
    // mixes (unlit, untextured).
    EXPECT_GT(mixed, 40) << "edge pixels are all one colour or the other";
}

TEST_F(OffscreenApp, ScreenshotIsAValidPngOfTheFrame) {
    BuildCubeScene();
    ASSERT_TRUE(app->RunFrame());
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarnwick-app-shot.png").string();
    std::string error;
    ASSERT_TRUE(app->SaveScreenshot(path, error)) << error;
    Image loaded;
    // Loading the file again shows that it decodes as a PNG; the size and centre pixel then show
    // that it holds this frame.
    ASSERT_TRUE(loaded.LoadPng(path, error)) << error;
    EXPECT_EQ(loaded.Width(), 160);
    EXPECT_EQ(loaded.Height(), 120);
    EXPECT_GT(Pixel(loaded, 0.5f, 0.5f).r, 200);
    std::filesystem::remove(path);
}

TEST_F(OffscreenApp, ScreenshotToAnUnwritablePlaceFailsWithTheFileName) {
    BuildCubeScene();
    ASSERT_TRUE(app->RunFrame());
    std::string error;
    EXPECT_FALSE(app->SaveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

// Counts its GUI passes and remembers whether the button was ever pressed.
struct GuiProbe : Component {
    int calls = 0;
    bool clicked = false;
    void OnGUI() override {
        ++calls;
        GUI::Box(Rect(0, 0, 80, 30), "Здоровье");
        // The button call comes first on purpose: with the operands swapped, || would skip it once
        // clicked is true and the button would no longer be drawn.
        clicked = GUI::Button(Rect(0, 40, 80, 30), "OK") || clicked;
    }
};

// Queues a key event as SDL would deliver it; the application sees it in the next RunFrame.
// SDL_PushEvent returns 1 when the event was queued.
void PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(OffscreenApp, AKeyReleasedWhileAToolWindowTypesIsReleasedInTheGame) {
    // A tool window with a text field that takes the keyboard, as the inspector's fields do.
    bool typing = false;
    char text[16] = "";
    // The lambda refers to this test's local variables, so only frames run inside the test may
    // call it.
    app->Gui().toolWindows.push_back([&] {
        if (!typing)
            return;
        ImGui::Begin("Tool");
        // Moves the keyboard focus to the next widget, so it has to come before InputText.
        ImGui::SetKeyboardFocusHere();
        ImGui::InputText("field", text, sizeof text);
        ImGui::End();
    });
    // W goes down while no tool window wants the keyboard, so the game sees it as held.
    PushKey(SDL_SCANCODE_W, true);
    ASSERT_TRUE(app->RunFrame());
    EXPECT_TRUE(Input::GetKey(KeyCode::W));

    typing = true;
    // Focus may need more than one frame to take hold; this stops at the first frame that reports
    // it and gives up after three.
    for (int i = 0; i < 3 && !app->Gui().WantsKeyboard(); ++i)
        ASSERT_TRUE(app->RunFrame());
    ASSERT_TRUE(app->Gui().WantsKeyboard());
    PushKey(SDL_SCANCODE_A, true);  // typed into the field: not the game's
    // The release must get through although the field has the keyboard, because the game saw the
    // press; A, pressed only now, stays hidden from it.
    PushKey(SDL_SCANCODE_W, false);
    ASSERT_TRUE(app->RunFrame());
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "the character would walk on";
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST(HeadlessApplication, RunsAFrameLoopWithTheNullRenderer) {
    ApplicationSettings s;
    s.headless = true;
    Application app(s);
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    BuildCubeScene();
    GuiProbe& probe = SceneObject::Create("Gui").AddComponent<GuiProbe>();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app.RunFrame(0.02f));
    // OnGUI runs once in each frame, even with nothing on screen.
    EXPECT_EQ(probe.calls, 5);
    EXPECT_FALSE(probe.clicked);
    const RenderStats& stats = app.Renderer().Backend().LastStats();
    EXPECT_EQ(stats.views, 1);
    EXPECT_EQ(stats.drawCalls, 1);
    // Six cube faces of two triangles each, in a single draw call.
    EXPECT_EQ(stats.triangles, 12);
    Image img;
    // The null renderer has no picture to save, and the error has to say so by naming it.
    EXPECT_FALSE(app.SaveScreenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("null"), std::string::npos);
    EXPECT_GE(app.Timings().frame, 0.0f);
}

// Without vsync (off, or ignored by the driver) the loop would spin on every core; Run() holds
// it to the frame cap. A lower bound on the time taken: frames never come faster than the cap.
TEST(WindowedApplication, RunHoldsFramesToTheCapWhenVsyncIsOff) {
    ApplicationSettings s = ApplicationSettings::Offscreen(32, 24);
    s.fixedFrameDelta = 0.0f;
    // 50 frames a second means at least 20 ms from one frame to the next.
    s.maxFrameRate = 50.0f;
    Application app(s);
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    // Ends the loop from inside: it counts finished frames and asks the application to quit at the
    // 11th, which lets Run() return.
    struct QuitAfter final : WorldSystem {
        Application& app;
        int frames = 0;
        explicit QuitAfter(Application& a) : app(a) {}
        void EndFrame() override {
            if (++frames == 11)
                app.RequestQuit();
        }
    };
    QuitAfter& quit = app.GetWorld().AddSystem<QuitAfter>(app);
    // Started after Initialize, so that slow start-up cannot pass for frame pacing.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Run(), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(quit.frames, 11);
    // Eleven frames have ten gaps: 10 / 50 = 0.2 s, less 10 ms of tolerance, gives a lower limit
    // of 0.19 s.
    EXPECT_GE(seconds, 10 / 50.0 - 0.01) << "10 frame gaps at 50 frames a second";
}

}  // namespace
}  // namespace engine
