/*
 * Checks the draw list that the UI system builds from a laid-out canvas: how many vertices, in
 * which order and in how many batches. Layout has to run before BuildDrawList, and again after a
 * canvas is hidden. The tests read the resulting RenderFrame directly, so nothing is rendered.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/ui/UiTestScene.h"

namespace engine::ui::test {
namespace {

class UiDrawList : public UiScene {};

TEST_F(UiDrawList, QuadsInDrawOrderOnePerImageAndOutlinesOnRequest) {
    SceneObject& a = Element("A", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});
    a.GetComponent<Image>()->SetColor(Color::red);
    SceneObject& b = Element("B", nullptr, {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 50});
    SceneObject& clear = Element("Clear");
    clear.GetComponent<Image>()->SetColor({1, 1, 1, 0});  // a touch area: no quad
    ui->Layout({1280, 720});
    RenderFrame frame;
    ui->BuildDrawList(frame);
    // Two quads of two triangles make 12 vertices, so B's begin at index 6. The size check is
    // fatal because the lines below index the array.
    ASSERT_EQ(frame.uiVertices.size(), 12u);
    EXPECT_EQ(frame.uiBatches.size(), 1u);
    // A first, then B over it; the first vertex is A's lower-left corner in screen pixels.
    EXPECT_EQ(frame.uiVertices[0].position[0], 10.0f);
    EXPECT_EQ(frame.uiVertices[0].position[1], 10.0f);
    EXPECT_EQ(frame.uiVertices[0].color[0], 255);
    EXPECT_EQ(frame.uiVertices[0].color[1], 0);
    EXPECT_EQ(frame.uiVertices[6].position[0], 20.0f);
    EXPECT_EQ(ui->DrawOrder().front(), a.GetComponent<Image>());
    EXPECT_EQ(ui->DrawOrder()[1], b.GetComponent<Image>());

    ui->showOutlines = true;
    // A second frame, so that the count starts from nothing: 12 + 96 = 108. Clear gets its outline
    // although it has no quad.
    RenderFrame outlined;
    ui->BuildDrawList(outlined);
    // Four edges for each of the four rectangles (the canvas's own too).
    EXPECT_EQ(outlined.uiVertices.size(), 12u + 4u * 4u * 6u);
}

TEST_F(UiDrawList, HiddenCanvasAndDisabledGraphicsDrawNothing) {
    SceneObject& a = Element("A");
    a.GetComponent<Image>()->SetEnabled(false);
    ui->Layout({1280, 720});
    RenderFrame frame;
    ui->BuildDrawList(frame);
    EXPECT_TRUE(frame.uiVertices.empty());
    // The image is switched on again, so the hidden canvas is the only reason left for an empty
    // list.
    a.GetComponent<Image>()->SetEnabled(true);
    canvasObject->SetActive(false);
    ui->Layout({1280, 720});
    ui->BuildDrawList(frame);
    EXPECT_TRUE(frame.uiVertices.empty());
    EXPECT_EQ(ui->LastStats().canvases, 0);
}

}  // namespace
}  // namespace engine::ui::test
