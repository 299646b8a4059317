/*
 * Pins down when a texture creates its pixels and where its size comes from, using a counter
 * inside the pixel factory and an image replaced through EditImage.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextureTest, PixelsMadeOnFirstReadAreMadeOnceAndSizedAsDeclared) {
    int made = 0;
    // The factory captures the counter by reference, so each run of it shows up in the test.
    Texture texture("Checker", 4, 2, [&made] {
        ++made;
        Image image(4, 2);
        image.SetPixel(1, 1, Color32(10, 20, 30, 255));
        return image;
    });
    // Size and name need no pixels.
    EXPECT_EQ(texture.Width(), 4);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.Name(), "Checker");
    EXPECT_EQ(made, 0);
    EXPECT_EQ(texture.GetImage().GetPixel(1, 1).g, 20);
    EXPECT_EQ(made, 1);
    texture.EditImage().SetPixel(0, 0, Color32(1, 2, 3, 4));
    EXPECT_EQ(texture.GetImage().GetPixel(0, 0).a, 4);
    // The pixel set by the factory is still there after the edit, so editing works on the image
    // already made and does not run the factory again.
    EXPECT_EQ(texture.GetImage().GetPixel(1, 1).b, 30);
    EXPECT_EQ(made, 1);
}

TEST(TextureTest, AnEditedImageOfAnotherSizeGivesItsSize) {
    Texture texture("Made", Image(2, 2));
    texture.EditImage() = Image(8, 3);
    EXPECT_EQ(texture.Width(), 8);
    EXPECT_EQ(texture.Height(), 3);
}

}  // namespace
}  // namespace engine
