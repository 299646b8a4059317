// tarnwick scenario FILE.json: runs a scenario headless and prints its JSON lines on stdout.
// The format is described in docs/scenario-format.md.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/CommandHelp.h"
#include "app/Commands.h"
#include "app/ProgressReport.h"
#include "app/ScenarioSetup.h"

namespace {

int ScenarioUsage(const std::string& problem) {
    return RefuseArguments("scenario", problem);
}

}  // namespace

int RunScenario(int argc, char** argv) {
    // Start-up is counted from here: the game's types and content are made below.
    const auto start = std::chrono::steady_clock::now();
    std::string file;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("-"))
            return ScenarioUsage("unknown option " + std::string(arg));
        if (!file.empty())
            return ScenarioUsage("give exactly one scenario file");
        file = arg;
    }
    if (file.empty())
        return ScenarioUsage("no scenario file given");
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    ProgressReport progress("scenario");
    runner.SetProgress([&progress](double t, double duration) { progress.Update(t, duration); });
    runner.SetStartTime(start);
    return runner.RunFile(file, std::cout, std::cerr).exitCode;
}
