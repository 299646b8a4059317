// `tarnwick scenario`: bad arguments and faults of the scenario file exit with code 2 and name the
// fault on stderr; a good file runs the game's scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Commands.h"
#include "tests/app/CommandCapture.h"

namespace {

namespace fs = std::filesystem;

// Runs the scenario command inside the test process and checks its exit code and its captured
// stdout and stderr. Each test writes small scenario files with Write, passes their paths to
// RunScenario through RunCommand, and looks for expected fragments in the output. GoogleTest
// builds a new fixture for each test, so the folder is created before the test body and removed
// after it. The process id in its name keeps test processes running side by side out of each
// other's files.
struct ScenarioCommandTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tarnwick-cmd-" + std::to_string(getpid()));
    ScenarioCommandTest() { fs::create_directories(dir); }
    ~ScenarioCommandTest() override {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Opening it also truncates, so a name can be written again.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ScenarioCommandTest, FaultsExitWithCodeTwoAndNameTheFault) {
    const std::string malformed =
        Write("malformed.json", R"({"scene": "Playground", "duration": )");
    const std::string misspelt = Write("misspelt.json", R"({"scene": "Playground", "duration": 0.1,
        "probes": ["Player:TPController.isGroundd"]})");
    const std::string noScene = Write("noscene.json", R"({"scene": "Nowhere", "duration": 0.1})");
    const std::string badKey = Write("badkey.json", R"({"scene": "Playground", "duration": 0.1,
        "events": [{"t": 0, "key": "Hyper", "down": true}]})");
    const std::string noObject = Write("noobject.json", R"({"scene": "Playground",
        "duration": 0.05, "probes": ["Nobody.position"]})");
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what stderr must say
    };
    // The first three rows fail on the argument list, the next two on the path, the rest on what
    // the file says. The row with two files expects the complaint about their number, although the
    // first of them is also malformed.
    const Case cases[] = {
        {{}, "no scenario file given"},
        {{"--verbose"}, "unknown option --verbose"},
        {{malformed, misspelt}, "exactly one scenario file"},
        {{(dir / "absent.json").string()}, "absent.json: No such file or directory"},
        {{dir.string()}, "is a directory, not a file"},
        {{malformed}, "malformed.json"},
        {{misspelt},
         "probes[0]: type TPController has no field \"isGroundd\" (did you mean \"isGrounded\"?); "
         "its fields: "},
        {{noScene}, "Nowhere"},
        {{badKey}, "events[0]: unknown key \"Hyper\""},
        {{noObject}, "probes[0]"},
    };
    for (const Case& c : cases) {
        const CommandOutput run = RunCommand(RunScenario, c.args);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(run.exitCode, 2) << label << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << label << "\n" << run.err;
        // Said once: one human line on stderr (the JSON lines on stdout are for tools).
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << run.err;
    }
}

TEST_F(ScenarioCommandTest, UnknownNamesOfferTheClosestOne) {
    struct Case {
        std::string scenario;
        std::string named;
    };
    // The first row spells out the whole build list in order, so adding, renaming or reordering a
    // scene means changing this text. It also shows that scene names are case-sensitive: "course"
    // only gets "Course" as a suggestion.
    const Case cases[] = {
        {R"({"scene": "course", "duration": 0.1})",
         "not in the build list (did you mean \"Course\"?); the build list: Menu, Playground, "
         "Course"},
        {R"({"scene": "Playground", "duration": 0.1, "probes": ["Player:TPControler.speed"]})",
         "unknown type \"TPControler\" (did you mean \"TPController\"?)"},
        {R"({"scene": "Playground", "duration": 0.1,
             "events": [{"t": 0, "key": "LeftShfit", "down": true}]})",
         "unknown key \"LeftShfit\" (did you mean \"LeftShift\"?)"},
        {R"({"scene": "Playground", "duration": 0.1,
             "events": [{"t": 0, "call": "Player:TPController.Jmp", "args": []}]})",
         "has no method \"Jmp\""},
    };
    for (const Case& c : cases) {
        // Every turn overwrites the same file, so each run sees only its own scenario.
        const std::string file = Write("named.json", c.scenario);
        const CommandOutput run = RunCommand(RunScenario, {file});
        EXPECT_EQ(run.exitCode, 2) << c.scenario << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.scenario << "\n" << run.err;
    }
}

TEST_F(ScenarioCommandTest, AGoodFileRunsAndEndsWithTheSummary) {
    const std::string path = Write("stand.json", R"({"scene": "Playground", "duration": 0.5,
        "every": 0.25, "probes": ["Player.position"]})");
    const CommandOutput run = RunCommand(RunScenario, {path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Samples fall at 0, 0.25 and 0.5 seconds, both ends included: three lines for the one probe.
    EXPECT_EQ(ProbeLines(run.out).size(), 3u) << run.out;
    // 30 frames in 0.5 seconds is 60 a second. The fragment stops after a comma, so later summary
    // fields may change freely.
    EXPECT_NE(run.out.find(R"({"summary":true,"t":0.5,"frames":30,)"), std::string::npos)
        << run.out;
}

}  // namespace

namespace {

// A scenario's "store" naming the user's own file: the run is refused and the file is untouched.
TEST_F(ScenarioCommandTest, AStoreThatIsNotOursIsRefusedAndLeftUntouched) {
    const std::string notes = Write("notes.txt", "my precious notes\n");
    const std::string file =
        Write("store.json", R"({"scene": "Playground", "duration": 0.1, "store": "notes.txt"})");
    const CommandOutput run = RunCommand(RunScenario, {file});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("store: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not a key-value store"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my precious notes\n");
    // Nor may the refused file be set aside under a ".corrupt-" name, which comparing the contents
    // of notes.txt alone would not reveal if a copy were made.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
}

}  // namespace
