#include <cstdio>

#include "app/Commands.h"

int RunScenario(int, char**) {
    std::fprintf(stderr, "tarnwick: this command is not available in this build yet\n");
    return 2;
}
