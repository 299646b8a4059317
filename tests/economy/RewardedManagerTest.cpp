/*
 * Follows a rewarded advert from the button press to the payment or scene change it earns. A test
 * waits until an advert is ready, presses a button, ends the advert through the advertising
 * service and steps one frame so that the report reaches the button. The buttons hook into the
 * manager's three events only while they wait, so many checks ask whether a listener was left
 * behind. Such a leftover would show up as a second or misdirected payment.
 */
#include "game/economy/RewardedManager.h"

#include <gtest/gtest.h>

#include "engine/ads/AdvertisingService.h"
#include "engine/core/DebugLog.h"
#include "engine/ui/Button.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/RewLoadSceneButton.h"
#include "game/economy/RewMoneyButton.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;

namespace {

// Members initialise in declaration order, so the world in `run` exists before the wallet, the
// manager and the buttons are created.
struct RewardedManagerTest : ::testing::Test {
    EconomyWorld run;
    MoneySystem& wallet = SceneObject::Create("Wallet").AddComponent<MoneySystem>();
    RewardedManager& manager = SceneObject::Create("Ads").AddComponent<RewardedManager>();
    RewMoneyButton& money = Button<RewMoneyButton>("Money");
    RewMoneyButton& money2 = Button<RewMoneyButton>("Money2");
    RewLoadSceneButton& scene = Button<RewLoadSceneButton>("Scene");
    LogCapture log;

    RewardedManagerTest() {
        run.world.Scenes().SetBuildList({{"Menu", ""}, {"Level", ""}});
        // The builders add nothing and report success, which is enough for a scene to load and
        // become active.
        for (const char* name : {"Menu", "Level"})
            run.world.Scenes().RegisterBuilder(name, [](Scene&, std::string&) { return true; });
        run.Steps(1);
    }

    template <class T>
    T& Button(const char* name) {
        SceneObject& o = SceneObject::Create(name);
        // The ui::Button goes on before the reward component, and Press later finds it through
        // GetComponent.
        o.AddComponent<ui::Button>();
        return o.AddComponent<T>();
    }
    AdvertisingService& Service() { return *AdvertisingService::Current(false); }
    void Ready() {
        run.Run(1.1f);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Service().HasAdvertReady());
    }
    void Press(Component& button) {
        button.GetSceneObject().GetComponent<ui::Button>()->Press();
        run.Steps(1);
    }
    // The advert on screen ends with `end`; its report arrives in the next frame.
    void End(void (AdvertisingService::*end)()) {
        ASSERT_TRUE(Service().IsShowing());
        (Service().*end)();
        run.Steps(1);
    }
};

}  // namespace

TEST_F(RewardedManagerTest, TheManagerInitialisesTheServiceInTestModeAndSaysWhenAnAdvertIsReady) {
    EXPECT_EQ(Service().GameId(), "Google_ID");
    EXPECT_TRUE(Service().TestMode());
    Ready();
    EXPECT_TRUE(log.Contains("Объявление готово"));
}

TEST_F(RewardedManagerTest, AWatchedAdvertPaysOnceAndTheButtonIsIdleAgain) {
    Ready();
    Press(money);
    EXPECT_TRUE(money.Waiting());
    End(&AdvertisingService::Finish);
    EXPECT_EQ(wallet.CurrentMoney(), 100);
    EXPECT_FALSE(money.Waiting());
    // Once the report is in, none of the three events may keep a listener, or the next advert
    // would pay this button again.
    EXPECT_EQ(
        manager.OnFinishedAds.Count() + manager.OnSkippedAds.Count() + manager.OnFailedAds.Count(),
        0u);
    run.Run(2.0f);
    EXPECT_EQ(wallet.CurrentMoney(), 100);
}

TEST_F(RewardedManagerTest, ASkippedOrFailedAdvertPaysNothingAndALaterOneOfAnotherButtonNeither) {
    // Both unpaid endings run on the same objects. A listener that survived either one would be
    // paid by the later advert for money2, giving 200 or more instead of 100.
    for (auto end : {&AdvertisingService::Skip, &AdvertisingService::Fail}) {
        Ready();
        Press(money);
        End(end);
        EXPECT_FALSE(money.Waiting());
    }
    Ready();
    Press(money2);
    End(&AdvertisingService::Finish);
    EXPECT_EQ(wallet.CurrentMoney(), 100) << "only money2 is paid";
}

TEST_F(RewardedManagerTest, PressesWhileNoAdvertIsReadyLeaveNothingWaiting) {
    Service().SetAvailable(false);
    // Time passes with the service unavailable, so both presses below meet no ready advert.
    run.Run(1.5f);
    Press(money);
    Press(money);
    EXPECT_TRUE(log.Contains("Видео не готово на данный момент, повторите попытку позже!"));
    EXPECT_FALSE(money.Waiting());
    Service().SetAvailable(true);
    Ready();
    Press(money);
    Press(money) /* a second press while its advert shows */;
    End(&AdvertisingService::Finish);
    EXPECT_EQ(wallet.CurrentMoney(), 100) << "one advert, one payment";
}

TEST_F(RewardedManagerTest, AnAdvertOfTheSceneButtonNeverPaysAMoneyButtonPressedBefore) {
    Service().SetAvailable(false);
    run.Run(1.5f);
    Press(money);
    Service().SetAvailable(true);
    Ready();
    Press(scene);
    End(&AdvertisingService::Finish);
    // End has stepped the frame of the report; one more is allowed for the scene change.
    run.Steps(1);
    EXPECT_EQ(wallet.CurrentMoney(), 0);
    EXPECT_EQ(run.world.Scenes().ActiveScene().Name(), "Level");
}

TEST_F(RewardedManagerTest, ADestroyedWaitingButtonHearsNoMore) {
    Ready();
    Press(money);
    Destroy(&money.GetSceneObject());
    run.Steps(1);
    // The count is read while the advert still shows, so it is the button's destruction that
    // removed the listener, not the end of the advert.
    EXPECT_EQ(manager.OnFinishedAds.Count(), 0u);
    End(&AdvertisingService::Finish);
    EXPECT_EQ(wallet.CurrentMoney(), 0);
}

TEST_F(RewardedManagerTest, TheOverlayButtonsEndTheAdvertAsThePlayerPressesThem) {
    Ready();
    Press(money);
    // Skip is refused at the start and accepted after 5.2 s, without payment. Close after 15.1 s
    // counts as watched to the end and pays 100.
    EXPECT_FALSE(Service().PressSkip());
    run.Run(5.2f);
    EXPECT_TRUE(Service().PressSkip());
    run.Steps(1);
    EXPECT_EQ(wallet.CurrentMoney(), 0);
    Ready();
    Press(money);
    run.Run(15.1f);
    EXPECT_TRUE(Service().PressClose());
    run.Steps(1);
    EXPECT_EQ(wallet.CurrentMoney(), 100);
}
