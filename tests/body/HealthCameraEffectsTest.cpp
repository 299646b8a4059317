// The low-health screen effects driving the real post-processing profile.
#include "game/body/HealthCameraEffects.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/body/BodyRig.h"

using namespace bodyrig;

namespace {

// The test and the effects component share one profile object, so the tests read the values the
// effects write straight from rig.profile.
struct EffectsRig : Rig {
    std::shared_ptr<engine::PostProcessProfile> profile =
        std::make_shared<engine::PostProcessProfile>("Health");
    EffectsRig() : Rig(0.0f) {
        profile->vignette.smoothness = 0.4f;  // stays as copied
        health->GetHealthCameraEffects()->SetProfile(profile);
        Seconds(0.1f);
    }
};

TEST(HealthCameraEffectsTest, VignetteAndAberrationAtHalfAndZeroHealth) {
    struct Case {
        int health;
        float vignette;        // where the vignette settles
        float aberrationPeak;  // highest aberration over a second
    };
    // The aberration peaks match the part of the first 50 points that is lost: (50 - 25) / 50 =
    // 0.5 at 25 and 1 at zero. The vignette has already reached its upper limit of 0.5 at 25.
    for (const Case& c : {Case{50, 0.3f, 0.0f}, Case{0, 0.5f, 1.0f}, Case{25, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.health);
        EffectsRig rig;
        rig.health->SetMinHealth(0);
        rig.health->SetHealth(c.health);
        if (c.health == 0)
            rig.health->TakeDamage(100);
        // The first second lets the vignette settle; the next 60 frames are the ones measured.
        rig.Seconds(1.0f);
        float peak = 0.0f;
        for (int i = 0; i < 60; ++i) {
            rig.Frame();
            // The aberration is judged by its highest value over the second, because a single
            // reading could fall anywhere in its course.
            peak = std::max(peak, rig.profile->chromaticAberration.intensity);
            EXPECT_GE(rig.profile->vignette.intensity, 0.3f - 1e-6f);
            EXPECT_LE(rig.profile->vignette.intensity, 0.5f + 1e-6f);
        }
        EXPECT_NEAR(rig.profile->vignette.intensity, c.vignette, 1e-3f);
        EXPECT_NEAR(peak, c.aberrationPeak, 0.05f);
        EXPECT_FLOAT_EQ(rig.profile->vignette.smoothness, 0.4f);
    }
}

TEST(HealthCameraEffectsTest, AboveTheStartPointBothDecayToZero) {
    EffectsRig rig;
    // A health of 40 first brings the vignette up to at least 0.3, so that there is something to
    // decay once health rises to 60.
    rig.health->SetHealth(40);
    rig.Seconds(1.0f);
    EXPECT_GE(rig.profile->vignette.intensity, 0.3f - 1e-6f);
    rig.health->SetHealth(60);
    rig.Frame();
    // One frame is enough to fall below 0.3, which shows that the lower limit applies only while
    // health is low. The fade to almost zero then has a full second.
    const float first = rig.profile->vignette.intensity;
    EXPECT_LT(first, 0.3f);  // no longer held at the minimum
    rig.Seconds(1.0f);
    EXPECT_LT(rig.profile->vignette.intensity, 0.01f);
    EXPECT_LT(rig.profile->chromaticAberration.intensity, 0.01f);
}

TEST(HealthCameraEffectsTest, WithoutAProfileNothingHappens) {
    // The plain Rig is used here instead of EffectsRig, since the latter would assign a profile.
    Rig rig(0.0f);
    rig.health->SetHealth(10);
    rig.Seconds(0.5f);  // no profile: nothing to drive, nothing breaks
    EXPECT_EQ(rig.health->GetHealthCameraEffects()->GetProfile(), nullptr);
}

}  // namespace
