// The tarnwick executable: play, scenario, record, replay, screenshot.
#include <cstdio>
#include <cstring>

#include "app/Commands.h"

namespace {
int Usage() {
    std::fprintf(
        stderr,
        "usage: tarnwick play [scene]\n"
        "       tarnwick scenario FILE.json\n"
        "       tarnwick record --out FILE.json [scene]\n"
        "       tarnwick replay FILE.json\n"
        "       tarnwick screenshot --scene NAME [--scenario FILE] --at SECONDS --out FILE.png\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "play";
    int rest = argc > 2 ? argc - 2 : 0;
    char** args = argv + (argc > 2 ? 2 : argc);
    if (std::strcmp(command, "play") == 0)
        return RunPlay(rest, args);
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
