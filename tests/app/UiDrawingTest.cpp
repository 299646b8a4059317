// The UI layer drawn by the real renderer on the offscreen video driver.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

class UiDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(ApplicationSettings::Offscreen(320, 240));
        std::string error;
        ASSERT_TRUE(app->Initialize(error)) << error;
        SceneObject& cam = SceneObject::Create("Camera");
        cam.SetTag("MainCamera");
        Camera& camera = cam.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::CanvasScaler>();
        canvas->AddComponent<ui::GraphicRaycaster>();
    }
    // A red button with a white label "OK", its lower-left corner at (40, 40), 120 x 60 pixels.
    SceneObject& MakeButton() {
        SceneObject& b = SceneObject::Create("Button");
        b.GetTransform().SetParent(&canvas->GetTransform(), false);
        auto& r = b.AddComponent<ui::RectTransform>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({40, 40});
        r.SetSizeDelta({120, 60});
        auto& image = b.AddComponent<ui::Image>();
        image.SetColor(Color::red);
        auto& button = b.AddComponent<ui::Button>();
        button.SetTargetGraphic(&image);
        SceneObject& label = SceneObject::Create("Text");
        label.GetTransform().SetParent(&b.GetTransform(), false);
        auto& lr = label.AddComponent<ui::RectTransform>();
        lr.SetAnchorMin({0, 0});
        lr.SetAnchorMax({1, 1});
        lr.SetSizeDelta({0, 0});
        auto& text = label.AddComponent<ui::Text>();
        text.SetText("OK");
        text.SetFontSize(32);
        text.SetColor(Color::white);
        text.SetAlignment(TextAnchor::MiddleCenter);
        return b;
    }
    Image Frame() {
        EXPECT_TRUE(app->RunFrame());
        Image img;
        std::string error;
        EXPECT_TRUE(app->Renderer().Backend().ReadPixels(img, error)) << error;
        return img;
    }
    // Pixel at screen coordinates with the origin at the lower left.
    static Color32 At(const Image& img, int x, int y) {
        return img.GetPixel(x, img.Height() - 1 - y);
    }

    std::unique_ptr<Application> app;
    SceneObject* canvas = nullptr;
};

TEST_F(UiDrawing, ButtonAndLabelShowWhereTheirRectanglesSay) {
    MakeButton();
    const Image img = Frame();
    // Inside the button, away from the label: red (pressed or highlighted tints are off: the
    // mouse is nowhere near).
    const Color32 inside = At(img, 45, 45);
    EXPECT_GT(inside.r, 230);
    EXPECT_LT(inside.b, 20);
    EXPECT_GT(At(img, 155, 95).r, 230);
    // Just outside each edge: the blue background.
    EXPECT_GT(At(img, 38, 70).b, 230);
    EXPECT_GT(At(img, 162, 70).b, 230);
    EXPECT_GT(At(img, 100, 38).b, 230);
    EXPECT_GT(At(img, 100, 102).b, 230);
    // The label: white pixels around the button's centre, none elsewhere in the button.
    int white = 0, whiteAway = 0;
    for (int y = 40; y < 100; ++y) {
        for (int x = 40; x < 160; ++x) {
            const Color32 c = At(img, x, y);
            const bool isWhite = c.r > 200 && c.g > 200 && c.b > 200;
            const bool nearCentre = x > 70 && x < 130 && y > 50 && y < 90;
            (nearCentre ? white : whiteAway) += isWhite ? 1 : 0;
        }
    }
    EXPECT_GT(white, 60);
    EXPECT_EQ(whiteAway, 0);
    EXPECT_GE(app->Renderer().Backend().LastStats().uiBatches, 2);
}

TEST_F(UiDrawing, HiddenElementIsNotDrawn) {
    SceneObject& b = MakeButton();
    b.SetActive(false);
    const Image img = Frame();
    EXPECT_GT(At(img, 45, 45).b, 230);
    EXPECT_EQ(app->Renderer().Backend().LastStats().uiBatches, 0);
}

}  // namespace
}  // namespace engine
