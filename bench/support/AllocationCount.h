#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace tarnwick::bench {

// Heap allocations counted at malloc (operator new, C code, Bullet's btAlignedAlloc, every
// library's) since the program started, all threads. The counter replaces malloc in these
// release-built programs; see tests/support/AllocationCounter.cpp.
inline long AllocationCount() {
    return static_cast<long>(tarnwick::test::AllocationsSoFar());
}

// The lines SteadyAllocations::Report writes, printed when the program ends: Google Benchmark
// runs a benchmark several times to settle its iteration count, and the last run is the one
// reported.
class AllocationReport {
public:
    ~AllocationReport() {
        for (const auto& [name, line] : lines_)
            std::fputs(line.c_str(), stdout);
    }
    static AllocationReport& Get() {
        static AllocationReport report;
        return report;
    }
    void Set(const std::string& name, std::string line) {
        for (auto& [n, l] : lines_) {
            if (n == name) {
                l = std::move(line);
                return;
            }
        }
        lines_.emplace_back(name, std::move(line));
    }

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

// Allocations of measured steady frames, counted at malloc on the thread that runs the frames
// (the frame loop's own: a GL driver's or sound mixer's threads are left out). Goal: 0.
//
// Set TARNWICK_ALLOC_TRACE=N to print a backtrace of each of the first N allocations made inside
// measured frames (stderr; pipe through c++filt): where a late allocation comes from. Frames of
// functions with internal linkage show only as "bench_X(+0x1234)":
// `addr2line -f -C -e build/release/bench/bench_X 0x1234` names them.
class SteadyAllocations {
public:
    SteadyAllocations() {
        if (const char* trace = std::getenv("TARNWICK_ALLOC_TRACE"))
            traceBudget_ = std::atoi(trace);
    }
    // Around each measured frame.
    void Begin() {
        if (traceBudget_ > 0)
            tarnwick::test::TraceAllocations(traceBudget_);
        before_ = tarnwick::test::ThisThreadAllocations();
    }
    void End() {
        const auto made = static_cast<long>(tarnwick::test::ThisThreadAllocations() - before_);
        if (traceBudget_ > 0)
            traceBudget_ = tarnwick::test::TraceAllocations(0);
        if (made > 0 && firstAllocatingFrame_ < 0)
            firstAllocatingFrame_ = frames_;
        total_ += made;
        allocatingFrames_ += made > 0;
        worst_ = made > worst_ ? made : worst_;
        ++frames_;
    }

    long Total() const { return total_; }
    long Frames() const { return frames_; }
    long Worst() const { return worst_; }
    double PerFrame() const {
        return frames_ > 0 ? static_cast<double>(total_) / static_cast<double>(frames_) : 0.0;
    }

    // Counters allocations_per_frame, allocating_frames and worst_frame_allocations, and a line
    // against the goal (0 per steady frame), printed when the program ends.
    // `exception`: why this benchmark's allocations are allowed (null: they are not).
    void Report(benchmark::State& state, const char* what, const char* exception = nullptr) const {
        state.counters["allocations_per_frame"] = PerFrame();
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames_);
        state.counters["worst_frame_allocations"] = static_cast<double>(worst_);
        char line[512];
        if (total_ == 0)
            std::snprintf(line, sizeof line,
                          "%s: 0 heap allocations per steady frame (malloc level; goal 0: met) in "
                          "%ld frames\n",
                          what, frames_);
        else
            std::snprintf(line, sizeof line,
                          "%s: %.3f heap allocations per steady frame (malloc level; goal 0: %s): "
                          "%ld in %ld of %ld frames, the first in frame %ld, at most %ld in one\n",
                          what, PerFrame(), exception ? exception : "not met", total_,
                          allocatingFrames_, frames_, firstAllocatingFrame_, worst_);
        AllocationReport::Get().Set(what, line);
    }

private:
    std::size_t before_ = 0;
    long total_ = 0;
    long frames_ = 0;
    long worst_ = 0;
    long allocatingFrames_ = 0;
    long firstAllocatingFrame_ = -1;
    int traceBudget_ = 0;
};

}  // namespace tarnwick::bench
