// Several cameras on one screen, drawn on the offscreen GL backend: each fills its own rectangle
// and leaves the others' pictures alone.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

Camera& SolidCamera(const char* name, Color background, float depth, Rect rect) {
    Camera& camera = SceneObject::Create(name).AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.depth = depth;
    camera.rect = rect;
    return camera;
}

TEST(CameraViewsTest, ASmallCameraOnTopLeavesTheFullScreenOneVisibleAroundIt) {
    ApplicationSettings s = ApplicationSettings::Offscreen(64, 64);
    s.fixedFrameDelta = 0.0f;
    Application app(s);
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    SolidCamera("Main", Color(1, 0, 0, 1), 0, Rect(0, 0, 1, 1));
    SolidCamera("Corner", Color(0, 0, 1, 1), 1, Rect(0.75f, 0.0f, 0.25f, 0.25f));
    ASSERT_TRUE(app.RunFrame(0.02f));
    Image image;
    ASSERT_TRUE(app.Renderer().Backend().ReadPixels(image, error)) << error;
    // Image rows run top down; the corner camera's rectangle is at the lower right.
    struct Probe {
        int x, y;
        Color32 want;
    };
    for (const Probe p :
         {Probe{8, 8, Color32(255, 0, 0, 255)}, Probe{32, 32, Color32(255, 0, 0, 255)},
          Probe{60, 60, Color32(0, 0, 255, 255)}}) {
        const Color32 got = image.GetPixel(p.x, p.y);
        EXPECT_EQ(got.r, p.want.r) << p.x << "," << p.y;
        EXPECT_EQ(got.b, p.want.b) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace engine
