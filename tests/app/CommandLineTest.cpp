// The command line as a new user meets it: help for every command with exit 0, the version, and
// every argument a command cannot honour refused with exit 2 whatever the display.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/CommandHelp.h"
#include "tests/app/CommandCapture.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole command line in this process. The program name goes in front because RunTarnwick
// takes arguments as main() does, with argv[0] first.
CommandOutput Tarnwick(std::vector<std::string> args) {
    args.insert(args.begin(), "tarnwick");
    return RunCommand(RunTarnwick, std::move(args));
}

// No display for the scope: play would run the tour; nothing here may start it.
struct Headless {
    // Empty optionals mean the variable was not set, which differs from set to an empty string.
    std::optional<std::string> display, wayland;
    // Copies the values before unsetting, since the pointers from getenv need not stay valid
    // afterwards.
    Headless() {
        if (const char* v = std::getenv("DISPLAY"))
            display = v;
        if (const char* v = std::getenv("WAYLAND_DISPLAY"))
            wayland = v;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    // Restores only what was set before; a variable that was missing stays missing. As a
    // destructor it also runs when a test returns early.
    ~Headless() {
        if (display)
            setenv("DISPLAY", display->c_str(), 1);
        if (wayland)
            setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    }
};

const char* const COMMANDS[] = {"play", "scenario", "record", "replay", "screenshot"};

TEST(CommandLineTest, HelpNamesEveryCommandAndEachCommandExplainsItself) {
    Headless headless;
    for (const char* flag : {"--help", "-h", "help"}) {
        const CommandOutput run = Tarnwick({flag});
        EXPECT_EQ(run.exitCode, 0) << flag;
        // The two spaces before and the one after match an entry in the command list, such as "
        // play ", and not the same word inside a sentence.
        for (const char* command : COMMANDS)
            EXPECT_NE(run.out.find(std::string("  ") + command + " "), std::string::npos)
                << flag << " does not list " << command << "\n"
                << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos);
    }
    for (const char* command : COMMANDS) {
        // Four ways to ask for the same help. In the last one --help follows another argument and
        // must still win over running the command. The first element spells out its type so that
        // the others can be plain braces.
        for (const std::vector<std::string>& args : {std::vector<std::string>{command, "--help"},
                                                     {command, "-h"},
                                                     {"help", command},
                                                     {command, "x.json", "--help"}}) {
            const CommandOutput run = Tarnwick(args);
            const std::string label = testing::PrintToString(args);
            EXPECT_EQ(run.exitCode, 0) << label << run.err;
            EXPECT_NE(run.out.find(std::string("usage: tarnwick ") + command), std::string::npos)
                << label << run.out;
            EXPECT_NE(run.out.find("example:\n  tarnwick " + std::string(command)),
                      std::string::npos)
                << label << run.out;
            // `play --help` without a display must not run the tour.
            EXPECT_EQ(run.out.find("scripted tour of the Playground\n  "), std::string::npos);
        }
    }
    // Options come with their defaults.
    EXPECT_NE(CommandHelp("screenshot").find("(default: 1280"), std::string::npos);
    // The help shows the variable's name, not its value, so the text is the same on every machine.
    EXPECT_NE(CommandHelp("play").find("(default: $TARNWICK_DATA_DIR"), std::string::npos);
}

TEST(CommandLineTest, VersionNamesTheCommit) {
    const CommandOutput run = Tarnwick({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 only tries the start of the string, so this checks that the output
    // begins with the program name.
    EXPECT_EQ(run.out.rfind("tarnwick ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("(commit "), std::string::npos) << run.out;
    // Nothing but the version text and one newline may be printed.
    EXPECT_EQ(run.out, VersionText() + "\n");
}

TEST(CommandLineTest, ArgumentsACommandCannotHonourAreRefusedWhateverTheDisplay) {
    Headless headless;
    // The process id keeps test runs at the same time from using one another's file.
    const fs::path file = fs::temp_directory_path() / ("tarnwick-cli-" + std::to_string(getpid()));
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // command looks at it. A plain file serves as a path that exists but is no directory.
    std::ofstream(file) << "not a directory";
    // A command line and a piece of the message that must appear on stderr for it.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Covers misspelt commands, unknown options, surplus or missing values and wrong scene names.
    // A scene typed in the wrong case, "course", still gets advice with the proper name, "Course".
    const Case cases[] = {
        {{"plya"}, "unknown command \"plya\" (did you mean \"play\"?)"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"help", "nothing"}, "unknown command \"nothing\""},
        {{"play", "--fast"}, "tarnwick play: unknown option --fast"},
        {{"play", "Course", "Playground"}, "give at most one scene"},
        {{"play", "NoSuchScene"},
         "unknown scene \"NoSuchScene\"; the build list has 0 Menu, 1 Playground"},
        {{"play", "--data-dir", file.string()}, "not a directory"},
        {{"play", "--data-dir"}, "--data-dir needs a directory"},
        // Valid in a window; the tour without a display cannot honour them.
        {{"play", "Course"}, "only runs the scripted tour, which takes no scene"},
        {{"play", "course"}, "--scene Course"},
        {{"play", "--data-dir", fs::temp_directory_path().string()}, "takes no --data-dir"},
        {{"scenario", "-v"}, "tarnwick scenario: unknown option -v"},
        {{"replay", "--speed", "2"}, "tarnwick replay: unknown option --speed"},
        {{"record", "--out", "x.json", "Nowhere"}, "unknown scene \"Nowhere\""},
    };
    for (const Case& c : cases) {
        const CommandOutput run = Tarnwick(c.args);
        const std::string label = testing::PrintToString(c.args);
        // A refusal has a fixed form: exit code 2, exactly one line on stderr and an empty stdout,
        // so scripts that read the output never take an error for a result.
        EXPECT_EQ(run.exitCode, 2) << label << run.err << run.out;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << label << "\n" << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << run.err;
        EXPECT_EQ(run.out, "") << label;
    }
    fs::remove(file);
}

}  // namespace
