// `tarnwick record`: what it refuses before a window opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "app/Commands.h"
#include "tests/app/CommandCapture.h"

namespace {

// Sets or clears an environment variable for the scope, then puts the old value back.
struct EnvironmentOverride {
    std::string name;
    std::optional<std::string> old;
    EnvironmentOverride(std::string variable, const char* value) : name(std::move(variable)) {
        if (const char* v = std::getenv(name.c_str()))
            old = v;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~EnvironmentOverride() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(RecordCommandTest, BadArgumentsExitWithCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{}, "--out FILE.json is needed"},
        {{"Playground"}, "--out FILE.json is needed"},
        {{"--out"}, "unknown or incomplete option --out"},
        {{"--out", "/no/such/folder/rec.json"}, "does not exist"},
        {{"--out", "rec.json", "Playground", "Menu"}, "at most one scene"},
        {{"--fast", "--out", "rec.json"}, "unknown or incomplete option --fast"},
    };
    for (const Case& c : cases) {
        const CommandOutput run = RunCommand(RunRecord, c.args);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(RecordCommandTest, WithoutADisplayItSaysThatRecordingNeedsOne) {
    EnvironmentOverride x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    const std::string out = testing::TempDir() + "never-written.json";
    const CommandOutput run = RunCommand(RunRecord, {"--out", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("recording needs a display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tarnwick scenario"), std::string::npos) << run.err;
}

}  // namespace
