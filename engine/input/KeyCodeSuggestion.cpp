/*
 * Offers DidYouMean the names of the real keys as candidates; the loop starts at 1 to leave out
 * "None".
 */
#include "engine/input/KeyCodeSuggestion.h"

#include <vector>

#include "engine/core/Suggestion.h"
#include "engine/input/KeyCode.h"

namespace engine {

std::string KeyCodeSuggestion(std::string_view name) {
    std::vector<std::string_view> names;
    names.reserve(KEY_CODE_COUNT);
    for (int i = 1; i < KEY_CODE_COUNT; ++i)
        names.push_back(KeyCodeName(static_cast<KeyCode>(i)));
    return DidYouMean(name, names);
}

}  // namespace engine
