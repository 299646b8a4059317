// Reading a file names what is wrong in the words a user acts on.
#include "engine/core/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(TextFileTest, ReadsAFileAndNamesMissingFilesAndDirectories) {
    const fs::path dir = fs::temp_directory_path() / ("tarnwick-text-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "hello\nworld";
    std::string text, error;
    ASSERT_TRUE(ReadTextFile((dir / "a.txt").string(), text, error)) << error;
    EXPECT_EQ(text, "hello\nworld");
    EXPECT_FALSE(ReadTextFile((dir / "missing.txt").string(), text, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(ReadTextFile(dir.string(), text, error));
    EXPECT_EQ(error, "is a directory, not a file");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
