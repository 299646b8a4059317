// The command line of the tarnwick executable: help, version, and the dispatch to the commands.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandHelp.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/OffscreenVideo.h"
#include "app/PlayerStore.h"
#include "app/SceneArgument.h"
#include "engine/core/Suggestion.h"

namespace {

// The game a player plays keeps its progress in the player's store file. Everything else runs on
// a store of its own, so that it never changes that progress: scenarios and recordings name
// theirs (memory by default); the scripted tour (play without a display) and screenshots keep
// theirs in memory.
int Play(int argc, char** argv) {
    bool missingValue = false;
    const std::string dataDir = TakeDataDirArgument(argc, argv, missingValue);
    if (missingValue)
        return RefuseArguments("play", "--data-dir needs a directory");
    std::string scene;
    bool touch = false;  // --touch: the on-screen touch controls, the mouse as a finger
    int sceneCount = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--touch") {
            touch = true;
            continue;
        }
        if (arg.starts_with("-"))
            return RefuseArguments("play", "unknown option " + std::string(arg));
        if (sceneCount++ > 0)
            return RefuseArguments("play", "give at most one scene (got \"" + scene + "\" and \"" +
                                               std::string(arg) + "\")");
        std::string error;
        if (!ResolveSceneArgument(arg, scene, error))
            return RefuseArguments("play", error);
    }
    if (!dataDir.empty()) {
        std::error_code ec;
        const auto status = std::filesystem::status(dataDir, ec);
        if (status.type() != std::filesystem::file_type::not_found &&
            status.type() != std::filesystem::file_type::directory)
            return RefuseArguments("play", "--data-dir " + dataDir + ": not a directory");
    }
    if (UseOffscreenVideoWithoutDisplay()) {
        // The tour is scripted for the Playground and keeps nothing: it cannot honour either.
        if (!scene.empty() || !dataDir.empty() || touch)
            return RefuseArguments(
                "play", std::string("without a display, play only runs the scripted tour, which "
                                    "takes no ") +
                            (!scene.empty() ? "scene"
                             : touch        ? "--touch"
                                            : "--data-dir") +
                            "; to see a scene, use tarnwick screenshot --scene " +
                            (scene.empty() ? "SCENE" : scene) + " --at 2 --out scene.png");
        return RunPlay(0, nullptr, dataDir);
    }
    // Said once, so that the player knows where progress goes (a fallback to memory is said by
    // the store itself, with the reason).
    const std::string storePath = InstallPlayerStore(dataDir);
    if (!storePath.empty())
        std::printf("tarnwick: progress is saved in %s\n", storePath.c_str());
    std::vector<char*> sceneArgs;
    if (!scene.empty())
        sceneArgs.push_back(scene.data());
    return RunPlay(static_cast<int>(sceneArgs.size()), sceneArgs.data(), dataDir, touch);
}

using CommandFunction = int (*)(int, char**);

CommandFunction FindCommand(std::string_view name) {
    if (name == "play")
        return Play;
    if (name == "scenario")
        return RunScenario;
    if (name == "record")
        return RunRecord;
    if (name == "replay")
        return RunReplay;
    if (name == "screenshot")
        return RunScreenshot;
    return nullptr;
}

int UnknownCommand(std::string_view name) {
    const std::vector<std::string_view> commands = {"play",   "scenario",   "record",
                                                    "replay", "screenshot", "help"};
    std::fprintf(stderr, "tarnwick: unknown %s \"%.*s\"%s (see tarnwick --help)\n",
                 name.starts_with("-") ? "option" : "command", static_cast<int>(name.size()),
                 name.data(), engine::DidYouMean(name, commands).c_str());
    return 2;
}

}  // namespace

int RunTarnwick(int argc, char** argv) {
    if (argc < 2)
        return Play(0, argv + 1);
    const std::string_view first = argv[1];
    if (IsHelpArgument(first)) {
        if (argc == 2) {
            std::fputs(OverviewHelp().c_str(), stdout);
            return 0;
        }
        if (argc > 3 || !IsCommand(argv[2]))
            return UnknownCommand(argv[2]);
        std::fputs(CommandHelp(argv[2]).c_str(), stdout);
        return 0;
    }
    if (first == "--version" || first == "-V") {
        if (argc > 2)
            return UnknownCommand(argv[2]);
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    // "tarnwick --data-dir DIR" is play with its options.
    const bool playOptions = first.starts_with("--data-dir");
    const CommandFunction command = playOptions ? Play : FindCommand(first);
    if (!command)
        return UnknownCommand(first);
    const int skip = playOptions ? 1 : 2;
    // Help is asked for before anything runs: `play --help` without a display must not start the
    // tour.
    for (int i = skip; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(CommandHelp(playOptions ? "play" : first).c_str(), stdout);
            return 0;
        }
    }
    return command(argc - skip, argv + skip);
}
