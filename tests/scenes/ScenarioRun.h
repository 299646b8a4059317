#pragma once
// Runs a scenario file through the runner `tarnwick scenario` uses (the game's own registration
// and headless world) and reads back its probe lines, for whole-scene tests.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"

namespace scenario_run {

using nlohmann::json;

inline const std::string SOURCE = TARNWICK_SOURCE_DIR;

// One probe line: time and the probed values by probe text.
struct Sample {
    double t = 0.0;
    json values;

    double Number(const std::string& probe) const { return values.at(probe).get<double>(); }
    bool IsNull(const std::string& probe) const { return values.at(probe).is_null(); }
    bool Flag(const std::string& probe) const { return values.at(probe).get<bool>(); }
    double Component(const std::string& probe, int i) const {
        return values.at(probe).at(i).get<double>();
    }
    // Length of the horizontal part of a vector probe.
    double Flat(const std::string& probe) const {
        return std::hypot(Component(probe, 0), Component(probe, 2));
    }
};

struct Outcome {
    engine::ScenarioRunner::Result result;
    std::string errors;
    std::vector<Sample> samples;

    // The first sample at or after `t`.
    const Sample& At(double t) const {
        for (const Sample& s : samples)
            if (s.t >= t - 1e-6)
                return s;
        ADD_FAILURE() << "no sample at " << t;
        return samples.back();
    }
    // The samples of the frames that ran between the two times: from < t <= to. (A sample's t
    // is the end of its frame, and an event at time T is first seen by the frame that ends
    // after T.)
    std::vector<const Sample*> Between(double from, double to) const {
        std::vector<const Sample*> out;
        for (const Sample& s : samples)
            if (s.t > from + 1e-6 && s.t <= to + 1e-6)
                out.push_back(&s);
        return out;
    }
};

inline Outcome RunScenario(const std::string& name) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    Outcome run;
    run.result = runner.RunFile(SOURCE + "/scenarios/" + name, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        if (!j.contains("frame") || j.contains("call"))
            continue;
        Sample s;
        s.t = j.at("t").get<double>();
        s.values = std::move(j);
        run.samples.push_back(std::move(s));
    }
    return run;
}

// The run reached its end with nothing in the log.
#define ASSERT_RAN(run)                                                                \
    ASSERT_EQ((run).result.exitCode, engine::ScenarioRunner::EXIT_OK) << (run).errors; \
    ASSERT_EQ((run).result.errors, 0) << (run).errors;                                 \
    ASSERT_EQ((run).result.warnings, 0) << (run).errors;                               \
    ASSERT_FALSE((run).samples.empty())

}  // namespace scenario_run
