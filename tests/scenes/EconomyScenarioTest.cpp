// The menu and the Playground as the game runs them, through scenarios that share a store file
// between runs ("app starts") and script the calendar date.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"

namespace {

using nlohmann::json;

// The parsed output of one scenario run: probe samples in printed order, log texts, the error
// stream and the runner's result.
struct Outcome {
    engine::ScenarioRunner::Result result;
    std::string errors;
    std::vector<json> samples;
    std::vector<std::string> logs;

    // Gives the first sample at or after t, with 1e-6 of slack for rounding in the printed times.
    // With samples every 0.1 s, At(0.25) gives the one at 0.3. A time past the end gives the last
    // sample, so samples must not be empty.
    const json& At(double t) const {
        for (const json& s : samples) {
            if (s.at("t").get<double>() >= t - 1e-6)
                return s;
        }
        return samples.back();
    }
    // Matches part of a log text, anywhere in the run; it says nothing about when the text was
    // logged.
    bool Logged(const std::string& text) const {
        for (const std::string& l : logs) {
            if (l.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Gives each test a store file of its own, named after the test. Successive Start calls within a
// test share it, which is how money and rewards carry from one start to the next.
struct EconomyScenarioTest : ::testing::Test {
    std::string store;

    EconomyScenarioTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        store = (std::filesystem::temp_directory_path() /
                 (std::string("tarnwick-scenario-") + info->name() + ".db"))
                    .string();
        // Clears what an aborted earlier run may have left, as its destructor would not have run;
        // the first Start must find no saved progress.
        Remove();
    }
    ~EconomyScenarioTest() override { Remove(); }
    void Remove() {
        // The error_code overload reports failures without throwing, which matters because the
        // destructor calls this too.
        std::error_code ec;
        // SQLite can keep a write-ahead log, its shared memory and a rollback journal beside the
        // database. They go together with it, so that no state of an old run meets a new database.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(store + suffix, ec);
    }

    // One start of the game on `date` with this test's store file.
    Outcome Start(const char* scene, const char* date, double duration, json events, json probes) {
        json scenario = {{"scene", scene}, {"date", date},     {"duration", duration},
                         {"store", store}, {"events", events}, {"probes", probes},
                         {"every", 0.1}};
        // A fresh runner for every start, with the store file as the deliberate link between them.
        engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
        std::ostringstream out, err;
        Outcome o;
        o.result = runner.RunText(scenario.dump(), "", out, err);
        o.errors = err.str();
        std::istringstream lines(out.str());
        // The runner prints one JSON object per line: those with "frame" are samples, those with
        // "log" are log entries, and others are dropped. A line that is not JSON makes parse
        // throw, which fails the test.
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line);
            if (j.contains("frame"))
                o.samples.push_back(std::move(j));
            else if (j.contains("log"))
                o.logs.push_back(j["log"].get<std::string>());
        }
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function has to return an Outcome.
        EXPECT_EQ(o.result.exitCode, engine::ScenarioRunner::EXIT_OK) << o.errors;
        EXPECT_FALSE(o.samples.empty());
        return o;
    }
};

// These strings serve twice: as probes in the scenario and as keys into the samples. A lookup on a
// const json needs the key to be present, so a test may only read what it also listed as a probe.
const char* MONEY = "Wallet:MoneySystem.currentMoney";
const char* COUNTER = "DailyRewards:DayliRewardManager.dayliRewardCounter";
const char* PANEL = "Canvas/RewardPanel:DayliReward_Panel.IsOpen";
const char* LABEL = "Canvas/Money/Value:MoneyUI.shown";

// A scenario event that calls Press on the Button at the given path, t seconds into the run.
json Press(double t, const std::string& path) {
    return {{"t", t}, {"call", path + ":Button.Press"}};
}
std::string Tile(int day) {
    return "Canvas/RewardPanel/Frame/Content/Day " + std::to_string(day);
}

}  // namespace

TEST_F(EconomyScenarioTest, DailyRewardsOverFourStartsAcrossTheNewYear) {
    const json probes = {MONEY,
                         COUNTER,
                         PANEL,
                         LABEL,
                         Tile(1) + ":DayliReward_ItemPanel.stage",
                         Tile(2) + ":DayliReward_ItemPanel.rewardText"};
    // 30 December, first start ever: day 1 is waiting; claiming it pays 100.
    Outcome first = Start("Menu", "2026-12-30", 1.0, {Press(0.5, Tile(1) + "/Button")}, probes);
    // Read at 0.2 s, before the claim at 0.5 s, so this is the state the start itself produced.
    EXPECT_EQ(first.At(0.2)[COUNTER], 1);
    EXPECT_TRUE(first.At(0.2)[PANEL].get<bool>());
    EXPECT_EQ(first.At(0.2)[Tile(2) + ":DayliReward_ItemPanel.rewardText"], "Lock");
    EXPECT_EQ(first.At(0.8)[MONEY], 100);
    EXPECT_EQ(first.At(0.8)[LABEL], "100");

    // The same day again: nothing new, the panel stays shut, the money is still there.
    Outcome again = Start("Menu", "2026-12-30", 0.5, json::array(), probes);
    // The date has not moved, so the counter stays at 1 instead of going on to day 2.
    EXPECT_EQ(again.At(0.2)[COUNTER], 1);
    EXPECT_FALSE(again.At(0.2)[PANEL].get<bool>());
    EXPECT_EQ(again.At(0.2)[Tile(1) + ":DayliReward_ItemPanel.stage"], "Collected");
    EXPECT_EQ(again.At(0.2)[LABEL], "100");

    // 31 December: day 2 is a scene reward, one entry into the locked course.
    Outcome third =
        Start("Menu", "2026-12-31", 1.5,
              {Press(0.3, "Canvas/LevelPanel/CourseReward"), Press(0.5, Tile(2) + "/Button"),
               Press(0.8, "Canvas/RewardPanel/Frame/Close"),
               Press(1.0, "Canvas/LevelPanel/CourseReward")},
              {COUNTER, PANEL, "Ground.active", MONEY});
    EXPECT_EQ(third.At(0.2)[COUNTER], 2);
    // The course press at 0.3 s comes before the claim at 0.5 s. Ground belongs to the course
    // scene, so its probe is null while the menu is still loaded.
    EXPECT_TRUE(third.At(0.4)["Ground.active"].is_null()) << "locked: the press did nothing";
    EXPECT_TRUE(third.Logged("False"));
    // The same button pressed again at 1.0 s, now after the claim, enters the course. Money stays
    // at 100, as this reward is an entry and not coins.
    EXPECT_TRUE(third.At(1.4)["Ground.active"].get<bool>()) << "the course loaded";
    EXPECT_EQ(third.At(1.4)[MONEY], 100);

    // 1 January: a new day across the year; the course's entry was used up.
    Outcome fourth =
        Start("Menu", "2027-01-01", 1.0, {Press(0.5, "Canvas/LevelPanel/CourseReward")},
              {COUNTER, "DailyRewards.active"});
    // The third reward day, although both month and year have changed since the last start.
    EXPECT_EQ(fourth.At(0.2)[COUNTER], 3);
    EXPECT_TRUE(fourth.At(0.9)["DailyRewards.active"].get<bool>()) << "still in the menu";
}

TEST_F(EconomyScenarioTest, AWatchedAdvertPaysOnceASkippedOneNothing) {
    const char* ADS = "Advertising:AdvertisingService";
    // Timeline: a press at 0.5 s comes too early, the advert opened at 1.3 s is finished at 1.6 s,
    // the one opened at 3.0 s is skipped at 3.3 s, and the press at 4.6 s finds adverts switched
    // off.
    Outcome o =
        Start("Menu", "2026-12-30", 5.0,
              {Press(0.1, "Canvas/RewardPanel/Frame/Close"),
               Press(0.5, "Canvas/AdvertMoney"),  // not ready yet
               Press(1.3, "Canvas/AdvertMoney"),
               {{"t", 1.6}, {"call", std::string(ADS) + ".Finish"}},
               Press(3.0, "Canvas/AdvertMoney"),
               {{"t", 3.3}, {"call", std::string(ADS) + ".Skip"}},
               {{"t", 3.5}, {"call", std::string(ADS) + ".SetAvailable"}, {"args", {false}}},
               Press(4.6, "Canvas/AdvertMoney")},
              {MONEY, std::string(ADS) + ".showing", "Canvas/AdvertMoney:RewMoneyButton.waiting"});
    EXPECT_EQ(o.At(1.0)[MONEY], 0);
    EXPECT_TRUE(o.Logged("Видео не готово на данный момент, повторите попытку позже!"));
    // Between the press at 1.3 s and Finish at 1.6 s the advert is on screen.
    EXPECT_TRUE(o.At(1.4)[std::string(ADS) + ".showing"].get<bool>());
    EXPECT_EQ(o.At(2.0)[MONEY], 100);
    EXPECT_FALSE(o.At(2.0)["Canvas/AdvertMoney:RewMoneyButton.waiting"].get<bool>());
    EXPECT_EQ(o.At(3.5)[MONEY], 100) << "skipped: nothing";
    // The press at 4.6 s found no advert: it paid nothing and did not leave the button waiting.
    EXPECT_EQ(o.At(4.9)[MONEY], 100);
    EXPECT_FALSE(o.At(4.9)["Canvas/AdvertMoney:RewMoneyButton.waiting"].get<bool>());
}

TEST_F(EconomyScenarioTest, PlaygroundCoinsAreKeptTheGateIsBoughtAndTheTeleportCarries) {
    const json probes = {MONEY, "EconomyHud/Money/Value:MoneyUI.shown", "Player.position",
                         "PaidGate/Door.active", "FlagSign.active"};
    // Walk forward through two single-use coins of 50.
    Outcome walk = Start(
        "Playground", "2026-12-30", 3.5,
        {{{"t", 0.2}, {"key", "W"}, {"down", true}}, {{"t", 3.0}, {"key", "W"}, {"down", false}}},
        probes);
    // Two coins of 50 make 100, read after W is released at 3.0 s.
    EXPECT_EQ(walk.At(3.4)[MONEY], 100);

    // Next start: the money is there; buying the gate opens it; the flag zone and the teleport.
    Outcome next = Start("Playground", "2026-12-30", 4.0,
                         {Press(0.5, "EconomyHud/GateButton"),
                          {{"t", 1.0}, {"set", "Player.position"}, {"value", {6, 0.05, -6}}},
                          {{"t", 1.5}, {"set", "Player.position"}, {"value", {-6, 0.05, -8}}}},
                         probes);
    // Read before the gate is bought at 0.5 s, so the 100 can only come from the previous start's
    // store.
    EXPECT_EQ(next.At(0.3)["EconomyHud/Money/Value:MoneyUI.shown"], "100");
    // The purchase takes the whole 100, and an inactive door is an open gate.
    EXPECT_FALSE(next.At(0.8)["PaidGate/Door.active"].get<bool>());
    EXPECT_EQ(next.At(0.8)[MONEY], 0);
    // The player was put in the flag zone at 1.0 s and is moved on at 1.5 s, so this has to be
    // read in between.
    EXPECT_TRUE(next.At(1.3)["FlagSign.active"].get<bool>());
    // Placed at x -6, z -8 at 1.5 s, the player must end up near x 12, z -12; only the teleport
    // accounts for that jump, as no key is pressed in this run.
    const json at = next.At(3.0)["Player.position"];
    EXPECT_NEAR(at[0].get<double>(), 12.0, 0.5) << at;
    EXPECT_NEAR(at[2].get<double>(), -12.0, 0.5) << at;
}
