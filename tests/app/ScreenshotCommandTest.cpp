// tarnwick screenshot, run in-process on the offscreen GL backend: the picture is taken at the
// time asked for, a scenario's input drives the run, and bad arguments are refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;

// Each test gets a scratch directory that holds both the scenario files it writes and the pictures
// the command makes, and loses it again in TearDown.
struct ScreenshotCommandTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // The test name in the path keeps the two tests apart when they run as separate processes
        // at once; with one shared path, the first TearDown would delete the other's files.
        dir = fs::temp_directory_path() /
              ("tarnwick-screenshot-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command opens the file.
        std::ofstream(path) << text;
        return path.string();
    }
    // The list holds options only, with no program or command name in front. Taking it by value
    // gives the call its own writable strings.
    static int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        // The loop variable must be a reference: argv keeps pointers into these strings, and
        // pointers into a per-iteration copy would dangle.
        for (std::string& a : args)
            argv.push_back(a.data());
        return RunScreenshot(static_cast<int>(argv.size()), argv.data());
    }
    Image Load(const std::string& path) {
        Image image;
        std::string error;
        EXPECT_TRUE(image.LoadPng(path, error)) << error;
        return image;
    }
};

// Sum over all pixels of the absolute channel differences, per pixel.
double MeanDifference(const Image& a, const Image& b) {
    // The sum is divided by pixels, not by channels: three channels that are each off by 10 give
    // 30. The loop stops at the shorter buffer, so a size mismatch is reported here without
    // reading past an end.
    EXPECT_EQ(a.Bytes().size(), b.Bytes().size());
    double sum = 0.0;
    for (std::size_t i = 0; i < a.Bytes().size() && i < b.Bytes().size(); ++i)
        sum += std::abs(static_cast<int>(a.Bytes()[i]) - static_cast<int>(b.Bytes()[i]));
    return sum / static_cast<double>(a.Width() * a.Height());
}

// W is never released, so it is still down at 1.5 s, while the mouse axis is back at zero after
// 0.3 s, six steps of 0.05 s.
constexpr const char* WALK = R"({
  "scene": "Playground", "seed": 3, "frameDelta": 0.05, "duration": 30,
  "events": [{"t": 0.2, "key": "W", "down": true},
             {"t": 0.6, "axis": "Mouse X", "value": 1.0},
             {"t": 0.9, "axis": "Mouse X", "value": 0.0}]
})";

TEST_F(ScreenshotCommandTest, AScenarioDrivesTheRunAndTheSameScenarioGivesTheSamePicture) {
    const std::string scenario = Write("walk.json", WALK);
    const std::string walked = (dir / "walked.png").string();
    const std::string again = (dir / "again.png").string();
    const std::string still = (dir / "still.png").string();
    // These are assertions because the pictures are loaded below. 1.5 s lies after the last event
    // at 0.9 s, so all the input has taken part.
    ASSERT_EQ(Run({"--scenario", scenario, "--at", "1.5", "--out", walked, "--width", "96",
                   "--height", "54"}),
              0);
    ASSERT_EQ(Run({"--scenario", scenario, "--at", "1.5", "--out", again, "--width", "96",
                   "--height", "54"}),
              0);
    // The same scene with no input: the player stands at the start under the unturned camera.
    ASSERT_EQ(Run({"--scene", "Playground", "--at", "1.5", "--out", still, "--width", "96",
                   "--height", "54"}),
              0);
    const Image a = Load(walked), b = Load(again), c = Load(still);
    ASSERT_EQ(a.Width(), 96);
    ASSERT_EQ(a.Height(), 54);
    EXPECT_LT(MeanDifference(a, b), 1.0) << "the same scenario should repeat its picture";
    EXPECT_GT(MeanDifference(a, c), 30.0) << "walking and turning the camera changed nothing";
}

TEST_F(ScreenshotCommandTest, SceneOptionReplacesTheScenariosSceneAndFaultsAreRefused) {
    const std::string scenario = Write("walk.json", WALK);
    const std::string out = (dir / "x.png").string();
    // The JSON itself is well formed, which leaves the key name as the thing to refuse.
    const std::string badKey = Write(
        "bad.json",
        R"({"scene": "Playground", "duration": 1, "events": [{"t": 0, "key": "Wx", "down": true}]})");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // In the first row the scenario names a scene that exists, so exit code 2 shows that the
    // option won. The fifth row has no time at all.
    const Case cases[] = {
        {{"--scenario", scenario, "--scene", "Nowhere", "--at", "0.1", "--out", out}, 2},
        {{"--scenario", badKey, "--at", "0.1", "--out", out}, 2},
        {{"--scenario", (dir / "missing.json").string(), "--at", "0.1", "--out", out}, 2},
        {{"--scene", "Playground", "--at", "soon", "--out", out}, 2},
        {{"--scene", "Playground", "--out", out}, 2},
        {{"--scene", "Playground", "--at", "1", "--out", out, "--width", "8"}, 2},
        {{"--scene", "Playground", "--at", "1", "--out", out, "--frames", "3"}, 2},
        // The format follows the extension, and only PNG is written.
        {{"--scene", "Playground", "--at", "0.1", "--out", (dir / "x.jpg").string()}, 2},
        {{"--scene", "Playground", "--at", "0.1", "--out", (dir / "x").string()}, 2},
        {{"--scene", "Playground", "--at", "0.1", "--out", (dir / "none/x.png").string()}, 2},
        // A picture after the scenario's end would show a run it never had.
        {{"--scenario", scenario, "--at", "100", "--out", out}, 2},
        {{"--scene", "Playground", "--at", "7200", "--out", out}, 2},
        {{"--scene", "7", "--at", "0.1", "--out", out}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(Run(c.args), c.exitCode) << line;
        // Nearly all rows share this output path and nothing deletes it between rows, so a picture
        // written by mistake fails its own row and those after it.
        EXPECT_FALSE(fs::exists(out)) << line;
    }
}

}  // namespace
