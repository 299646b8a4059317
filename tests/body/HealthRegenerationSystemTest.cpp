// Regeneration on the template's humanoid, as the health component restarts it after each hit.
#include "game/body/HealthRegenerationSystem.h"

#include <gtest/gtest.h>

#include "tests/body/BodyRig.h"

using namespace bodyrig;
using Tarnwick::Runtime::HealthRegenirationProperties;

namespace {

struct RegenRig : Rig {
    RegenRig() : Rig(0.0f) {
        health->RegenirationActive(true);
        health->GetRegenerationSystem()->SetRegenerationProperties(
            HealthRegenirationProperties(1.0f, 10, 3.0f));
        Seconds(0.2f);
    }
};

TEST(HealthRegenerationSystemTest, DelayThenStepsUpToTheMaximum) {
    RegenRig rig;
    rig.health->TakeDamage(45);
    const double hit = rig.Now();
    EXPECT_EQ(rig.health->GetHealth(), 55);
    // 65 at 3 s, 75 at 4 s, 85 at 5 s, 95 at 6 s, 100 at 7 s: each step lands in the first frame
    // at or after its time (one frame late at most).
    struct Step {
        double at;
        int health;
    };
    for (const Step& s : {Step{3, 65}, Step{4, 75}, Step{5, 85}, Step{6, 95}, Step{7, 100}}) {
        SCOPED_TRACE(s.at);
        ASSERT_TRUE(rig.Until(
            [&] {
                return rig.health->GetHealth() != s.health - 10 &&
                       rig.health->GetHealth() >= s.health;
            },
            5.0f));
        EXPECT_NEAR(rig.Now() - hit, s.at, 2.5 * FRAME);
        EXPECT_EQ(rig.health->GetHealth(), s.health);
    }
    EXPECT_FALSE(rig.health->GetRegenerationSystem()->IsRegenerating());
    rig.Seconds(2.0f);
    EXPECT_EQ(rig.health->GetHealth(), 100);
}

TEST(HealthRegenerationSystemTest, AHitDuringRegenerationPostponesItByAFullDelay) {
    RegenRig rig;
    rig.health->TakeDamage(45);
    rig.Seconds(3.5f);
    EXPECT_EQ(rig.health->GetHealth(), 65);
    rig.health->TakeDamage(5);
    const double hit = rig.Now();
    rig.Seconds(2.9f);
    EXPECT_EQ(rig.health->GetHealth(), 60);
    ASSERT_TRUE(rig.Until([&] { return rig.health->GetHealth() == 70; }, 1.0f));
    EXPECT_NEAR(rig.Now() - hit, 3.0, 2.5 * FRAME);
}

TEST(HealthRegenerationSystemTest, NoneForTheDeadAndNoneAfterARespawnUntilTheNextHit) {
    RegenRig rig;
    rig.health->TakeDamage(100);
    EXPECT_FALSE(rig.health->GetRegenerationSystem()->IsRegenerating());
    rig.Seconds(0.5f);
    rig.health->SetHealth(40);  // revived from outside
    rig.Seconds(5.0f);
    EXPECT_EQ(rig.health->GetHealth(), 40);
    // A dying character ends a running regeneration at its next step.
    rig.health->TakeDamage(1);
    rig.Seconds(3.2f);
    EXPECT_EQ(rig.health->GetHealth(), 49);
    rig.health->SetMinHealth(0);
    rig.health->TakeDamage(1000);
    rig.Seconds(2.0f);
    EXPECT_EQ(rig.health->GetHealth(), 0);
}

TEST(HealthRegenerationSystemTest, AStepThatWouldOvershootSetsExactlyTheMaximum) {
    RegenRig rig;
    rig.health->GetRegenerationSystem()->SetRegenerationProperties(
        HealthRegenirationProperties(1.0f, 30, 0.5f));
    rig.health->TakeDamage(15);
    rig.Seconds(0.6f);
    EXPECT_EQ(rig.health->GetHealth(), 100);
}

}  // namespace
