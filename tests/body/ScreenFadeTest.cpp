// The screen fade: glides, ping-pong, the rules of InFade/OutFade, the overlay's size.
#include "game/body/ScreenFade.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/camera/ShakeCamera.h"

using engine::Color;
using Tarnwick::Runtime::ScreenFade;
using Tarnwick::Runtime::ScreenFadeProperties;

namespace {

// At the default fade speed of 3 one frame covers 3/60, or 5 %, of the remaining difference.
constexpr float FRAME = 1.0f / 60.0f;

// Instance() is asked for in the constructor's body, when the world member already exists to hold
// the object it makes. The step after it lets the new component run one frame before a test looks
// at it.
struct FadeRig {
    engine::World world;
    ScreenFade* fade = nullptr;
    FadeRig() {
        fade = ScreenFade::Instance();
        world.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(FRAME);
    }
    float Alpha() const { return fade->GetCurrentColor().a; }
};

TEST(ScreenFadeTest, TheFirstUserGetsAKeptInstanceWithTheDefaults) {
    FadeRig rig;
    ASSERT_NE(rig.fade, nullptr);
    EXPECT_EQ(rig.fade->GetSceneObject().Name(), "[Singleton] ScreenFade");
    EXPECT_EQ(ScreenFade::Instance(), rig.fade);
    EXPECT_EQ(rig.fade->GetProperties(), ScreenFadeProperties::DefaultProperties);
    EXPECT_EQ(ScreenFadeProperties::DefaultProperties,
              ScreenFadeProperties(Color(0, 0, 0, 1), 3.0f, 3.0f));
    // Differs from the defaults in the last speed alone, so equality has to compare that field
    // too.
    EXPECT_NE(ScreenFadeProperties::DefaultProperties,
              ScreenFadeProperties(Color(0, 0, 0, 1), 3.0f, 2.0f));
    EXPECT_EQ(rig.Alpha(), 0.0f);
}

TEST(ScreenFadeTest, PingPongGoesBlackThenClearsAndEnds) {
    FadeRig rig;
    rig.fade->PingPongFade();
    EXPECT_TRUE(rig.fade->PingPongRunning());
    // Each pass removes speed x dt of what remains: after n frames 1 - (1 - 3/60)^n.
    rig.Frames(30);
    // The exponent is 31 for 30 frames because the first step already runs inside PingPongFade().
    // With 0.95 left per step that gives 1 - 0.95^31, about 0.80.
    EXPECT_NEAR(rig.Alpha(), 1.0f - std::pow(1.0f - 3.0f * FRAME, 31.0f), 0.02f);
    float peak = 0.0f;
    int frames = 0;
    // The peak is gathered frame by frame, since the alpha is back near zero when the loop ends.
    // Getting within 0.01 takes about 90 frames each way at 0.95 per frame, so the cap of 1000 is
    // reached only if the fade hangs.
    while (rig.fade->PingPongRunning() && frames < 1000) {
        rig.Frames(1);
        peak = std::max(peak, rig.Alpha());
        ++frames;
    }
    EXPECT_FALSE(rig.fade->PingPongRunning());
    EXPECT_GT(peak, 0.99f);
    EXPECT_LT(rig.Alpha(), 0.01f);
    EXPECT_EQ(rig.fade->GetTargetColor(), Color(0, 0, 0, 0));
    // A new ping-pong may start now.
    rig.fade->PingPongFade();
    EXPECT_TRUE(rig.fade->PingPongRunning());
}

TEST(ScreenFadeTest, ASecondPingPongWhileOneRunsIsIgnored) {
    FadeRig rig;
    rig.fade->PingPongFade();
    rig.Frames(5);
    rig.fade->PingPongFade(ScreenFadeProperties(Color(1, 0, 0, 1), 10.0f, 10.0f));
    // Black and speed 3 belong to the first call; red or 10 here would mean that the second had
    // replaced the running fade.
    EXPECT_EQ(rig.fade->GetTargetColor(), Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(rig.fade->GetCurrentSpeed(), 3.0f);
}

TEST(ScreenFadeTest, AnInColourAlreadyClearEndsOnTheFirstStep) {
    FadeRig rig;
    // An alpha of 0.005 is so near to clear that both the way in and the way out finish within
    // this call; no frame runs before the check.
    rig.fade->PingPongFade(ScreenFadeProperties(Color(1, 1, 1, 0.005f), 3.0f, 3.0f));
    EXPECT_FALSE(rig.fade->PingPongRunning());
}

TEST(ScreenFadeTest, InFadeAndOutFadeStopAPingPongAndSetTheirTarget) {
    FadeRig rig;
    rig.fade->PingPongFade();
    rig.Frames(5);
    rig.fade->InFade(Color(1, 0, 0, 1), 6.0f);
    EXPECT_FALSE(rig.fade->PingPongRunning());
    // Speed 6 removes a tenth of the difference per frame, so after 200 frames nothing measurable
    // is left of the black that the ping-pong had begun.
    rig.Frames(200);
    EXPECT_NEAR(rig.fade->GetCurrentColor().r, 1.0f, 1e-3f);
    EXPECT_NEAR(rig.Alpha(), 1.0f, 1e-3f);  // stays red: no out fade follows
    // The texture's pixel holds the colour, the tint glides to it.
    EXPECT_EQ(rig.fade->GetTexture()->GetImage().GetPixel(0, 0).r, 255);

    rig.fade->OutFade(0.5f);
    EXPECT_FLOAT_EQ(rig.fade->GetCurrentSpeed(), 0.5f);
    EXPECT_EQ(rig.fade->GetTargetColor(), Color(1, 0, 0, 0));  // fades out in red's hue
    rig.Frames(60);
    // Speed 0.5 keeps 119/120 of the alpha per frame, which leaves about 0.61 after 60 frames. The
    // tolerance is wider than one step, about 0.005.
    EXPECT_NEAR(rig.Alpha(), std::pow(1.0f - 0.5f * FRAME, 60.0f), 0.01f);
    // Without an argument the speed returns to the default 3 instead of keeping the 0.5 of the
    // call before.
    rig.fade->OutFade();
    EXPECT_FLOAT_EQ(rig.fade->GetCurrentSpeed(), 3.0f);

    rig.fade->InFade(Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(rig.fade->GetCurrentSpeed(), 3.0f);
    rig.fade->InFade();
    EXPECT_EQ(rig.fade->GetTargetColor(), Color(0, 0, 0, 1));
}

TEST(ScreenFadeTest, TheOverlayCoversTheWholeScreenAfterAResize) {
    // The screen size is static and outlives this test's world, so it is saved here and put back
    // at the end. The checks between are EXPECTs, which do not return early, so a failure still
    // reaches the restore.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    FadeRig rig;
    EXPECT_EQ(rig.fade->GetTextureSize(),
              engine::Vector2(static_cast<float>(width), static_cast<float>(height)));
    engine::Screen::SetSize(720, 1280);  // a phone turned upright
    rig.Frames(1);
    EXPECT_EQ(rig.fade->GetTextureSize(), engine::Vector2(720.0f, 1280.0f));
    engine::Screen::SetSize(width, height);
}

}  // namespace

namespace {

// Leaving a scene and coming back must not leave the respawn without its fade or damage without
// its camera shake: the next scene's (or a new kept) instance serves.
TEST(ScreenFadeTest, AfterTheSceneIsLoadedAgainTheFadeAndTheShakeServe) {
    engine::World world;
    // The builder runs on each load, so the second load makes new fade and shake objects under the
    // same names.
    world.Scenes().RegisterBuilder("WithFade", [](engine::Scene& scene, std::string&) {
        scene.CreateObject("Fade").AddComponent<ScreenFade>();
        scene.CreateObject("Shake").AddComponent<Tarnwick::Runtime::ShakeCamera>();
        return true;
    });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithFade"));
    ScreenFade* first = ScreenFade::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Tarnwick::Runtime::ShakeCamera::Instance(), nullptr);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("WithFade"));
    // Not compared with the first pointer, because a new object may get the freed address. The
    // name tells instead: "Fade" is the scene's own object, whereas an instance made on demand is
    // called "[Singleton] ScreenFade".
    ScreenFade* second = ScreenFade::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSceneObject().Name(), "Fade");
    second->PingPongFade();
    EXPECT_TRUE(second->PingPongRunning());
    Tarnwick::Runtime::ShakeCamera* shake = Tarnwick::Runtime::ShakeCamera::Instance();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->GetSceneObject().Name(), "Shake");
}

}  // namespace
