// "Did you mean": the closest known name within a typo's reach, and long messages cut short.
#include "engine/core/Suggestion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SuggestionTest, ClosestNameIsATypoAwayOrNothing) {
    const std::vector<std::string_view> known = {"TPController", "TPCamera",   "CapsuleCollider",
                                                 "position",     "isGrounded", "Course"};
    struct Case {
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        {"TPControler", "TPController"},   // a letter missing
        {"TPCnotroller", "TPController"},  // two letters swapped
        {"course", "Course"},              // letter case only
        {"positon", "position"},
        {"isGroundd", "isGrounded"},
        {"Rocket", ""},  // nothing like it
        {"x", ""},       // one letter is no name
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClosestName(c.word, known), c.expected) << c.word;
    EXPECT_EQ(DidYouMean("TPCamra", known), " (did you mean \"TPCamera\"?)");
    EXPECT_EQ(DidYouMean("Rocket", known), "");
    // A megabyte token is not compared letter by letter with every name.
    EXPECT_EQ(ClosestName(std::string(1 << 20, 'a'), known), "");
}

TEST(SuggestionTest, ListsAndLongMessagesAreCutShort) {
    EXPECT_EQ(ListNames({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(ListNames({"a", "b", "c"}, 2), "a, b, ... (1 more)");
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += "fault " + std::to_string(i) + (i < 24 ? "\n" : "");
    const std::string cut = CapLines(text, 20);
    EXPECT_NE(cut.find("fault 19\n... and 5 more"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("fault 20"), std::string::npos) << cut;
    EXPECT_EQ(CapLines("one\ntwo", 20), "one\ntwo");
    EXPECT_EQ(CapLines("one\ntwo\n", 2), "one\ntwo\n");
}

}  // namespace
}  // namespace engine
