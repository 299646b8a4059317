#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// JSON helpers shared by the input configuration and recordings (inside engine/input only).

// Parses `text`; on a fault `error` says what and where ("syntax error ... at line 3, column 7").
bool ParseInputJson(std::string_view text, nlohmann::json& out, std::string& error);

// A value as it stands in the file, cut to a readable length for messages.
std::string ShownValue(const nlohmann::json& value);

}  // namespace engine
