#pragma once

#include <chrono>
#include <string>

// Tells the user on stderr how far a long run is ("tarnwick scenario: 12.0 of 100.0 s run"),
// once every few seconds of wall time: a run that ends sooner says nothing.
class ProgressReport {
public:
    // How often a long run reports (s of wall time).
    static constexpr double EVERY = 2.0;

    explicit ProgressReport(std::string command)
        : command_(std::move(command)), last_(std::chrono::steady_clock::now()) {}
    // `t` and `total`: the run's clock and where it ends (s of game time).
    void Update(double t, double total);

private:
    std::string command_;
    std::chrono::steady_clock::time_point last_;
};
