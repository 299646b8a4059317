#pragma once
// The start of a JSON value as text, for messages: serialising a whole value only to cut it to
// 40 characters costs a megabyte for a megabyte string and recurses through every level.
#include <cstddef>
#include <string>

namespace engine::json_text {

// Appends about `max` characters of `value` (compact JSON; may stop inside it). Bad UTF-8 is
// replaced. Json is nlohmann::json or nlohmann::ordered_json.
template <class Json>
void AppendPreview(const Json& value, std::string& out, std::size_t max) {
    if (out.size() > max)
        return;
    if (value.is_array() || value.is_object()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= max; ++it) {
            if (!first)
                out += ',';
            first = false;
            if (object) {
                AppendPreview(Json(it.key()), out, max);
                out += ':';
            }
            AppendPreview(*it, out, max);
        }
        if (out.size() <= max)
            out += object ? '}' : ']';
        return;
    }
    if (value.is_string()) {
        const auto& s = value.template get_ref<const typename Json::string_t&>();
        const std::size_t room = max + 1 - out.size();
        const Json cut(s.size() > room ? s.substr(0, room) : s);
        std::string text = cut.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (s.size() > room)
            text.pop_back();  // the closing quote of the cut copy
        out += text;
        return;
    }
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The value shown in at most `max` characters, cut with "..." when longer.
template <class Json>
std::string Preview(const Json& value, std::size_t max) {
    std::string text;
    AppendPreview(value, text, max);
    if (text.size() > max)
        text = text.substr(0, max - 3) + "...";
    return text;
}

}  // namespace engine::json_text
