/*
 * Keeps launch dates, daily-reward stages and scene locks as integers in the shared key-value
 * store, and does the calendar arithmetic the dates need. A date is split over three keys and
 * checked as a whole when read back. Going through a day number makes "yesterday" and the validity
 * check work across month and year ends.
 */
#include "game/economy/Utility.h"

#include "engine/core/DebugLog.h"
#include "engine/storage/KeyValueStore.h"

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Instance();
}

std::string StoreName() {
    const engine::KeyValueStore& store = Store();
    return store.InMemory() ? std::string("store (memory)") : "store " + store.Path();
}

}  // namespace

long long Utility::DayNumber(const engine::Date& date) {
    // Days since 1970-01-01 (H. Hinnant's days_from_civil).
    const long long y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Months count from March = 0, which puts the leap day at the end of the counted year. For
    // 2024-03-01: era 5, yoe 24, mp 0, doy 0, doe 8766, and the result is 5 * 146097 + 8766 -
    // 719468 = 19783.
    const long long mp = (date.month + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

engine::Date Utility::FromDayNumber(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    // Takes out the leap days before dividing by 365: doe 8766 gives (8766 - 6) / 365 = 24.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    engine::Date date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Undoes the March-based count: mp 0 to 9 are March to December, 10 and 11 are January and
    // February of the next year.
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

bool Utility::IsValid(const engine::Date& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    // A day past the month's end comes back as a date in the next month and so differs.
    return FromDayNumber(DayNumber(date)) == date;  // rejects 31 April, 29 February 2027
}

void Utility::SetDataLaunchLevel(const std::string& Key) {
    const engine::Date today = engine::Time::Today();
    engine::KeyValueStore& store = Store();
    store.SetInt(DATE_DAY_LAUNCH_DAY + Key, today.day);
    store.SetInt(DATE_DAY_LAUNCH_MOUNTH + Key, today.month);
    store.SetInt(DATE_DAY_LAUNCH_YEAR + Key, today.year);
}

engine::Date Utility::GetDataLaunchLevel(const std::string& Key) {
    const engine::Date yesterday = FromDayNumber(DayNumber(engine::Time::Today()) - 1);
    const engine::KeyValueStore& store = Store();
    const std::string dayKey = DATE_DAY_LAUNCH_DAY + Key;
    const std::string monthKey = DATE_DAY_LAUNCH_MOUNTH + Key;
    const std::string yearKey = DATE_DAY_LAUNCH_YEAR + Key;
    // One missing part makes the whole date count as absent.
    if (!store.HasKey(dayKey) || !store.HasKey(monthKey) || !store.HasKey(yearKey))
        return yesterday;
    engine::Date stored;
    stored.day = store.GetInt(dayKey, 0);
    stored.month = store.GetInt(monthKey, 0);
    stored.year = store.GetInt(yearKey, 0);
    if (!IsValid(stored)) {
        engine::DebugLog::Warning(StoreName() + ": \"" + dayKey + "\", \"" + monthKey + "\", \"" +
                                  yearKey + "\" hold " + std::to_string(stored.year) + "-" +
                                  std::to_string(stored.month) + "-" + std::to_string(stored.day) +
                                  ", not a date; taken as yesterday");
        return yesterday;
    }
    return stored;
}

void Utility::SetStageButtonDayliReward(int id, DayliRewardStage stage) {
    // Stores the enum's numeric value, which the getter matches against the literals -1 and 1;
    // renumbering the enum means changing both.
    Store().SetInt(BUTTON_SATAGE + std::to_string(id), static_cast<int>(stage));
}

DayliRewardStage Utility::GetStageButtonDayliReward(int id) {
    switch (Store().GetInt(BUTTON_SATAGE + std::to_string(id), 0)) {
        case -1:
            return DayliRewardStage::Unlock;
        case 1:
            return DayliRewardStage::Collected;
        default:
            return DayliRewardStage::Lock;
    }
}

void Utility::SetLockScene(int buildindex) {
    Store().SetInt(SCENE_LOCK + std::to_string(buildindex), 0);
}

void Utility::SetUnlockScene(int buildindex) {
    Store().SetInt(SCENE_LOCK + std::to_string(buildindex), -1);
}

bool Utility::GetUnlockScene(int buildindex) {
    // A scene with no record reads as 0, hence locked.
    return Store().GetInt(SCENE_LOCK + std::to_string(buildindex), 0) == -1;
}
