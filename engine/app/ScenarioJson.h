#pragma once
#include <string>
#include <string_view>

namespace engine {

// Writing the scenario runner's JSON text by hand, so that numbers come out in their shortest
// exact form: a float field prints as 0.7, not as the double 0.699999988079071, and reads back as
// the same float.
namespace scenario_json {

// A JSON string literal with quotes and escapes.
void AppendString(std::string& out, std::string_view text);
// The shortest text that reads back as the same float; null for NaN and infinities (JSON has
// no such numbers).
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
// A time in seconds rounded to microseconds, without trailing zeros ("0.5", "12", "0.016667"):
// sums of float frame deltas carry noise in the last digits that nobody wants to read.
void AppendSeconds(std::string& out, double seconds);

}  // namespace scenario_json

}  // namespace engine
