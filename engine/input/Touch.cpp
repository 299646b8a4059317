/*
 * Converts touch phases to their text names and back by searching two parallel arrays, so entry i
 * of one must always belong to entry i of the other.
 */
#include "engine/input/Touch.h"

namespace engine {

namespace {
constexpr const char* PHASE_NAMES[] = {"began", "moved", "stationary", "ended", "cancelled"};
constexpr TouchPhase PHASES[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                 TouchPhase::Ended, TouchPhase::Cancelled};
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    for (std::size_t i = 0; i < std::size(PHASES); ++i) {
        if (PHASES[i] == phase)
            return PHASE_NAMES[i];
    }
    // A value outside the enum reads as "began", so the result is never null.
    return PHASE_NAMES[0];
}

std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    for (std::size_t i = 0; i < std::size(PHASES); ++i) {
        if (name == PHASE_NAMES[i])
            return PHASES[i];
    }
    if (name == "canceled")
        return TouchPhase::Cancelled;
    return std::nullopt;
}

}  // namespace engine
