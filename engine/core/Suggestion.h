#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Helps a message about an unknown name say what was probably meant: the closest known name by
// edit distance (letter case ignored), when it is close enough to be a typo.
//
// The known name nearest to `word`; empty when none is within a typo's reach (about one edit in
// three letters, at least one). A name that differs only in letter case always qualifies.
std::string ClosestName(std::string_view word, const std::vector<std::string_view>& known);
// " (did you mean \"X\"?)" for ClosestName, or empty: appended to "unknown ... \"word\"".
std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& known);
// The names joined with ", "; after `limit` names, ", ... (N more)".
std::string ListNames(const std::vector<std::string_view>& names, std::size_t limit = 40);
// A message of several lines cut to `maxLines` lines, then "... and N more" on its own line.
std::string CapLines(std::string_view text, std::size_t maxLines = 20);

}  // namespace engine
