/*
 * Checks the text helpers behind JSON fault messages: the depth check with its path, the
 * shortening of long tokens, and the search for a token's line and column. All work on plain
 * strings, so no scene or world is needed.
 */
#include "engine/scenefile/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(JsonTextTest, DepthCheckFindsThePathToTheFirstValueTooDeep) {
    struct Case {
        std::string text;
        bool ok;
        std::string pointer;
    };
    const std::string deep(200000, '[');  // unclosed: the check must not need the end
    // The limit is 3 open brackets. In the second case the object, the array and the inner object
    // use it up, so the list at /a/1/b is the fourth and fails.
    const Case cases[] = {
        {R"({"a": [1, {"b": 2}]})", true, ""},
        {R"({"a": [1, {"b": []}]})", false, "/a/1/b"},
        {R"({"x": "[[[[[[", "y": {"z": 1}})", true, ""},  // brackets inside strings
        {R"({"q\"[[[[": 1, "k": [[[ ]]]})", false, "/k/0/0"},
        {deep, false, "/0/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::vector<json_text::Step> path;
        std::size_t offset = 0;
        EXPECT_EQ(json_text::CheckDepth(c.text, 3, path, offset), c.ok);
        if (!c.ok) {
            EXPECT_EQ(json_text::Pointer(path), c.pointer);
        }
    }
}

TEST(JsonTextTest, LongTokensAreCutAndNumbersAreFound) {
    EXPECT_EQ(json_text::Cut("short"), "short");
    const std::string cut = json_text::Cut(std::string(1 << 20, 'x'));
    EXPECT_EQ(cut.size(), json_text::MAX_SHOWN);
    EXPECT_TRUE(cut.ends_with("..."));
    EXPECT_EQ(json_text::CutQuoted("last read: '" + std::string(5000, 'y') + "'").size(),
              std::string("last read: ''").size() + json_text::MAX_SHOWN);
    // The opening quote counts as part of the word: 1 + 56 + 3 dots = 60 characters, and the
    // closing quote is cut off with the rest.
    EXPECT_EQ(json_text::CutLongWords("probe \"" + std::string(1000, 'z') + "\" is unknown"),
              "probe \"" + std::string(56, 'z') + "... is unknown");
    EXPECT_EQ(json_text::QuotedToken("number overflow parsing '1e400'"), "1e400");
    const std::string text = "{\"a\": 21e400,\n  \"b\": 1e400}";
    // The same digits also end 21e400 on the first line; the search must pass over them and find
    // the whole token.
    const std::size_t at = json_text::FindToken(text, "1e400");
    std::size_t line = 0, column = 0;
    json_text::LineAndColumn(text, at, line, column);
    EXPECT_EQ(line, 2u);
    EXPECT_EQ(column, 8u);
}

}  // namespace
}  // namespace engine
