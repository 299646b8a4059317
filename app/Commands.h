#pragma once

// One function per command of the tarnwick executable; each lives in its own file. `argc`/`argv`
// are the arguments after the command name. Return the process exit code (2 for bad arguments or
// bad input files).
int RunPlay(int argc, char** argv);
int RunScenario(int argc, char** argv);
int RunRecord(int argc, char** argv);
int RunReplay(int argc, char** argv);
int RunScreenshot(int argc, char** argv);
