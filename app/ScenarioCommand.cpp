// tarnwick scenario FILE.json: runs a scenario headless and prints its JSON lines on stdout.
// The format is described in docs/scenario-format.md.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/ScenarioSetup.h"

namespace {

int ScenarioUsage(const char* problem) {
    std::fprintf(stderr, "tarnwick scenario: %s\nusage: tarnwick scenario FILE.json\n", problem);
    return engine::ScenarioRunner::EXIT_BAD_SCENARIO;
}

}  // namespace

int RunScenario(int argc, char** argv) {
    // Start-up is counted from here: the game's types and content are made below.
    const auto start = std::chrono::steady_clock::now();
    std::string file;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            return ScenarioUsage(("unknown option " + std::string(arg)).c_str());
        if (!file.empty())
            return ScenarioUsage("give exactly one scenario file");
        file = arg;
    }
    if (file.empty())
        return ScenarioUsage("no scenario file given");
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    runner.SetStartTime(start);
    return runner.RunFile(file, std::cout, std::cerr).exitCode;
}
