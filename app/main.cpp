// The tarnwick executable: play, scenario, record, replay, screenshot.
#include <cstdio>
#include <cstring>

#include "app/Commands.h"
#include "app/OffscreenVideo.h"
#include "app/PlayerStore.h"

namespace {
int Usage() {
    std::fprintf(
        stderr,
        "usage: tarnwick play [scene] [--data-dir DIR] [--touch]\n"
        "       tarnwick scenario FILE.json\n"
        "       tarnwick record --out FILE.json [scene]\n"
        "       tarnwick replay FILE.json [--headless]\n"
        "       tarnwick screenshot --scene NAME [--scenario FILE] --at SECONDS --out FILE.png\n");
    return 2;
}

// The game a player plays keeps its progress in the player's store file. Everything else runs on
// a store of its own, so that it never changes that progress: scenarios and recordings name
// theirs (memory by default); the scripted tour (play without a display) and screenshots keep
// theirs in memory.
int Play(int argc, char** argv) {
    bool missingValue = false;
    const std::string dataDir = TakeDataDirArgument(argc, argv, missingValue);
    if (missingValue) {
        std::fprintf(stderr, "tarnwick play: --data-dir needs a directory\n");
        return Usage();
    }
    if (!UseOffscreenVideoWithoutDisplay())
        InstallPlayerStore(dataDir);
    return RunPlay(argc, argv, dataDir);
}
}  // namespace

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "play";
    int rest = argc > 2 ? argc - 2 : 0;
    char** args = argv + (argc > 2 ? 2 : argc);
    if (std::strcmp(command, "play") == 0)
        return Play(rest, args);
    if (std::strcmp(command, "scenario") == 0)
        return RunScenario(rest, args);
    if (std::strcmp(command, "record") == 0)
        return RunRecord(rest, args);
    if (std::strcmp(command, "replay") == 0)
        return RunReplay(rest, args);
    if (std::strcmp(command, "screenshot") == 0)
        return RunScreenshot(rest, args);
    return Usage();
}
