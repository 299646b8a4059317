/*
 * Checks a button that swaps the scene's sky settings and sun intensity between two materials. The
 * first test toggles twice and compares the live sky with the matching material after each press.
 * The second leaves out the sky and the light and checks the label alone.
 */
#include "game/scene/gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "tests/scene/SceneRig.h"

using namespace engine;

namespace {

TEST(guiTest, SwapsTheSkyAndTheSunIntensityBothWays) {
    scene_test::SceneRig rig;
    Sky& sky = rig.Active().CreateObject("Sky").AddComponent<Sky>();
    Light& sun = rig.Active().CreateObject("sun").AddComponent<Light>();
    gui& button = rig.Active().CreateObject("Button").AddComponent<gui>();
    auto day = std::make_shared<SkyMaterial>();
    day->name = "Day";
    day->mode = SkyMode::SolidColor;
    day->solidColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    auto night = std::make_shared<SkyMaterial>();
    night->name = "Night";
    night->mode = SkyMode::Gradient;
    night->topColor = Color(0.0f, 0.0f, 0.1f, 1.0f);
    button.mat = day;
    button.mat1 = night;
    std::vector<std::string> logged;
    // The sink writes into the local vector by reference, so the old sink must be back before the
    // vector goes out of scope. The checks in between are EXPECTs, which do not return early and
    // skip that.
    DebugLog::Sink old = DebugLog::SetSink(
        [&logged](LogLevel, std::string_view message) { logged.emplace_back(message); });

    // The label names what the next press applies: DAY until mat has been applied, then NIGHT.
    EXPECT_EQ(button.Label(), "DAY");
    button.Toggle();
    EXPECT_EQ(button.Label(), "NIGHT");
    EXPECT_EQ(sky.mode, SkyMode::SolidColor);
    EXPECT_EQ(sky.solidColor, day->solidColor);
    EXPECT_FLOAT_EQ(sun.intensity, 0.1f);
    sky.solidColor = Color::white;  // the live sky is a copy: the asset keeps its colour
    EXPECT_EQ(day->solidColor, Color(0.1f, 0.2f, 0.3f, 1.0f));

    button.Toggle();
    EXPECT_EQ(button.Label(), "DAY");
    EXPECT_EQ(sky.mode, SkyMode::Gradient);
    EXPECT_EQ(sky.topColor, night->topColor);
    EXPECT_FLOAT_EQ(sun.intensity, 0.0f);
    DebugLog::SetSink(old);
    EXPECT_EQ(logged, (std::vector<std::string>{"Day", "Day"}));
}

TEST(guiTest, WithoutASkyOrASunTheLabelStillToggles) {
    scene_test::SceneRig rig;
    gui& button = rig.Active().CreateObject("Button").AddComponent<gui>();
    button.Toggle();
    EXPECT_EQ(button.Label(), "NIGHT");
    button.Toggle();
    EXPECT_EQ(button.Label(), "DAY");
}

}  // namespace
