#pragma once

// State of one day of the daily-reward calendar, as stored under "BUTTON_SATAGE" + day.
// DayliReward_ItemPanel::Stage names the same values.
enum class DayliRewardStage { Collected = 1, Lock = 0, Unlock = -1 };
