#pragma once

#include <string>

// One function per command of the tarnwick executable; each lives in its own file. `argc`/`argv`
// are the arguments after the command name. Return the process exit code (2 for bad arguments or
// bad input files).
// `dataDir`: the player's data directory ("--data-dir", taken out by the dispatcher), where the
// store file and an optional controls.json with the player's key bindings live.
// `touch`: play with the on-screen touch controls, the mouse acting as one finger.
int RunPlay(int argc, char** argv, const std::string& dataDir, bool touch = false);
int RunScenario(int argc, char** argv);
int RunRecord(int argc, char** argv);
int RunReplay(int argc, char** argv);
int RunScreenshot(int argc, char** argv);
