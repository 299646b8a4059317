#pragma once

#include <string>
#include <string_view>

namespace engine {

// " (did you mean \"LeftShift\"?)" for a key name ParseKeyCode does not know, or empty when no
// key name is close to it.
std::string KeyCodeSuggestion(std::string_view name);

}  // namespace engine
