#pragma once

#include <string>

// The scripted tour through the Playground for machines without a display: walks, runs,
// jumps and crouches the player with scripted input, writes a few screenshots into `outDir` and
// prints where the player was at each. Returns the process exit code.
int RunTour(const std::string& outDir);
