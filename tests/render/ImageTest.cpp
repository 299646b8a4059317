/*
 * Checks that an Image survives a trip through a PNG file, swaps its rows when flipped, and puts
 * the path in the error text when a save or load fails.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

TEST(Image, PngRoundTripKeepsEveryPixel) {
    Image img(7, 5, Color32(10, 20, 30, 255));
    img.SetPixel(0, 0, Color32(255, 0, 0, 255));
    // Half alpha shows up a save or load that drops or premultiplies it, and the corner farthest
    // from (0, 0) shows up swapped axes.
    img.SetPixel(6, 4, Color32(0, 255, 0, 128));
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarnwick-image.png").string();
    std::string error;
    ASSERT_TRUE(img.SavePng(path, error)) << error;
    Image back;
    ASSERT_TRUE(back.LoadPng(path, error)) << error;
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_EQ(back.Bytes(), img.Bytes());
    std::filesystem::remove(path);
}

TEST(Image, FlipVerticallySwapsRows) {
    Image img(2, 3);
    img.SetPixel(1, 0, Color32(1, 2, 3, 4));
    img.FlipVertically();
    EXPECT_EQ(img.GetPixel(1, 2), Color32(1, 2, 3, 4));
    // Row 0 receives the old row 2, which nothing has written, so this also pins the default fill
    // to opaque black.
    EXPECT_EQ(img.GetPixel(1, 0), Color32(0, 0, 0, 255));
}

TEST(Image, FailuresNameTheFile) {
    std::string error;
    Image empty;
    EXPECT_FALSE(empty.SavePng("/tmp/x.png", error));
    EXPECT_NE(error.find("/tmp/x.png"), std::string::npos);
    const std::string bogus =
        (std::filesystem::temp_directory_path() / "tarnwick-bogus.png").string();
    std::ofstream(bogus) << "not a png";
    Image img;
    EXPECT_FALSE(img.LoadPng(bogus, error));
    EXPECT_NE(error.find(bogus), std::string::npos);
    std::filesystem::remove(bogus);
}

}  // namespace
}  // namespace engine
