// The sky behind everything, drawn on the offscreen GL backend, switched between its modes at
// run time.

#include "engine/render/Sky.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

struct SkyTest : ::testing::Test {
    std::unique_ptr<Application> app;
    Sky* sky = nullptr;
    Transform* view = nullptr;

    void SetUp() override {
        ApplicationSettings s = ApplicationSettings::Offscreen(64, 64);
        s.fixedFrameDelta = 0.0f;
        app = std::make_unique<Application>(s);
        std::string error;
        ASSERT_TRUE(app->Initialize(error)) << error;
        SceneObject& cam = SceneObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().fieldOfView = 30.0f;
        view = &cam.GetTransform();
        sky = &SceneObject::Create("Sky").AddComponent<Sky>();
        sky->showSun = false;
    }
    // The colour in the middle of the picture when looking along `euler` (degrees).
    Color32 Look(const Vector3& euler) {
        view->SetEulerAngles(euler);
        EXPECT_TRUE(app->RunFrame(0.02f));
        Image img;
        std::string error;
        EXPECT_TRUE(app->Renderer().Backend().ReadPixels(img, error)) << error;
        return img.GetPixel(32, 32);
    }
};

// A panorama in four quarters round the compass (-Z red .. +X yellow) over a dark lower half.
std::shared_ptr<Texture> Compass() {
    Image image(64, 32, Color32(10, 10, 10, 255));
    const Color32 quarter[4] = {Color32(250, 20, 20, 255), Color32(20, 250, 20, 255),
                                Color32(20, 20, 250, 255), Color32(250, 250, 20, 255)};
    for (int y = 0; y < 16; ++y)  // rows 0..15: above the horizon
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y, quarter[x / 16]);
    auto texture = std::make_shared<Texture>("compass", std::move(image));
    texture->filterMode = FilterMode::Point;
    return texture;
}

void ExpectNear(Color32 got, Color32 want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 30) << what;
    EXPECT_NEAR(got.g, want.g, 30) << what;
    EXPECT_NEAR(got.b, want.b, 30) << what;
}

TEST_F(SkyTest, APanoramaShowsItsQuartersRoundTheCompassAndTheModeSwitchesAtRunTime) {
    sky->mode = SkyMode::Texture;
    sky->texture = Compass();
    // u = 0.125 (-Z side of the seam, left of it: -X), 0.375, 0.625 (+Z ... +X), 0.875.
    // Looking 20 degrees up, yaw y turns the view right from +Z.
    ExpectNear(Look({-20.0f, 180.0f + 30.0f, 0.0f}), Color32(250, 20, 20, 255), "u 0.08");
    ExpectNear(Look({-20.0f, -60.0f, 0.0f}), Color32(20, 250, 20, 255), "u 0.33 (left of +Z)");
    ExpectNear(Look({-20.0f, 30.0f, 0.0f}), Color32(20, 20, 250, 255), "u 0.58 (right of +Z)");
    ExpectNear(Look({-20.0f, 120.0f, 0.0f}), Color32(250, 250, 20, 255), "u 0.83 (past +X)");
    ExpectNear(Look({45.0f, 30.0f, 0.0f}), Color32(10, 10, 10, 255), "below the horizon");

    // The tint multiplies the panorama.
    sky->tint = Color(0.5f, 0.5f, 0.5f, 1.0f);
    ExpectNear(Look({-20.0f, 30.0f, 0.0f}), Color32(10, 10, 125, 255), "tinted");

    // Switched at run time: the next frame shows the new sky.
    sky->mode = SkyMode::SolidColor;
    sky->solidColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    ExpectNear(Look({-20.0f, 30.0f, 0.0f}), Color32(0, 255, 0, 255), "solid colour");
    sky->mode = SkyMode::Gradient;
    sky->topColor = Color(1.0f, 0.0f, 1.0f, 1.0f);
    ExpectNear(Look({-89.0f, 0.0f, 0.0f}), Color32(255, 0, 255, 255), "gradient, straight up");
    // Texture mode without a texture shows the gradient rather than nothing.
    sky->mode = SkyMode::Texture;
    sky->texture = nullptr;
    ExpectNear(Look({-89.0f, 0.0f, 0.0f}), Color32(255, 0, 255, 255), "texture mode, no texture");
}

}  // namespace
}  // namespace engine
