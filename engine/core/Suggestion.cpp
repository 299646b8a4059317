/*
 * Turns an unknown word into a hint and shortens long lists for messages. ClosestName measures the
 * word against the known names with Distance and keeps the nearest one within reach, and
 * DidYouMean wraps that result in a phrase. ListNames and CapLines stand apart: they cut names or
 * lines at a limit and say how many were left out.
 */
#include "engine/core/Suggestion.h"

#include <algorithm>

namespace engine {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edit distance with adjacent transpositions counting as one edit, letter case ignored.
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // Three rows are enough: `current` is being filled for the first i letters of a, `previous` is
    // for i - 1 and `before` for i - 2.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swapped pair costs one edit on top of the row two back: "ab" against "ba" gives
            // before[0] + 1 = 1, where substitutions alone would give 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Shifts the rows down by one; `current` receives the oldest row, whose values the next
        // round overwrites.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

}  // namespace

std::string ClosestName(std::string_view word, const std::vector<std::string_view>& known) {
    // Very long tokens are no typos of a name (and the distance would cost their square).
    constexpr std::size_t LONGEST = 64;
    if (word.empty() || word.size() > LONGEST)
        return {};
    // A word of 5 letters allows 1 edit, one of 9 letters allows 3. Starting bestDistance one
    // above the reach makes the strict comparison below accept exactly the distances within it,
    // and on a tie the earlier name stays.
    const std::size_t reach = std::max<std::size_t>(1, word.size() / 3);
    std::string_view best;
    std::size_t bestDistance = reach + 1;
    for (std::string_view name : known) {
        if (name == word || name.size() > LONGEST)
            continue;
        const std::size_t d = Distance(word, name);
        // Equal but for letter case: the best there is.
        const bool caseOnly = d == 0;
        if (caseOnly)
            return std::string(name);
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& known) {
    const std::string name = ClosestName(word, known);
    return name.empty() ? std::string() : " (did you mean \"" + name + "\"?)";
}

std::string ListNames(const std::vector<std::string_view>& names, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < limit; ++i) {
        if (i)
            text += ", ";
        text += names[i];
    }
    if (names.size() > limit)
        text += ", ... (" + std::to_string(names.size() - limit) + " more)";
    return text;
}

std::string CapLines(std::string_view text, std::size_t maxLines) {
    std::size_t lines = 0, cut = std::string_view::npos;
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            if (pos < text.size())
                lines += 1;
            break;
        }
        lines += 1;
        // Remembers where the last permitted line ends while the count goes on, since the message
        // needs the total. For "a\nb\nc" and a limit of 2, cut is 3 and the result ends in "...
        // and 1 more". A newline at the very end opens no further line.
        if (lines == maxLines && cut == std::string_view::npos)
            cut = end;
        pos = end + 1;
    }
    if (lines <= maxLines || cut == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, cut)) + "\n... and " + std::to_string(lines - maxLines) +
           " more";
}

}  // namespace engine
