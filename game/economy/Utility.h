#pragma once
#include <string>
#include <string_view>

#include "engine/core/Time.h"
#include "game/economy/DayliRewardStage.h"

// The daily-reward calendar's and the level locks' records in the key-value store. All values are
// integers; suffixes (scene name, day number, build index) are appended to the key directly.
class Utility {
public:
    static constexpr const char* DATE_DAY_LAUNCH = "DATE_DAY_LAUNCH";
    static constexpr const char* DATE_DAY_LAUNCH_DAY = "DATE_DAY_LAUNCH_DAY";
    static constexpr const char* DATE_DAY_LAUNCH_MOUNTH = "DATE_DAY_LAUNCH_MOUNTH";
    static constexpr const char* DATE_DAY_LAUNCH_YEAR = "DATE_DAY_LAUNCH_YEAR";
    static constexpr const char* BUTTON_SATAGE = "BUTTON_SATAGE";
    static constexpr const char* SCENE_LOCK = "SCENE_LOCK";

    Utility() = delete;

    // Stores today's local date under the three date keys suffixed with `Key`.
    static void SetDataLaunchLevel(const std::string& Key);
    // The date stored for `Key`; the day before today when none (or a broken one) is stored.
    static engine::Date GetDataLaunchLevel(const std::string& Key);

    static void SetStageButtonDayliReward(int id, DayliRewardStage stage);
    // -1 -> Unlock, 1 -> Collected, anything else -> Lock.
    static DayliRewardStage GetStageButtonDayliReward(int id);

    // One entry into the scene of `buildindex`: unlocked (-1) or locked (0).
    static void SetLockScene(int buildindex);
    static void SetUnlockScene(int buildindex);
    static bool GetUnlockScene(int buildindex);

    // Calendar arithmetic on proleptic Gregorian dates.
    static long long DayNumber(const engine::Date& date);
    static engine::Date FromDayNumber(long long days);
    static bool IsValid(const engine::Date& date);
};
