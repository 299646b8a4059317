#include "engine/input/InputJson.h"

namespace engine {

bool ParseInputJson(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // what() starts with "[json.exception.parse_error.101] parse error at line 1, column 5:".
        const std::string what = e.what();
        const std::size_t start = what.find("] ");
        error = "not valid JSON: " + (start == std::string::npos ? what : what.substr(start + 2));
        return false;
    }
}

std::string ShownValue(const nlohmann::json& value) {
    // Long arrays or objects would drown the message; their start is enough to find them.
    constexpr std::size_t MAX_CHARS = 60;
    std::string text = value.dump();
    if (text.size() > MAX_CHARS)
        text = text.substr(0, MAX_CHARS) + "...";
    return text;
}

}  // namespace engine
