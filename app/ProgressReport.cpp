/*
 * Prints only when EVERY seconds have passed since the last line, or since construction, so
 * callers may call it every frame.
 */
#include "app/ProgressReport.h"

#include <cstdio>

void ProgressReport::Update(double t, double total) {
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - last_).count() < EVERY)
        return;
    last_ = now;
    std::fprintf(stderr, "tarnwick %s: %.1f of %.1f s run\n", command_.c_str(), t, total);
}
