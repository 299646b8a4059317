// Scene files past the loader's limits are refused with a fault naming the file, the JSON path
// and the reason; nothing crashes, hangs or echoes a megabyte.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DebugLog.h"
#include "engine/scenefile/JsonText.h"
#include "engine/scenefile/SceneLoader.h"
#include "tests/scenefile/SceneFileFixture.h"

namespace engine::testing_scenefile {
namespace {

using SceneLoaderLimitsTest = SceneFileTest;

// Space is reserved once up front, as the callers build strings of up to 100,000 repeats.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Objects nested `levels` deep through "children".
std::string ChildrenChain(int levels) {
    // The innermost object is the bare {}, so the chain holds levels + 1 objects: 60 levels make
    // 61.
    return "{\"objects\": [" + Repeat("{\"name\": \"N\", \"children\": [", levels) + "{}" +
           Repeat("]}", levels) + "]}";
}

TEST_F(SceneLoaderLimitsTest, FilesPastTheLimitsAreRefusedWithPathAndReason) {
    const std::string mega(1 << 20, 'x');
    // The brackets are balanced, so the text is well-formed JSON and depth is the only thing to
    // refuse.
    const std::string deepValue = Repeat("[", 100000) + Repeat("]", 100000);
    // A template that uses the next one twice, 18 levels: 2^18 objects.
    std::string doubling = "{\"templates\": {";
    // T18 alone would be built 2^18 = 262,144 times, past the limit of 250,000. The tree is only
    // 19 objects deep, so the count must stop it and not the nesting limit.
    for (int i = 0; i < 18; ++i)
        doubling += "\"T" + std::to_string(i) + "\": {\"children\": [{\"template\": \"T" +
                    std::to_string(i + 1) + "\"}, {\"template\": \"T" + std::to_string(i + 1) +
                    "\"}]}, ";
    doubling += "\"T18\": {}}, \"objects\": [{\"template\": \"T0\"}]}";
    // 80 templates, each holding the next: objects 80 deep.
    std::string chain = "{\"templates\": {";
    // The JSON itself stays shallow because each template is written at the top level. Only
    // building them nests the objects, 81 deep against a limit of 64.
    for (int i = 0; i < 80; ++i)
        chain += "\"C" + std::to_string(i) + "\": {\"children\": [{\"template\": \"C" +
                 std::to_string(i + 1) + "\"}]}, ";
    chain += "\"C80\": {}}, \"objects\": [{\"template\": \"C0\"}]}";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // in the message
    };
    const Case cases[] = {
        {"deep array", "{\"objects\": [" + deepValue + "]}",
         "Test.json: /objects/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        {"deep array reason", "{\"objects\": [" + deepValue + "]}",
         "values nest deeper than 128 levels (line 1, column"},
        {"a key after a deep value",
         "{\"objects\": [{\"components\": [{\"type\": \"Probe\", \"fields\": {\"label\": " +
             deepValue + ", \"count\": 1}}], \"tag\": \"x\"}]}",
         "/objects/0/components/0/fields/label/0/0"},
        {"children 10 000 deep", ChildrenChain(10000), "/objects/0/children/0/children/0"},
        {"templates inside templates", chain, "objects nest deeper than 64 levels"},
        {"templates that double", doubling, "more than 250000 objects"},
        {"number past double range", "{\"objects\": [{\"layer\":\n 1e400}]}",
         "number 1e400 at line 2, column 2 is beyond the range of a double"},
        {"megabyte tag", "{\"objects\": [{\"tag\": \"" + mega + "\"}]}", "unknown tag \"xxx"},
        {"megabyte key", "{\"objects\": [{\"" + mega + "\": 1}]}", "unknown object key \"xxx"},
        {"megabyte duplicate key", "{\"objects\": [{\"" + mega + "\": 1, \"" + mega + "\": 2}]}",
         "is written twice"},
        {"megabyte token", "{\"objects\": [" + mega + "]}", "malformed JSON"},
        {"position past the world's extent",
         "{\"objects\": [{\"transform\": {\"position\": [0, 1e30, 0]}}]}",
         "Test.json: /objects/0/transform/position: "},
        {"position past the world's extent reason",
         "{\"objects\": [{\"transform\": {\"position\": [0, -2e6, 0]}}]}", "is outside"},
        {"scale past the world's extent",
         "{\"objects\": [{\"transform\": {\"scale\": [1e30, 1, 1]}}]}",
         "/objects/0/transform/scale: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture capture;
        EXPECT_FALSE(LoadScene(c.text));
        std::string all;
        for (const auto& line : capture.Lines())
            all += line.text + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all.substr(0, 2000);
        // The longest inputs hold a megabyte or more, so a message that repeated such a token
        // whole would be far over this bound.
        EXPECT_LT(all.size(), 20000u) << "long tokens must be cut";
    }
}

// Large but legal: a scene of 20 000 objects, and objects 60 levels deep, load.
TEST_F(SceneLoaderLimitsTest, LargeLegalScenesLoad) {
    std::string text = "{\"objects\": [";
    // The separator is empty for the first object, as JSON allows no stray comma. The positions
    // reach 19,999, well short of the 2e6 that the test above sees refused.
    for (int i = 0; i < 20000; ++i)
        text += std::string(i ? ", " : "") + "{\"name\": \"O" + std::to_string(i) +
                "\", \"transform\": {\"position\": [" + std::to_string(i) + ", 0, 0]}}";
    text += "]}";
    ASSERT_TRUE(LoadScene(text, "Large.json"));
    EXPECT_EQ(Active().Objects().size(), 20000u);
    // 60 levels come close to both limits: 61 objects against 64, and 2 + 60 * 2 + 1 = 123 nested
    // JSON values against 128.
    ASSERT_TRUE(LoadScene(ChildrenChain(60), "Deep.json"));
    EXPECT_EQ(Active().Objects().size(), 61u);
}

}  // namespace
}  // namespace engine::testing_scenefile
