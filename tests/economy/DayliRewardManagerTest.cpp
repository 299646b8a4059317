/*
 * Plays the daily rewards as game starts on chosen dates, on one store file per test. A Start sets
 * today's date, loads a generated "Menu" scene with wallet, panel and manager, and steps one
 * frame; after that the day counter, the tile texts and the panel can be read. Claims go through
 * the tiles' buttons and are checked in the wallet and under the store's keys. Values written to
 * the store before a Start stand for earlier runs, so they must be in place before it is
 * constructed.
 */
#include "game/economy/DayliRewardManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/scenefile/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/DayliReward_ItemPanel.h"
#include "game/economy/DayliReward_Panel.h"
#include "game/economy/DayliReward_SceneLoader.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/Utility.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::StoreFile;
using Stage = DayliReward_ItemPanel::Stage;
using Type = ItemDeyliReward::Type;

namespace {

// A day tile: the tile with its overlay, day and reward labels, and a button.
std::shared_ptr<Template> TileTemplate() {
    return Template::FromGenerator("Tile", [](Scene& scene) -> SceneObject& {
        SceneObject& tile = scene.CreateObject("Tile");
        auto& panel = tile.AddComponent<DayliReward_ItemPanel>();
        SceneObject& overlay = scene.CreateObject("Closed");
        overlay.GetTransform().SetParent(&tile.GetTransform(), false);
        panel.m_PanelClose.Reset(&overlay);
        // The first letter picks the field: "Day" fills t_Day and any other name fills t_Reward,
        // so renaming a label can send it to the wrong field.
        for (const char* name : {"Day", "Reward"}) {
            SceneObject& label = scene.CreateObject(name);
            label.GetTransform().SetParent(&tile.GetTransform(), false);
            auto& text = label.AddComponent<ui::Text>();
            (name[0] == 'D' ? panel.t_Day : panel.t_Reward).Reset(&text);
        }
        // Unlike the overlay and the labels, the button is not assigned to a field here; the tests
        // reach it through the panel's GetButton().
        SceneObject& button = scene.CreateObject("Button");
        button.GetTransform().SetParent(&tile.GetTransform(), false);
        button.AddComponent<ui::Button>();
        return tile;
    });
}

// Day n pays 10 * n, so Calendar(3) holds 10, 20 and 30 and a single claim shows in the wallet
// which day was paid. The type keeps its default, which the tiles show as "Money".
std::vector<ItemDeyliReward> Calendar(int days) {
    std::vector<ItemDeyliReward> rewards(static_cast<std::size_t>(days));
    for (int k = 0; k < days; ++k)
        rewards[static_cast<std::size_t>(k)].Reward = 10 * (k + 1);
    return rewards;
}

// One start of the game on `date`: a scene "Menu" with a wallet, the panel and the manager.
struct Start {
    // The three pointers are filled by the scene builder and belong to the "Menu" loaded last;
    // loading it again replaces them. The builder captures `this`, so a Start has to stay where it
    // was constructed.
    World world;
    MoneySystem* wallet = nullptr;
    DayliReward_Panel* panel = nullptr;
    DayliRewardManager* manager = nullptr;

    Start(const Date& date, std::vector<ItemDeyliReward> rewards, bool withWallet = true) {
        // The date is set before the scene loads, because by the end of the first step the manager
        // has already decided whether a new day has begun.
        Time::SetToday(date);
        // Rewards and withWallet are captured by value: the builder stays registered after the
        // constructor returns and runs again whenever a test reloads "Menu".
        world.Scenes().RegisterBuilder(
            "Menu", [this, rewards, withWallet](Scene& scene, std::string&) {
                if (withWallet)
                    wallet = &scene.CreateObject("Wallet").AddComponent<MoneySystem>();
                SceneObject& panelObject = scene.CreateObject("Panel");
                panel = &panelObject.AddComponent<DayliReward_Panel>();
                SceneObject& content = scene.CreateObject("Content");
                content.GetTransform().SetParent(&panelObject.GetTransform(), false);
                panel->Content.Reset(&content.GetTransform());
                manager = &scene.CreateObject("Rewards").AddComponent<DayliRewardManager>();
                manager->SetPanel(panel);
                manager->SetItemPanelTemplate(TileTemplate());
                manager->SetRewards(rewards);
                return true;
            });
        // EXPECT_ and not ASSERT_, since gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Menu"));
        world.Step(0.02f);
    }

    // Days count from one and tiles from zero: Tile(7) reads index 6.
    DayliReward_ItemPanel& Tile(int day) {
        return *manager->Tiles().at(static_cast<std::size_t>(day - 1)).Get();
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& t : manager->Tiles())
            out.push_back(t->RewardText());
        return out;
    }
    // Presses the tile's own button, so a claim is refused here just as it would be for a player
    // when the button is not interactable. The step lets the frame after the press run before
    // anything is checked.
    void Claim(int day) {
        Tile(day).GetButton()->Press();
        world.Step(0.02f);
    }
};

}  // namespace

// The store file belongs to the fixture, so it outlives the Start objects local to a test body and
// is still installed while their worlds are torn down.
struct DayliRewardManagerTest : ::testing::Test {
    StoreFile file;
};

constexpr Date DAY1{2026, 12, 1};
constexpr Date DAY2{2026, 12, 2};
// Leaves the 3rd and 4th out, two missed days between DAY2 and this one.
constexpr Date DAY5{2026, 12, 5};

// With no stored date the last launch counts as yesterday, so the very first start already sees a
// new day and the counter goes from 0 to 1.
TEST_F(DayliRewardManagerTest, TheFirstStartEverOpensDayOneAndShowsThePanel) {
    Start run(DAY1, Calendar(7));
    EXPECT_EQ(run.manager->DayliRewardCounter(), 1);
    EXPECT_TRUE(run.panel->IsOpen());
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Money 1", "Lock", "Lock", "Lock", "Lock",
                                                     "Lock", "Lock"}));
    EXPECT_EQ(run.Tile(1).DayText(), "Day 1");
    EXPECT_TRUE(run.Tile(1).GetButton()->Interactable());
    EXPECT_FALSE(run.Tile(2).GetButton()->Interactable());
    // Locked and claimed tiles both have a disabled button; the disabled colour tells them apart,
    // white for locked and green for claimed.
    EXPECT_EQ(run.Tile(2).GetButton()->Colors().disabledColor, Color::white);
    EXPECT_TRUE(run.Tile(2).m_PanelClose->ActiveSelf());
    EXPECT_FALSE(run.Tile(1).m_PanelClose->ActiveSelf());
    // The launch date is kept as three integers whose keys end in the scene's name, here "Menu",
    // so another scene name would have a date of its own.
    EXPECT_EQ(file.Store().GetInt("DATE_DAY_LAUNCH_DAYMenu"), 1);
    EXPECT_EQ(file.Store().GetInt("DATE_DAY_LAUNCH_MOUNTHMenu"), 12);
    EXPECT_EQ(file.Store().GetInt("DATE_DAY_LAUNCH_YEARMenu"), 2026);
}

TEST_F(DayliRewardManagerTest, AClaimPaysOnceIsStoredAndASecondStartThatDayOpensNothing) {
    {
        Start run(DAY1, Calendar(7));
        run.Claim(1);
        EXPECT_EQ(run.wallet->CurrentMoney(), 10);
        EXPECT_EQ(run.Tile(1).RewardText(), "Money 1") << "the text stays as it was";
        EXPECT_FALSE(run.Tile(1).GetButton()->Interactable());
        EXPECT_EQ(run.Tile(1).GetButton()->Colors().disabledColor, Color::green);
        // The second press meets a disabled button: the balance stays 10 and does not become 20.
        run.Claim(1);
        EXPECT_EQ(run.wallet->CurrentMoney(), 10);
        EXPECT_EQ(file.Store().GetInt("BUTTON_SATAGE1"), 1);
    }
    // Runs after the inner block has ended, so the first world is gone before its store is closed
    // and opened again.
    file.Reopen();
    Start again(DAY1, Calendar(7));
    EXPECT_EQ(again.manager->DayliRewardCounter(), 1);
    // The text changes to "Collected" only now, when a new start builds the tile from the stored
    // stage.
    EXPECT_EQ(again.Tile(1).RewardText(), "Collected");
    EXPECT_FALSE(again.panel->IsOpen()) << "everything opened is claimed";
}

TEST_F(DayliRewardManagerTest, StartsOnDaysOneTwoAndFiveOpenThreeClaimableDays) {
    for (const Date& date : {DAY1, DAY2, DAY5}) {
        Start run(date, Calendar(7));
        file.Reopen();
    }
    // A fourth start, on the same date as the third, adds no day. The counter follows the starts
    // on new days, 1, 2, 3, and not the calendar, which would give 5.
    Start run(DAY5, Calendar(7));
    EXPECT_EQ(run.manager->DayliRewardCounter(), 3) << "missed days cost only time";
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Money 1", "Money 2", "Money 3", "Lock",
                                                     "Lock", "Lock", "Lock"}));
    EXPECT_TRUE(run.panel->IsOpen());
}

TEST_F(DayliRewardManagerTest, AUsedUpCalendarStartsAgainAtDayOneAndForgetsItsClaims) {
    // Seven of seven days are open and the last launch was DAY1, so the start on DAY2 would need
    // an eighth day and wraps to day one.
    file.Store().SetInt("DRC", 7);
    file.Store().SetInt("DATE_DAY_LAUNCH_DAYMenu", 1);
    file.Store().SetInt("DATE_DAY_LAUNCH_MOUNTHMenu", 12);
    file.Store().SetInt("DATE_DAY_LAUNCH_YEARMenu", 2026);
    // Odd days are stored as claimed (1) and even days as 0, so the reset is tested on both.
    for (int day = 1; day <= 7; ++day)
        file.Store().SetInt("BUTTON_SATAGE" + std::to_string(day), day % 2);
    Start run(DAY2, Calendar(7));
    EXPECT_EQ(run.manager->DayliRewardCounter(), 1);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Money 1", "Lock", "Lock", "Lock", "Lock",
                                                     "Lock", "Lock"}));
    // The fallback of 9 tells a missing key from a stored 0: the reset has to write the zeros, not
    // just leave the keys out.
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(file.Store().GetInt("BUTTON_SATAGE" + std::to_string(day), 9), 0) << day;
    run.Claim(1);
    EXPECT_EQ(run.wallet->CurrentMoney(), 10);
}

TEST_F(DayliRewardManagerTest, NewDaysFollowFullDatesAndAClockSetBackOpensNothing) {
    struct Case {
        Date stored, today;
        bool opens;
    };
    // The pairs are chosen so that comparing single fields goes wrong: from 2026-12-31 to 2027-1-1
    // day and month both drop although time moves on, and from 2026-12-5 to 2025-12-6 the day
    // rises although the year went back. The last pair needs the leap day of 2028.
    const Case cases[] = {
        {{2026, 12, 31}, {2027, 1, 1}, true},  {{2026, 1, 31}, {2026, 2, 1}, true},
        {{2027, 1, 1}, {2026, 12, 31}, false}, {{2026, 12, 5}, {2026, 12, 5}, false},
        {{2026, 12, 5}, {2025, 12, 6}, false}, {{2028, 2, 28}, {2028, 2, 29}, true},
    };
    for (const Case& c : cases) {
        // Each case writes counter and date afresh, because the Start of the case before has
        // changed them. From 2, an opened day gives 3 and a refused one leaves 2.
        file.Store().SetInt("DRC", 2);
        file.Store().SetInt("DATE_DAY_LAUNCH_DAYMenu", c.stored.day);
        file.Store().SetInt("DATE_DAY_LAUNCH_MOUNTHMenu", c.stored.month);
        file.Store().SetInt("DATE_DAY_LAUNCH_YEARMenu", c.stored.year);
        Start run(c.today, Calendar(7));
        EXPECT_EQ(run.manager->DayliRewardCounter(), c.opens ? 3 : 2)
            << c.stored.year << "-" << c.stored.month << "-" << c.stored.day << " -> "
            << c.today.year << "-" << c.today.month << "-" << c.today.day;
    }
}

TEST_F(DayliRewardManagerTest, ABrokenStoredDateCountsAsYesterdayWithAWarning) {
    // April has 30 days, so 2026-4-31 has three plausible parts but is no date.
    file.Store().SetInt("DATE_DAY_LAUNCH_DAYMenu", 31);
    file.Store().SetInt("DATE_DAY_LAUNCH_MOUNTHMenu", 4);
    file.Store().SetInt("DATE_DAY_LAUNCH_YEARMenu", 2026);
    // Capturing starts before the Start is built, since the warning is logged while the scene
    // starts.
    LogCapture log;
    Start run(DAY1, Calendar(7));
    EXPECT_EQ(run.manager->DayliRewardCounter(), 1);
    EXPECT_TRUE(log.Contains("2026-4-31, not a date"));
    EXPECT_TRUE(log.Contains(file.path));
}

TEST_F(DayliRewardManagerTest, ASceneRewardOpensOneEntryIntoThatScene) {
    std::vector<ItemDeyliReward> rewards = Calendar(3);
    rewards[0].TypeReward = Type::SCENE;
    // For a SCENE reward this number is the build index of the scene to unlock, not an amount; the
    // label "Scene 1" counts the day and not the index.
    rewards[0].Reward = 4;
    Start run(DAY1, rewards);
    EXPECT_EQ(run.Tile(1).RewardText(), "Scene 1");
    std::vector<BuildEntry> build;
    // Five scenes are needed for build index 4 to exist. Each holds a loader aimed at Level4, so
    // the press can be made from Level0.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Level" + std::to_string(i);
        build.push_back({name, ""});
        run.world.Scenes().RegisterBuilder(name, [](Scene& scene, std::string&) {
            auto& loader = scene.CreateObject("Enter").AddComponent<DayliReward_SceneLoader>();
            loader.BuildIndexScene = 4;
            return true;
        });
    }
    run.world.Scenes().SetBuildList(build);
    ASSERT_TRUE(run.world.Scenes().LoadSceneNow(0));
    run.world.Step(0.02f);
    // Looked up anew for each press, because each scene load builds a new loader and a kept
    // pointer would refer to the old scene.
    auto loader = [&] { return FindObjectOfType<DayliReward_SceneLoader>(); };
    loader()->Press();
    run.world.Step(0.02f);
    EXPECT_EQ(run.world.Scenes().ActiveScene().Name(), "Level0") << "locked: nothing happens";

    // Reloading "Menu" runs the builder again and renews run.manager, which Claim uses. The date
    // is unchanged, so day one is still open and unclaimed.
    ASSERT_TRUE(run.world.Scenes().LoadSceneNow("Menu"));
    run.world.Step(0.02f);
    run.Claim(1);
    EXPECT_TRUE(Utility::GetUnlockScene(4));
    EXPECT_EQ(file.Store().GetInt("SCENE_LOCK4"), -1);
    ASSERT_TRUE(run.world.Scenes().LoadSceneNow(0));
    run.world.Step(0.02f);
    LogCapture log;
    loader()->Press();
    run.world.Step(0.02f);
    EXPECT_EQ(run.world.Scenes().ActiveScene().Name(), "Level4");
    EXPECT_TRUE(log.Contains("True"));
    EXPECT_FALSE(Utility::GetUnlockScene(4)) << "the entry is used up";
    // Back in Level0 the same press must fail this time, as the visit to Level4 used up the single
    // entry.
    ASSERT_TRUE(run.world.Scenes().LoadSceneNow(0));
    run.world.Step(0.02f);
    loader()->Press();
    run.world.Step(0.02f);
    EXPECT_EQ(run.world.Scenes().ActiveScene().Name(), "Level0");
}

TEST_F(DayliRewardManagerTest, AMoneyDayClaimedWithoutAWalletStaysClaimable) {
    Start run(DAY1, Calendar(7), false);
    run.Claim(1);
    EXPECT_TRUE(run.Tile(1).GetButton()->Interactable());
    // Lock here means that no claim was recorded; the tile itself is still open, as its button
    // shows.
    EXPECT_EQ(Utility::GetStageButtonDayliReward(1), Stage::Lock);
}

TEST(UtilityTest, StagesAndDatesReadBackAsStored) {
    StoreFile file;
    World world;
    Utility::SetStageButtonDayliReward(3, Stage::Collected);
    EXPECT_EQ(Utility::GetStageButtonDayliReward(3), Stage::Collected);
    Utility::SetStageButtonDayliReward(3, Stage::Unlock);
    EXPECT_EQ(Utility::GetStageButtonDayliReward(3), Stage::Unlock);
    // 7 matches no stage, and such a value reads back as Lock instead of being cast blindly.
    file.Store().SetInt("BUTTON_SATAGE3", 7);
    EXPECT_EQ(Utility::GetStageButtonDayliReward(3), Stage::Lock);
    // 2027 is not a leap year, so the day before 1 March is 28 February.
    Time::SetToday({2027, 3, 1});
    EXPECT_EQ(Utility::GetDataLaunchLevel("X"), (Date{2027, 2, 28})) << "yesterday when absent";
    Utility::SetDataLaunchLevel("X");
    EXPECT_EQ(Utility::GetDataLaunchLevel("X"), (Date{2027, 3, 1}));
    // Tries about 1600 day numbers on both sides of zero, some 2190 years each way. A step of 997
    // days is no whole number of years, so the samples land on changing days and months.
    for (long long d = -800000; d < 800000; d += 997)
        EXPECT_EQ(Utility::DayNumber(Utility::FromDayNumber(d)), d);
}
