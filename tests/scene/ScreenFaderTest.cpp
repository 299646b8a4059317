/*
 * Checks the alpha curves and end states of two screen faders by stepping a real world at 60 Hz.
 * Alphas builds a fresh rig for one fader type and samples it, and the first two tests compare the
 * samples with times worked out by hand. The last test drives one fader through in, out and stop
 * and reads its balance directly.
 */
#include "game/scene/ScreenFader.h"

#include <gtest/gtest.h>

#include "tests/scene/SceneRig.h"

using namespace engine;

namespace {

// Alpha shown at each whole tenth of a second over `seconds` of 60 Hz frames.
template <class Fader>
std::vector<float> Alphas(float fromInDelay, FadeState state, float seconds) {
    scene_test::SceneRig rig;
    // Activation is held back until the fields are set, so the fader starts with this delay, state
    // and speed instead of its defaults.
    rig.world.DeferActivation(true);
    Fader& fader = rig.Active().CreateObject("Fader").AddComponent<Fader>();
    fader.fromInDelay = fromInDelay;
    fader.fadeState = state;
    fader.fadeSpeed = 1.0f;
    rig.world.DeferActivation(false);
    std::vector<float> alphas;
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 1; i <= frames; ++i) {
        rig.Frames(1);
        // Six frames make 0.1 s, so index k holds the alpha at (k + 1) / 10 s: a[14] is 1.5 s.
        if (i % 6 == 0)
            alphas.push_back(fader.Alpha());
    }
    return alphas;
}

TEST(ScreenFaderTest, TheSecondFaderHoldsBlackForTheInDelayThenClears) {
    // Starts at fromInDelay + 1 = 2: opaque until the balance falls under 1 (1 s), clear at 2 s.
    const std::vector<float> a = Alphas<ScreenFader1>(1.0f, FadeState::Out, 3.0f);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(a[i], 1.0f) << "at " << (i + 1) * 0.1f << " s";
    EXPECT_NEAR(a[14], 0.5f, 0.03f);  // 1.5 s: half way
    EXPECT_FLOAT_EQ(a[20], 0.0f);     // 2.1 s
    EXPECT_FLOAT_EQ(a.back(), 0.0f);
}

TEST(ScreenFaderTest, TheFirstFaderStartsAtTheInDelayAndClearsAtOnce) {
    const std::vector<float> a = Alphas<ScreenFader>(1.0f, FadeState::Out, 2.0f);
    EXPECT_NEAR(a[4], 0.5f, 0.03f);  // 0.5 s
    EXPECT_FLOAT_EQ(a[10], 0.0f);    // 1.1 s
}

TEST(ScreenFaderTest, EndsOfTheFadeHoldTheirLimitsAndSetTheEndStates) {
    scene_test::SceneRig rig;
    rig.world.DeferActivation(true);
    ScreenFader& fader = rig.Active().CreateObject("Fader").AddComponent<ScreenFader>();
    fader.fromInDelay = 0.5f;
    fader.fromOutDelay = 0.25f;
    fader.fadeSpeed = 2.0f;
    fader.fadeState = FadeState::In;
    rig.world.DeferActivation(false);
    rig.Frames(60);
    EXPECT_EQ(fader.fadeState, FadeState::InEnd);
    // The balance runs on past the visible range, to 1 + fromInDelay = 1.5, while alpha stays at
    // 1.
    EXPECT_FLOAT_EQ(fader.FadeBalance(), 1.5f);
    EXPECT_FLOAT_EQ(fader.Alpha(), 1.0f);
    fader.fadeState = FadeState::Out;
    // At speed 2 the way from 1.5 down to -0.25 takes 1.75 / 2 = 0.875 s, so 90 frames (1.5 s)
    // reach the end.
    rig.Frames(90);
    EXPECT_EQ(fader.fadeState, FadeState::OutEnd);
    EXPECT_FLOAT_EQ(fader.FadeBalance(), -0.25f);
    EXPECT_FLOAT_EQ(fader.Alpha(), 0.0f);
    fader.fadeState = FadeState::Stop;
    const float held = fader.FadeBalance();
    rig.Frames(10);
    EXPECT_FLOAT_EQ(fader.FadeBalance(), held);
}

}  // namespace
