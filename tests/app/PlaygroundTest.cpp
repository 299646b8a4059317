// The Playground as the game sets it up (PrepareGame, the build list, scenes/playground.json):
// rendered offscreen on the real GL backend at a small size, and played with the null backend.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

constexpr int WIDTH = 192;
constexpr int HEIGHT = 108;

ApplicationSettings Settings(bool headless) {
    ApplicationSettings s = ApplicationSettings::Offscreen(WIDTH, HEIGHT, 1.0f / 30.0f);
    s.headless = headless;
    return s;
}

// The application with the Playground loaded, the first frames run so that the character has
// settled on the ground and the camera has taken its place behind it.
struct PlaygroundApp {
    std::unique_ptr<Application> app;
    SceneObject* player = nullptr;
    Camera* camera = nullptr;

    explicit PlaygroundApp(bool headless) : app(std::make_unique<Application>(Settings(headless))) {
        std::string error;
        if (!app->Initialize(error) || !PrepareGame(app->GetWorld(), error)) {
            ADD_FAILURE() << error;
            return;
        }
        if (!app->GetWorld().Scenes().LoadSceneNow("Playground")) {
            ADD_FAILURE() << "the Playground did not load";
            return;
        }
        Run(1.0f);
        player = World::Current().Find("Player");
        camera = Camera::Main();
    }
    void Run(float seconds) {
        const float end = Time::GameTime() + seconds;
        while (Time::GameTime() + 1e-4f < end)
            ASSERT_TRUE(app->RunFrame());
    }
    // Draws the world as it is now again (no time passes) and reads the picture back.
    Image Draw() {
        app->Renderer().Render();
        Image image;
        std::string error;
        EXPECT_TRUE(app->Renderer().Backend().ReadPixels(image, error)) << error;
        return image;
    }
    void ShowPlayer(bool visible) {
        std::vector<MeshRenderer*> renderers;
        player->GetComponentsInChildren<MeshRenderer>(renderers);
        ASSERT_FALSE(renderers.empty());
        for (MeshRenderer* r : renderers)
            r->SetEnabled(visible);
    }
    // Where the character's middle (a metre above its feet) falls in the picture, as fractions
    // of width and height from the lower left.
    Vector3 PlayerOnScreen() const {
        const Vector3 p =
            camera->WorldToViewportPoint(player->GetTransform().Position() + Vector3(0, 1, 0));
        return p;
    }
};

int Diff(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(PlaygroundRender, ThePictureIsNotBlankAndTheCharacterStandsNearItsCentre) {
    PlaygroundApp game(false);
    ASSERT_NE(game.player, nullptr);
    ASSERT_NE(game.camera, nullptr);

    const Image with = game.Draw();
    ASSERT_EQ(with.Width(), WIDTH);
    ASSERT_EQ(with.Height(), HEIGHT);

    // Not blank: sky above, ground below, and many different colours in between.
    const Color32 sky = with.GetPixel(WIDTH / 2, 2);
    const Color32 ground = with.GetPixel(WIDTH / 2, HEIGHT - 3);
    EXPECT_GT(sky.b, sky.r + 20) << "the top row should be blue sky";
    EXPECT_GT(Diff(sky, ground), 60) << "sky and ground look the same";
    std::vector<bool> seen(1 << 12, false);
    int colours = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const Color32 c = with.GetPixel(x, y);
            const int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
            colours += seen[static_cast<std::size_t>(key)] ? 0 : 1;
            seen[static_cast<std::size_t>(key)] = true;
        }
    EXPECT_GT(colours, 40);

    // The character: the pixels that change when its renderers are switched off.
    game.ShowPlayer(false);
    const Image without = game.Draw();
    game.ShowPlayer(true);
    double sumX = 0.0, sumY = 0.0;
    int changed = 0, minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (Diff(with.GetPixel(x, y), without.GetPixel(x, y)) < 30)
                continue;
            ++changed;
            sumX += x;
            sumY += y;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // A body of a third of the picture's height or more (its shadow counts too).
    ASSERT_GT(changed, WIDTH * HEIGHT / 60) << "the character hardly shows";
    EXPECT_GT(maxY - minY, HEIGHT / 3);
    const double cx = sumX / changed / WIDTH, cy = sumY / changed / HEIGHT;
    EXPECT_NEAR(cx, 0.5, 0.12) << "columns " << minX << ".." << maxX;
    EXPECT_NEAR(cy, 0.5, 0.25) << "rows " << minY << ".." << maxY;
    // The horizontal middle of the picture runs through the character.
    EXPECT_LE(minX, WIDTH / 2);
    EXPECT_GE(maxX, WIDTH / 2);

    // The camera's own projection of the character agrees.
    const Vector3 onScreen = game.PlayerOnScreen();
    EXPECT_GT(onScreen.z, 1.0f);  // in front of the camera, metres
    EXPECT_NEAR(onScreen.x, 0.5f, 0.1f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.25f);
}

TEST(PlaygroundHeadless, WalkingWithTheNullRendererTheCameraFollowsTheCharacter) {
    PlaygroundApp game(true);
    ASSERT_NE(game.player, nullptr);
    ASSERT_NE(game.camera, nullptr);
    EXPECT_STREQ(game.app->Renderer().Backend().Name(), "null");
    InputSystem* input = game.app->GetWorld().GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    ScriptedInputSource& script = input->AddSource<ScriptedInputSource>();

    const Vector3 start = game.player->GetTransform().Position();
    script.SetKey(KeyCode::W, true);
    game.Run(2.0f);
    script.SetKey(KeyCode::W, false);
    game.Run(0.5f);
    const Vector3 walked = game.player->GetTransform().Position();
    EXPECT_GT(walked.z - start.z, 2.0f) << "W walks forward (+Z, away from the camera)";
    EXPECT_NEAR(walked.y, start.y, 0.2f);

    // The camera came along: a few metres behind and above the feet, the character in the
    // middle of the view.
    const Vector3 cam = game.camera->GetTransform().Position();
    EXPECT_LT(cam.z, walked.z - 1.0f);
    EXPECT_LT(Vector3::Distance(cam, walked), 6.0f);
    EXPECT_GT(cam.y, walked.y + 0.5f);
    const Vector3 onScreen = game.PlayerOnScreen();
    EXPECT_NEAR(onScreen.x, 0.5f, 0.1f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.25f);

    // Holding the orbit axis swings the camera round the character: after a quarter turn it
    // looks along +X, and the character is still in the middle.
    script.SetAxis("Mouse X", 1.0f);
    game.Run(0.6f);
    script.SetAxis("Mouse X", 0.0f);
    game.Run(1.0f);
    EXPECT_GT(game.camera->GetTransform().Forward().x, 0.8f);
    EXPECT_NEAR(game.PlayerOnScreen().x, 0.5f, 0.1f);

    // The null backend was handed the whole scene every frame.
    const RenderStats& stats = game.app->Renderer().Backend().LastStats();
    EXPECT_EQ(stats.views, 1);
    EXPECT_GT(stats.drawCalls, 40);
    EXPECT_GT(stats.textQuads, 10);  // the welcome sign
}

// At 30 frames a second over a 50 Hz step, frames run one step or two. The character's body and
// the camera both move in steps; drawn between the steps, they advance alike in every frame.
TEST(PlaygroundHeadless, WalkingTheCharacterAndTheViewAdvanceEvenlyFrameByFrame) {
    PlaygroundApp game(true);
    ASSERT_NE(game.player, nullptr);
    ASSERT_NE(game.camera, nullptr);
    ScriptedInputSource& script =
        game.app->GetWorld().GetSystem<InputSystem>()->AddSource<ScriptedInputSource>();
    script.SetKey(KeyCode::W, true);
    game.Run(2.0f);  // up to walking speed

    // Where the renderer drew them: the poses the transforms hold while the frame is gathered.
    std::vector<float> bodyZ, viewZ;
    Transform& body = game.player->GetTransform();
    Transform& view = game.camera->GetTransform();
    game.app->Renderer().debugDrawHook = [&] {
        bodyZ.push_back(body.Position().z);
        viewZ.push_back(view.Position().z);
    };
    DebugDraw::SetEnabled(true);
    game.Run(1.0f);
    DebugDraw::SetEnabled(false);
    script.SetKey(KeyCode::W, false);

    ASSERT_GE(bodyZ.size(), 20u);
    for (const std::vector<float>* track : {&bodyZ, &viewZ}) {
        const char* name = track == &bodyZ ? "character" : "camera";
        const float mean = (track->back() - track->front()) / static_cast<float>(track->size() - 1);
        EXPECT_GT(mean, 0.02f) << name << " walks on, metres per frame";
        for (std::size_t i = 1; i < track->size(); ++i) {
            const float advance = (*track)[i] - (*track)[i - 1];
            EXPECT_NEAR(advance, mean, 0.2f * mean) << name << ", frame " << i;
        }
    }
}

}  // namespace
