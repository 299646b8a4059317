/*
 * Tests the wallet itself: loading and saving the balance, its limits, its single instance and its
 * change event. Wallet() creates it in the current World, with saving on or off, and the fixture's
 * store file outlives both. The tests change the balance with AddMoney and SpendMoney and then
 * read it from the wallet, a label, a listener or the store.
 */
#include "game/economy/MoneySystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/DebugLog.h"
#include "game/economy/MoneyUI.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;
using tarnwick::test::StoreFile;

namespace {

// Needs a living World, because the deferral goes to the current one; each test therefore makes
// its EconomyWorld first.
MoneySystem& Wallet(bool useSave) {
    SceneObject& o = SceneObject::Create("Wallet");
    // Settings are set before creation, as a scene file does.
    World::Current().DeferActivation(true);
    MoneySystem& wallet = o.AddComponent<MoneySystem>();
    wallet.UseSave(useSave);
    World::Current().DeferActivation(false);
    return wallet;
}

struct MoneySystemTest : ::testing::Test {
    StoreFile file;
};

}  // namespace

TEST_F(MoneySystemTest, AStoredBalanceIsLoadedShownAndWrittenBackUnchanged) {
    file.Store().SetInt("playerMoney", 250);
    // Reopening makes the wallet read the value from the file and not from the connection that
    // wrote it.
    file.Reopen();
    EconomyWorld run;
    MoneySystem& wallet = Wallet(true);
    EXPECT_EQ(wallet.CurrentMoney(), 250) << "loaded on creation";
    MoneyUI& label = SceneObject::Create("Label").AddComponent<MoneyUI>();
    run.Steps(1);
    EXPECT_EQ(label.Shown(), "250") << "shown as soon as the label registers";
    run.Run(0.2f);
    EXPECT_EQ(label.Shown(), "250");
    file.Reopen();
    // The fallback of -1 separates a lost key from a stored balance.
    EXPECT_EQ(file.Store().GetInt("playerMoney", -1), 250);
}

TEST_F(MoneySystemTest, WithoutSavingTheBalanceStartsAtZeroAndNothingIsWritten) {
    file.Store().SetInt("other", 1);
    // Two starts in a row: the 70 added in the first must not turn up in the second.
    for (int start = 0; start < 2; ++start) {
        EconomyWorld run;
        MoneySystem& wallet = Wallet(false);
        EXPECT_EQ(wallet.CurrentMoney(), 0);
        wallet.AddMoney(70);
        run.Run(0.2f);
        run.world.Quit();
    }
    file.Reopen();
    EXPECT_FALSE(file.Store().HasKey("playerMoney"));
}

TEST_F(MoneySystemTest, EveryChangeIsCommittedAndQuittingSaysSaved) {
    EconomyWorld run;
    LogCapture log;
    MoneySystem& wallet = Wallet(true);
    wallet.AddMoney(40);
    {
        // Another connection sees it at once: a kill now loses nothing.
        auto other = KeyValueStore::OpenFile(file.path);
        EXPECT_EQ(other->GetInt("playerMoney"), 40);
    }
    run.world.Quit();
    EXPECT_TRUE(log.Contains("Saved"));
}

TEST_F(MoneySystemTest, ASecondWalletDisappearsAndTheFirstKeepsItsBalanceAcrossLoads) {
    EconomyWorld run;
    // The next scene brings a wallet of its own, as happens when each scene contains one.
    run.world.Scenes().RegisterBuilder("Next", [](Scene& scene, std::string&) {
        scene.CreateObject("Wallet").AddComponent<MoneySystem>();
        return true;
    });
    MoneySystem& first = Wallet(false);
    first.AddMoney(120);
    ASSERT_TRUE(run.world.Scenes().LoadSceneNow("Next"));
    // Gives the surplus wallet time to be removed before the wallets are counted.
    run.Steps(2);
    std::vector<MoneySystem*> wallets;
    run.world.FindObjectsOfType(wallets, true);
    ASSERT_EQ(wallets.size(), 1u);
    EXPECT_EQ(wallets[0], &first);
    EXPECT_EQ(MoneySystem::Instance(), &first);
    EXPECT_EQ(first.CurrentMoney(), 120);
}

TEST_F(MoneySystemTest, SpendingTakesOnlyWhatTheBalanceCovers) {
    EconomyWorld run;
    MoneySystem& wallet = Wallet(false);
    wallet.AddMoney(300);
    // One more than the balance is refused as a whole, with nothing taken; a price equal to the
    // balance goes through.
    EXPECT_FALSE(wallet.SpendMoney(301));
    EXPECT_EQ(wallet.CurrentMoney(), 300);
    EXPECT_TRUE(wallet.SpendMoney(300));
    EXPECT_EQ(wallet.CurrentMoney(), 0);
    EXPECT_FALSE(wallet.SpendMoney(-5)) << "a negative price would pay the player";
    EXPECT_EQ(wallet.CurrentMoney(), 0);
}

TEST_F(MoneySystemTest, TheBalanceStaysBetweenZeroAndTheIntMaximum) {
    struct Case {
        int start, add, expected;
    };
    // The sums are held at the limits: INT_MAX - 10 + 100 would overflow an int, and 50 + INT_MIN
    // would fall below zero. INT_MIN also has no positive counterpart in an int, so negating it is
    // no way to handle it.
    const Case cases[] = {
        {INT_MAX - 10, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {50, -80, 0},
        {50, INT_MIN, 0},
        {10, -10, 0},
        {0, 5, 5},
    };
    EconomyWorld run;
    MoneySystem& wallet = Wallet(true);
    for (const Case& c : cases) {
        // Empties the wallet first, so that c.start is the exact balance the case begins with.
        wallet.AddMoney(-wallet.CurrentMoney());
        wallet.AddMoney(c.start);
        wallet.AddMoney(c.add);
        EXPECT_EQ(wallet.CurrentMoney(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(file.Store().GetInt("playerMoney", -1), c.expected);
    }
}

TEST_F(MoneySystemTest, ListenersHearEveryChangeUntilTheirOwnerIsGone) {
    EconomyWorld run;
    MoneySystem& wallet = Wallet(false);
    SceneObject& owner = SceneObject::Create("Listener");
    std::vector<int> heard;
    // Both listeners have the same owner, so the second replaces the first; if both were kept, one
    // change would be heard as {5, 5}.
    wallet.MoneyChanged.Subscribe(owner, [&](int m) { heard.push_back(m); });
    wallet.MoneyChanged.Subscribe(owner, [&](int m) { heard.push_back(m); });
    wallet.AddMoney(5);
    EXPECT_EQ(heard, std::vector<int>{5}) << "an owner subscribing again replaces its listener";
    Destroy(&owner);
    // The step lets the destruction take effect before the next change is announced.
    run.Steps(1);
    wallet.AddMoney(5);
    EXPECT_EQ(heard, std::vector<int>{5});
    // The dead owner's entry has to be removed from the list, not merely passed over.
    EXPECT_EQ(wallet.MoneyChanged.Count(), 0u);
}

TEST_F(MoneySystemTest, ANegativeStoredBalanceStartsAtZeroWithAWarning) {
    file.Store().SetInt("playerMoney", -40);
    EconomyWorld run;
    // Has to exist before the wallet, since the warning is logged while the balance loads during
    // creation.
    LogCapture log;
    MoneySystem& wallet = Wallet(true);
    EXPECT_EQ(wallet.CurrentMoney(), 0);
    EXPECT_TRUE(log.Contains("\"playerMoney\" holds -40"));
    EXPECT_TRUE(log.Contains(file.path));
}
