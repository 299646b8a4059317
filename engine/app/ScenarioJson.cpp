/*
 * Appends JSON pieces to the caller's string without clearing it, so that an output line can be
 * built up step by step. Float and double share one shortest-form template, while times take a
 * fixed six-decimal format that is then trimmed.
 */
#include "engine/app/ScenarioJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::scenario_json {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative, pass as a control character and be escaped.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out += c;  // UTF-8 passes through unchanged
                }
        }
    }
    out += '"';
}

namespace {
template <class T>
void AppendShortest(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Negative zero compares equal to 0, so this assignment drops its sign.
    if (value == 0)
        value = 0;  // no "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
}  // namespace

void AppendFloat(std::string& out, float value) {
    AppendShortest(out, value);
}

void AppendDouble(std::string& out, double value) {
    AppendShortest(out, value);
}

void AppendSeconds(std::string& out, double seconds) {
    if (!std::isfinite(seconds)) {
        out += "null";
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", seconds);
    std::string_view text = buffer;
    // Stops at the decimal point at the latest, so 100.000000 becomes "100." and keeps its own
    // zeros.
    while (text.ends_with('0'))
        text.remove_suffix(1);
    if (text.ends_with('.'))
        text.remove_suffix(1);
    // A tiny negative time such as -0.0000001 rounds to "-0.000000" and is trimmed to this.
    if (text == "-0")
        text = "0";
    out += text;
}

}  // namespace engine::scenario_json
