/*
 * Tests the money pickup by moving a kinematic player box into and out of a trigger volume. Enter
 * and Leave set the position and step the physics, after which the wallet, the particle colour and
 * the spawned number show what the trigger did. The wallet here is created without turning saving
 * on, and the fixture has no store file.
 */
#include "game/economy/MoneyTrigger.h"

#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/scenefile/Template.h"
#include "game/economy/FlyingText.h"
#include "game/economy/MoneySystem.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;

namespace {

const Color NORMAL(0, 0, 1, 1);
const Color DONE(1, 1, 0, 1);

struct MoneyTriggerTest : ::testing::Test {
    // Declared first because the members below create their objects in this world, and members are
    // initialized in order of declaration.
    EconomyWorld run;
    MoneySystem& wallet = SceneObject::Create("Wallet").AddComponent<MoneySystem>();
    // At x = 10 the player's box is well clear of the coin's volume at the origin.
    SceneObject& player = run.Mover("Player", "Player", {10, 0, 0});
    SceneObject& pickup = run.Volume("Coin", {0, 0, 0});
    ParticleSystem& sparkle = pickup.AddComponent<ParticleSystem>();
    MoneyTrigger& trigger = pickup.AddComponent<MoneyTrigger>();

    MoneyTriggerTest() {
        trigger.effect.Reset(&sparkle);
        trigger.normalColor = NORMAL;
        trigger.activatedColor = DONE;
        sparkle.SetStartColor(NORMAL);
        run.Steps(2);
    }
    void Enter() {
        player.GetTransform().SetPosition({0, 0, 0});
        run.Steps(2);
    }
    void Leave() {
        player.GetTransform().SetPosition({10, 0, 0});
        run.Steps(2);
    }
};

}  // namespace

TEST_F(MoneyTriggerTest, ASingleUsePickupPaysOnceAndKeepsItsCollectedColour) {
    trigger.onceActivation = true;
    Enter();
    EXPECT_EQ(wallet.CurrentMoney(), 100);
    EXPECT_EQ(sparkle.GetStartColor(), DONE);
    Leave();
    EXPECT_EQ(sparkle.GetStartColor(), DONE);
    // A second entry must neither pay again, which would make 200, nor bring back the normal
    // colour.
    Enter();
    Leave();
    EXPECT_EQ(wallet.CurrentMoney(), 100);
}

TEST_F(MoneyTriggerTest, ARepeatablePickupPaysOnEveryEntryAndFlashesWhileThePlayerIsInside) {
    trigger.moneyAward = 25;
    Enter();
    EXPECT_EQ(sparkle.GetStartColor(), DONE);
    Leave();
    EXPECT_EQ(sparkle.GetStartColor(), NORMAL);
    // Two entries at 25 each make the 50 expected below.
    Enter();
    EXPECT_EQ(wallet.CurrentMoney(), 50);
}

TEST_F(MoneyTriggerTest, OnlyThePlayerTagCollects) {
    // Built like the player, with the same collider and body, so only the tag can make the
    // difference.
    SceneObject& crate = run.Mover("Crate", "Untagged", {10, 5, 0});
    crate.GetTransform().SetPosition({0, 0, 0});
    run.Steps(2);
    EXPECT_EQ(wallet.CurrentMoney(), 0);
    EXPECT_FALSE(trigger.Activated());
}

TEST_F(MoneyTriggerTest, WithoutAWalletThePickupPaysNothingAndShowsNothing) {
    Destroy(&wallet.GetSceneObject());
    run.Steps(1);
    Enter();
    EXPECT_FALSE(trigger.Activated());
    EXPECT_EQ(sparkle.GetStartColor(), NORMAL);
}

TEST_F(MoneyTriggerTest, TheFloatingNumberShowsTheAwardRisesOneUnitAndFadesInOneSecond) {
    trigger.TextEffect = Template::FromGenerator("Number", [](Scene& scene) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Number");
        o.AddComponent<TextMesh>();
        o.AddComponent<FlyingText>();
        return o;
    });
    Enter();
    SceneObject* number = run.world.Find("Number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<TextMesh>()->GetText(), "100");
    EXPECT_EQ(number->GetTransform().Position().x, 0.0f) << "made at the pickup";
    // The Ref turns false once the object is destroyed, whereas the raw pointer would then dangle.
    Ref<SceneObject> alive(number);
    run.world.Run(0.5f, 0.02f);
    ASSERT_TRUE(alive);
    // Age a: alpha 1 - a, risen a metres (spawned at the pickup's height 0).
    const float alpha = number->GetComponent<TextMesh>()->color.a;
    // Up to two frames have already passed inside Enter(), so the number is slightly older than
    // 0.5 s: at 0.54 s alpha is 0.46.
    EXPECT_GT(alpha, 0.4f);
    EXPECT_LT(alpha, 0.5f);
    // The height is compared with alpha and not with a fixed value, so the exact frame of spawning
    // does not matter.
    EXPECT_NEAR(number->GetTransform().Position().y, 1.0f - alpha, 1e-4f);
    run.world.Run(0.5f, 0.02f);
    EXPECT_FALSE(alive) << "gone once its second is up";
}
