// The vehicle scenes (scenes/bike.json, scenes/helicopter.json) driven headless by the scenario
// files scenarios/bike-*.json and heli-fly.json through the runner `tarnwick scenario` uses: the
// keyboard through the input configuration, touches through the UI event system, pads through
// `set`. Each test reads the printed probe lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"

namespace {

using nlohmann::json;

const std::string SOURCE = TARNWICK_SOURCE_DIR;

struct ScenarioRun {
    engine::ScenarioRunner::Result result;
    std::string errors;
    std::vector<json> samples;

    const json& At(double t) const {
        for (const json& s : samples)
            if (s.at("t").get<double>() >= t - 1e-6)
                return s;
        ADD_FAILURE() << "no sample at " << t;
        return samples.back();
    }
};

ScenarioRun RunScenario(const std::string& name) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    ScenarioRun run;
    run.result = runner.RunFile(SOURCE + "/scenarios/" + name, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        if (j.contains("frame"))
            run.samples.push_back(std::move(j));
    }
    return run;
}

double Num(const json& s, const char* probe, int i = -1) {
    return i < 0 ? s.at(probe).get<double>() : s.at(probe).at(i).get<double>();
}

#define ASSERT_RAN(run)                                                                \
    ASSERT_EQ((run).result.exitCode, engine::ScenarioRunner::EXIT_OK) << (run).errors; \
    ASSERT_EQ((run).result.errors, 0) << (run).errors;                                 \
    ASSERT_EQ((run).result.warnings, 0) << (run).errors;                               \
    ASSERT_FALSE((run).samples.empty())

const char* BIKE = "Motorbike.position";
const char* SPEED = "Motorbike:BikeController.bikeSpeed";
const char* GEAR = "Motorbike:BikeController.CurrentGear";
const char* PITCH_ROT = "Motorbike.rotation";

}  // namespace

TEST(VehicleScenarioTest, TheBikeRidesOnTheKeyboardWheeliesOnTwoAndRestartsAtTheStart) {
    const ScenarioRun run = RunScenario("bike-ride.json");
    ASSERT_RAN(run);
    EXPECT_NEAR(Num(run.At(0), BIKE, 2), -11.0, 1e-4);
    // W alone: picking up speed, through the gears.
    EXPECT_GT(Num(run.At(5.5), SPEED), 35.0);
    EXPECT_LT(Num(run.At(5.5), "gameScenario:controlHub.Vertical"), 0.9);
    EXPECT_GE(Num(run.At(6.0), GEAR), 1.0);
    EXPECT_GT(Num(run.At(5.5), BIKE, 2), 10.0);
    // The 2 key: full throttle, the front comes up (nose up reads below 360).
    const double pitch = Num(run.At(6.5), PITCH_ROT, 0);
    EXPECT_GT(pitch, 300.0);
    EXPECT_LT(pitch, 356.0);
    // R with right Shift: back at the start, upright.
    EXPECT_NEAR(Num(run.At(12.5), BIKE, 2), -11.0, 0.3);
    EXPECT_FALSE(run.At(12.5).at("Motorbike:BikeController.crashed").get<bool>());
    EXPECT_LT(Num(run.At(14.0), SPEED), 5.0);
}

TEST(VehicleScenarioTest, TheRightTouchStickGivesThrottleUntilTheFingerLifts) {
    const ScenarioRun run = RunScenario("bike-touch.json");
    ASSERT_RAN(run);
    EXPECT_EQ(Num(run.At(0.4), "gameScenario:controlHub.Vertical"), 0.0);
    EXPECT_GT(Num(run.At(1.0), "gameScenario:controlHub.Vertical"), 0.9);
    EXPECT_GT(Num(run.At(3.5), SPEED), 5.0);
    EXPECT_GT(Num(run.At(3.5), BIKE, 2), -9.0);
    EXPECT_EQ(Num(run.At(4.5), "gameScenario:controlHub.Vertical"), 0.0);
}

TEST(VehicleScenarioTest, TheHelicopterStaysDownWithTheLiftOffClimbsWithItAndFliesForward) {
    const ScenarioRun run = RunScenario("heli-fly.json");
    ASSERT_RAN(run);
    const char* HELI = "Helicopter.position";
    const char* LIFT = "Helicopter:HeliMovement.speed";
    EXPECT_EQ(Num(run.At(0), LIFT), 50.0);
    EXPECT_NEAR(Num(run.At(3.0), LIFT), 0.1, 0.05);
    EXPECT_LT(Num(run.At(3.0), HELI, 1), 0.3);  // on the pad
    EXPECT_EQ(Num(run.At(6.0), LIFT), 15.0);
    EXPECT_GT(Num(run.At(9.0), HELI, 1), Num(run.At(6.0), HELI, 1) + 0.3);
    EXPECT_GT(Num(run.At(9.0), HELI, 2), 1.0);  // tipped forward, it moves forward
    EXPECT_GT(Num(run.At(9.0), "Helicopter:HeliMovement.angle"),
              Num(run.At(6.0), "Helicopter:HeliMovement.angle"));
}

namespace {

// Degrees off upright, folded into [0, 180].
double Tilt(double degrees) {
    return degrees > 180.0 ? 360.0 - degrees : degrees;
}

}  // namespace

TEST(VehicleScenarioTest, AStandingBikeSettlesToZeroAndReverseEngagesAndBacksItUp) {
    const ScenarioRun run = RunScenario("bike-standstill.json");
    ASSERT_RAN(run);
    // Dropped 10 cm onto its wheels, it reads 0 within a second and a half, and stays at 0.
    for (const json& s : run.samples) {
        const double t = s.at("t").get<double>();
        if (t >= 1.5 && t < 3.0) {
            EXPECT_EQ(Num(s, SPEED), 0.0) << "at " << t;
        }
    }
    EXPECT_FALSE(run.At(1.9).at("Motorbike:BikeController.isReverseOn").get<bool>());
    EXPECT_TRUE(run.At(2.2).at("Motorbike:BikeController.isReverseOn").get<bool>());
    // W in reverse backs it up slowly; released, it stops and C goes forward again.
    EXPECT_LT(Num(run.At(6.0), BIKE, 2), Num(run.At(3.0), BIKE, 2) - 0.1);
    EXPECT_GT(Num(run.At(5.0), SPEED), 0.0);
    EXPECT_EQ(Num(run.At(7.4), SPEED), 0.0);
    EXPECT_FALSE(run.At(7.8).at("Motorbike:BikeController.isReverseOn").get<bool>());
    EXPECT_FALSE(run.samples.back().at("Motorbike:BikeController.crashed").get<bool>());
}

TEST(VehicleScenarioTest, ThroughTheGearsSwervingAtTheTopOfEachTheBikeStaysUpright) {
    const ScenarioRun run = RunScenario("bike-gears.json");
    ASSERT_RAN(run);
    double topSpeed = 0.0, worstRoll = 0.0;
    int topGear = 0;
    for (const json& s : run.samples) {
        EXPECT_FALSE(s.at("Motorbike:BikeController.crashed").get<bool>()) << s.at("t");
        topSpeed = std::max(topSpeed, Num(s, SPEED));
        topGear = std::max(topGear, static_cast<int>(Num(s, GEAR)));
        worstRoll = std::max(worstRoll, Tilt(Num(s, PITCH_ROT, 2)));
    }
    EXPECT_GT(topSpeed, 90.0);
    EXPECT_GE(topGear, 3);
    // Leaning into the swerves, well short of the crash band (65 degrees).
    EXPECT_GT(worstRoll, 5.0);
    EXPECT_LT(worstRoll, 45.0);
}

TEST(VehicleScenarioTest, TheBigJumpAtSixtyLandsAndRidesOn) {
    const ScenarioRun run = RunScenario("bike-jump.json");
    ASSERT_RAN(run);
    bool flew = false;
    for (const json& s : run.samples) {
        EXPECT_FALSE(s.at("Motorbike:BikeController.crashed").get<bool>()) << s.at("t");
        if (Num(s, BIKE, 1) > 4.0)
            flew = true;
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(Num(run.At(2.0), SPEED), 50.0);  // at the ramp
    EXPECT_LT(Num(run.At(2.0), SPEED), 70.0);
    // Past the landing, on both wheels, level and still driving.
    const json& end = run.samples.back();
    EXPECT_GT(Num(end, BIKE, 2), 200.0);
    EXPECT_LT(Tilt(Num(end, PITCH_ROT, 0)), 5.0);
    EXPECT_LT(Tilt(Num(end, PITCH_ROT, 2)), 5.0);
    EXPECT_GT(Num(end, SPEED), 60.0);
}
