// The tarnwick executable: play, scenario, record, replay, screenshot (app/CommandLine.cpp).
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return RunTarnwick(argc, argv);
}
