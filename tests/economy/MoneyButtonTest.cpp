/*
 * Tests the paid buttons against a saving wallet and a store file. GameRun prepares the wallet
 * with a given balance, Paid adds a button with its price and steps one frame so that it has
 * started, and Press clicks it and steps again. One-time buttons store the purchase under a key
 * that ends in the price, so it survives a restart and is shared by buttons of equal price.
 * MoneyButton1 charges for each press and leaves no such key.
 */
#include "game/economy/MoneyButton.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/DebugLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneySystem.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;
using tarnwick::test::StoreFile;

namespace {

// One start of the game: a saving wallet holding `money` (when not absent) and the buttons the
// test adds.
struct GameRun : EconomyWorld {
    // Stays null when the run is made with std::nullopt, so such a test must not touch it.
    MoneySystem* wallet = nullptr;
    explicit GameRun(std::optional<int> money) {
        if (money) {
            SceneObject& o = SceneObject::Create("Wallet");
            world.DeferActivation(true);
            wallet = &o.AddComponent<MoneySystem>();
            // Saving is switched on before activation, so the wallet loads the stored balance as
            // it is created.
            wallet->UseSave(true);
            world.DeferActivation(false);
            // Adds the difference, not the amount, because the wallet may have loaded a balance:
            // with 20 loaded and 50 wanted it adds 30.
            wallet->AddMoney(*money - wallet->CurrentMoney());
        }
    }
    template <class T>
    T& Paid(const char* name, int price) {
        SceneObject& o = SceneObject::Create(name);
        o.AddComponent<ui::Button>();
        SceneObject& label = SceneObject::Create("Label");
        label.GetTransform().SetParent(&o.GetTransform(), false);
        label.AddComponent<ui::Text>();
        world.DeferActivation(true);
        T& paid = o.template AddComponent<T>();
        // The price is set before activation, since both the affordability check and the purchase
        // key depend on it.
        paid.moneyAmount = price;
        world.DeferActivation(false);
        Steps(1);
        return paid;
    }
    static ui::Button& ButtonOf(Component& c) {
        return *c.GetSceneObject().GetComponent<ui::Button>();
    }
    static std::string LabelOf(Component& c) {
        return c.GetSceneObject().GetComponentInChildren<ui::Text>()->GetText();
    }
    void Press(Component& c) {
        ButtonOf(c).Press();
        Steps(1);
    }
};

struct MoneyButtonTest : ::testing::Test {
    StoreFile file;
};

}  // namespace

TEST_F(MoneyButtonTest, AOneTimePurchaseOpensWhenAffordableTakesThePriceAndIsStored) {
    GameRun run(250);
    MoneyButton& gate = run.Paid<MoneyButton>("Gate", 300);
    EXPECT_FALSE(GameRun::ButtonOf(gate).Interactable());
    // 250 + 50 is exactly the price, which is enough. No step follows, so the button has to react
    // within AddMoney itself.
    run.wallet->AddMoney(50);
    EXPECT_TRUE(GameRun::ButtonOf(gate).Interactable());
    LogCapture log;
    run.Press(gate);
    EXPECT_EQ(run.wallet->CurrentMoney(), 0);
    EXPECT_EQ(file.Store().GetInt("IS_ACTIVATE_BUTTON300"), 1);
    EXPECT_TRUE(log.Contains("Купленно за 300!"));
    EXPECT_TRUE(GameRun::ButtonOf(gate).Interactable()) << "bought: usable whatever the balance";
    run.Press(gate);
    EXPECT_TRUE(log.Contains("ЖМАК за 300!"));
    EXPECT_EQ(run.wallet->CurrentMoney(), 0);
}

TEST_F(MoneyButtonTest, ABoughtButtonStaysUsableWhenTheBalanceDropsAndAfterARestart) {
    {
        GameRun run(400);
        // The label reads "100" although the price is 300: its text is not derived from
        // moneyAmount.
        MoneyButton3& gate = run.Paid<MoneyButton3>("Gate", 300);
        EXPECT_EQ(GameRun::LabelOf(gate), "100") << "TextPrice before the purchase";
        run.Press(gate);
        EXPECT_EQ(GameRun::LabelOf(gate), "Куплено");
        // 400 - 300 - 100 leaves 0, far below the price, yet a bought button must stay usable.
        run.wallet->SpendMoney(100);
        EXPECT_TRUE(GameRun::ButtonOf(gate).Interactable());
    }
    file.Reopen();
    GameRun run(0);
    MoneyButton3& gate = run.Paid<MoneyButton3>("Gate", 300);
    EXPECT_EQ(run.wallet->CurrentMoney(), 0);
    EXPECT_TRUE(GameRun::ButtonOf(gate).Interactable());
    EXPECT_EQ(GameRun::LabelOf(gate), "Куплено");
}

TEST_F(MoneyButtonTest, OneTimeButtonsOfOnePriceShareThePurchase) {
    // Both prices are 100, so both buttons use the key "IS_ACTIVATE_BUTTON100" even though their
    // classes differ.
    GameRun run(100);
    MoneyButton& first = run.Paid<MoneyButton>("First", 100);
    MoneyButton3& second = run.Paid<MoneyButton3>("Second", 100);
    run.Press(first);
    EXPECT_EQ(run.wallet->CurrentMoney(), 0);
    EXPECT_TRUE(second.IsActiv());
    EXPECT_TRUE(GameRun::ButtonOf(second).Interactable()) << "told of the purchase at once";
    EXPECT_EQ(GameRun::LabelOf(second), "100") << "its label is set when it starts";
    run.Press(second);
    EXPECT_EQ(run.wallet->CurrentMoney(), 0) << "already bought: nothing more is taken";
}

TEST_F(MoneyButtonTest, AFailedPaymentBuysNothing) {
    GameRun run(50);
    MoneyButton& gate = run.Paid<MoneyButton>("Gate", 300);
    gate.Buy();  // as a script or a designer's entry would, past the disabled button
    EXPECT_FALSE(gate.IsActiv());
    // Looks for the key itself, as a failed purchase must not even store a 0.
    EXPECT_FALSE(file.Store().HasKey("IS_ACTIVATE_BUTTON300"));
    EXPECT_EQ(run.wallet->CurrentMoney(), 50);
}

TEST_F(MoneyButtonTest, APayPerPressButtonTakesThePriceEachTime) {
    GameRun run(120);
    MoneyButton1& toll = run.Paid<MoneyButton1>("Toll", 50);
    EXPECT_TRUE(GameRun::ButtonOf(toll).Interactable());
    // The balance goes 120, 70, 20: after the first press 70 still covers 50, after the second 20
    // does not, and the third press takes nothing.
    run.Press(toll);
    EXPECT_TRUE(GameRun::ButtonOf(toll).Interactable());
    run.Press(toll);
    EXPECT_EQ(run.wallet->CurrentMoney(), 20);
    EXPECT_FALSE(GameRun::ButtonOf(toll).Interactable());
    run.Press(toll);
    EXPECT_EQ(run.wallet->CurrentMoney(), 20);
    EXPECT_FALSE(file.Store().HasKey("IS_ACTIVATE_BUTTON50"));
    // Enabling it again subscribes again: still one payment per press.
    toll.SetEnabled(false);
    toll.SetEnabled(true);
    // 20 + 80 makes 100, so one payment leaves 50; a listener subscribed twice would take it down
    // to 0.
    run.wallet->AddMoney(80);
    run.Press(toll);
    EXPECT_EQ(run.wallet->CurrentMoney(), 50);
}

TEST_F(MoneyButtonTest, WithoutAWalletTheButtonsNeverPay) {
    GameRun run(std::nullopt);
    // A price of 0 would suit any balance, so only the missing wallet can stop the purchase.
    MoneyButton3& gate = run.Paid<MoneyButton3>("Gate", 0);
    EXPECT_EQ(GameRun::LabelOf(gate), "100");
    run.Press(gate);
    EXPECT_FALSE(gate.IsActiv());
}
