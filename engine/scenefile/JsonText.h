#pragma once
// Checks on JSON text made before it is parsed, shared by the readers of scene, template and
// scenario files: how deeply values nest (the parser and every walk over its values recurse, so
// a file of 100 000 '[' would overflow the stack), where a byte is (line and column), and how a
// token from the file is shown in a message (cut to a readable length).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json_text {

// Deepest nesting of arrays and objects a file may use. Scene files need about 12 levels
// (objects, children, components, fields, curve keys); each level of "children" takes two.
constexpr int MAX_DEPTH = 128;
// Longest token echoed in a message (characters); longer ones are cut with "...".
constexpr std::size_t MAX_SHOWN = 60;
// Longest path shown (a path 128 levels deep is cut at its end).
constexpr std::size_t MAX_PATH_SHOWN = 120;

// One step of a path into a JSON document: an object key (as written, escapes unresolved) or
// an array index.
struct Step {
    bool isKey = false;
    std::string key;
    std::size_t index = 0;
};

// True when no array or object in `text` nests deeper than `maxDepth`. Otherwise false with
// `path` (the steps to the first value too deep) and `offset` (its byte). Linear, no recursion;
// text that is not JSON is left for the parser to report.
bool CheckDepth(std::string_view text, int maxDepth, std::vector<Step>& path, std::size_t& offset);

// The path as a JSON pointer ("/objects/3/children/0"), keys and the whole cut to a readable
// length.
std::string Pointer(const std::vector<Step>& path);

// 1-based line and column of a byte.
void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line,
                   std::size_t& column);

// The token as it is shown in a message: whole when short, else its start and "...".
std::string Cut(std::string_view token, std::size_t max = MAX_SHOWN);

// The text with every run of more than MAX_WORD characters without a space cut to MAX_SHOWN:
// for messages that quote names from a file (a probe of a megabyte).
constexpr std::size_t MAX_WORD = 200;
std::string CutLongWords(std::string_view text);

// A parser message with the token it quotes ('...') cut to a readable length.
std::string CutQuoted(std::string message);
// The token a parser message quotes; empty when it quotes none.
std::string QuotedToken(const std::string& message);

// Where the number token `token` (as the parser reports it) first appears in the text; npos when
// it is not found.
std::size_t FindToken(std::string_view text, std::string_view token);

}  // namespace engine::json_text
