// Progress is committed when the game acknowledges it: a game killed (SIGKILL, no quit hook, no
// destructors) right after a pickup paid or a purchase went through loses neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/economy/MoneyButton.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/MoneyTrigger.h"
#include "game/economy/MoneyUI.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;

namespace {

MoneySystem& SavingWallet(World& world) {
    SceneObject& o = SceneObject::Create("Wallet");
    world.DeferActivation(true);
    MoneySystem& wallet = o.AddComponent<MoneySystem>();
    wallet.UseSave(true);
    world.DeferActivation(false);
    return wallet;
}

// The game of the child process: collects a 100 pickup, then buys the 60 gate; after each it
// tells the parent and waits to be killed at the step the parent chose.
[[noreturn]] void ChildGame(const std::string& path, int ackFd, int killAfter) {
    // The child's own connection: one opened before the fork must not be used on both sides.
    (void)KeyValueStore::SetInstance(KeyValueStore::OpenFile(path)).release();
    EconomyWorld run;
    SavingWallet(run.world);
    SceneObject& coin = run.Volume("Coin", {0, 0, 0});
    coin.AddComponent<MoneyTrigger>().onceActivation = true;
    SceneObject& gateObject = SceneObject::Create("Gate");
    ui::Button& button = gateObject.AddComponent<ui::Button>();
    gateObject.AddComponent<MoneyButton>().moneyAmount = 60;
    SceneObject& player = run.Mover("Player", "Player", {10, 0, 0});
    run.Steps(2);
    player.GetTransform().SetPosition({0, 0, 0});
    run.Steps(2);
    char ack = 'p';
    if (write(ackFd, &ack, 1) != 1 || killAfter == 0) {
        for (;;)
            pause();
    }
    button.Press();
    ack = 'b';
    (void)!write(ackFd, &ack, 1);
    for (;;)
        pause();
}

}  // namespace

TEST(ProgressKillTest, APickupAndAPurchaseSurviveAKillRightAfterTheyAreAcknowledged) {
    for (int killAfter = 0; killAfter < 2; ++killAfter) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("tarnwick-kill-test-" + std::to_string(getpid()) + ".db"))
                                     .string();
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            ChildGame(path, fds[1], killAfter);
        }
        close(fds[1]);
        char ack = 0;
        for (int i = 0; i <= killAfter; ++i)
            ASSERT_EQ(read(fds[0], &ack, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next start shows it.
        auto previous = KeyValueStore::SetInstance(KeyValueStore::OpenFile(path));
        {
            EconomyWorld run;
            MoneySystem& wallet = SavingWallet(run.world);
            MoneyUI& label = SceneObject::Create("Label").AddComponent<MoneyUI>();
            SceneObject& gateObject = SceneObject::Create("Gate");
            gateObject.AddComponent<ui::Button>();
            MoneyButton& gate = gateObject.AddComponent<MoneyButton>();
            gate.moneyAmount = 60;
            run.Steps(2);
            EXPECT_EQ(wallet.CurrentMoney(), killAfter == 0 ? 100 : 40);
            EXPECT_EQ(label.Shown(), killAfter == 0 ? "100" : "40");
            EXPECT_EQ(gate.IsActiv(), killAfter == 1);
        }
        KeyValueStore::SetInstance(std::move(previous));
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix);
    }
}
