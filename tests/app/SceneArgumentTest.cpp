// Every command names a scene the same way: a build-list name in any case, a build index, or a
// scene file; anything else is refused with the build list and what was probably meant.
#include "app/SceneArgument.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Every test gets its own folder with three scene files and a build list naming two of them.
// humanoid-stand is on disk but not in the list, so it resolves by path and is refused by bare
// name.
struct SceneArgumentTest : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tarnwick-scenearg-" + std::to_string(getpid()));
    std::vector<engine::BuildEntry> list;
    SceneArgumentTest() {
        fs::create_directories(dir);
        for (const char* name : {"playground", "course", "humanoid-stand"})
            std::ofstream(dir / (std::string(name) + ".json")) << "{}";
        list = {{"Playground", (dir / "playground.json").string()},
                {"Course", (dir / "course.json").string()}};
    }
    ~SceneArgumentTest() override {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(SceneArgumentTest, NamesInAnyCaseIndicesAndFilesResolve) {
    const std::string file = (dir / "humanoid-stand.json").string();
    struct Case {
        std::string arg;
        std::string scene;
    };
    // A name or an index comes back in the list's own spelling, so "COURSE" and "1" both give
    // "Course". A file path comes back unchanged.
    const Case cases[] = {
        {"Course", "Course"}, {"course", "Course"}, {"COURSE", "Course"},
        {"0", "Playground"},  {"1", "Course"},      {file, file},
    };
    for (const Case& c : cases) {
        std::string scene, error;
        EXPECT_TRUE(ResolveSceneArgument(c.arg, list, dir.string(), scene, error))
            << c.arg << ": " << error;
        EXPECT_EQ(scene, c.scene) << c.arg;
    }
}

TEST_F(SceneArgumentTest, UnknownScenesListTheBuildListAndPointAtAFile) {
    struct Case {
        std::string arg;
        std::vector<std::string> named;  // what the message must say
    };
    // Only fragments of each message are checked. 99999999999 does not fit in 32 bits, and the
    // message must still repeat all its digits.
    const Case cases[] = {
        {"Nowhere", {"unknown scene \"Nowhere\"", "the build list has 0 Playground, 1 Course"}},
        {"Cours", {"(did you mean \"Course\"?)"}},
        {"2", {"no scene with build index 2", "0 Playground, 1 Course"}},
        {"99999999999", {"no scene with build index 99999999999"}},
        {"humanoid-stand", {"humanoid-stand.json is not in it: give its path"}},
        {(dir / "absent.json").string(), {"absent.json: no such file"}},
        {(dir / "sub/").string(), {"is a directory"}},
        {"", {"empty scene name"}},
    };
    // The "sub/" case above only builds a string, so the folder must exist before the loop
    // resolves it.
    fs::create_directories(dir / "sub");
    for (const Case& c : cases) {
        std::string scene, error;
        EXPECT_FALSE(ResolveSceneArgument(c.arg, list, dir.string(), scene, error)) << c.arg;
        for (const std::string& part : c.named)
            EXPECT_NE(error.find(part), std::string::npos) << c.arg << ": " << error;
    }
}

}  // namespace
