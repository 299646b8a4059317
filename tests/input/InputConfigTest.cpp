/*
 * Checks how input bindings are built from defaults, changed by a JSON text or file, and looked up
 * by name. A good entry replaces what its name had before, a faulty entry is reported and skipped,
 * and a text that cannot be used as a whole leaves the configuration as it was. Find returns a
 * list because one name can have several entries. The last test covers the key names that such
 * files are written with.
 */
#include "engine/input/InputConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DebugLog.h"

using namespace engine;

namespace {

TEST(InputConfigTest, DefaultsBindEveryNameTheGameReads) {
    const InputConfig c = InputConfig::Defaults();
    // What the first entry of a name must be. Mouse axes are read without a key, so their positive
    // key is None.
    struct Case {
        const char* name;
        InputAxisType firstType;
        KeyCode positive;
    };
    for (const Case& k : {
             Case{"Vertical", InputAxisType::Keys, KeyCode::W},
             Case{"Horizontal", InputAxisType::Keys, KeyCode::D},
             Case{"Mouse X", InputAxisType::MouseX, KeyCode::None},
             Case{"Mouse Y", InputAxisType::MouseY, KeyCode::None},
             Case{"Mouse ScrollWheel", InputAxisType::MouseWheel, KeyCode::None},
             Case{"Crouch", InputAxisType::Keys, KeyCode::C},
             Case{"Sprint", InputAxisType::Keys, KeyCode::LeftShift},
             Case{"Grab", InputAxisType::Keys, KeyCode::E},
             Case{"Light Walk", InputAxisType::Keys, KeyCode::LeftAlt},
             Case{"Jump", InputAxisType::Keys, KeyCode::Space},
         }) {
        SCOPED_TRACE(k.name);
        const auto entries = c.Find(k.name);
        // Stops here when a name is unbound, because the next lines index the first entry.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0]->type, k.firstType);
        EXPECT_EQ(entries[0]->positiveKey, k.positive);
        // Each name also answers a gamepad: a stick, a trigger or a button.
        bool pad = false;
        // A pad can answer in three ways: through an entry of gamepad type, or through a pad
        // button as the main or the alternative key of another entry.
        for (const InputAxisSettings* e : entries)
            pad = pad || e->type == InputAxisType::Gamepad ||
                  KeyCodeName(e->altPositiveKey).starts_with("Gamepad") ||
                  KeyCodeName(e->positiveKey).starts_with("Gamepad");
        EXPECT_TRUE(pad);
    }
}

TEST(InputConfigTest, AFileReplacesTheNamesItListsAndKeepsTheRest) {
    InputConfig c = InputConfig::Defaults();
    LogCapture log;
    // The defaults of a listed name are dropped once, not for each entry, so both Jump entries of
    // this text remain side by side.
    EXPECT_TRUE(c.LoadOverridesFromText(R"({"axes": [
        {"name": "Jump", "positive": "J"},
        {"name": "Jump", "positive": "Mouse1"},
        {"name": "Look", "type": "gamepad", "gamepadAxis": "RightX", "deadZone": 0.3,
         "sensitivity": 2, "invert": true},
        {"name": "Horizontal", "positive": "right", "negative": "left", "snap": false,
         "gravity": 10},
        {"name": "Crouch"}
    ]})",
                                        "controls.json"));
    // A correct file is loaded without a single log line.
    EXPECT_EQ(log.Lines().size(), 0u);
    const auto jump = c.Find("Jump");
    ASSERT_EQ(jump.size(), 2u);
    // The entries keep the order of the text: J first, then the mouse button.
    EXPECT_EQ(jump[0]->positiveKey, KeyCode::J);
    EXPECT_EQ(jump[0]->altPositiveKey, KeyCode::None);  // the default pad button is gone
    EXPECT_EQ(jump[1]->positiveKey, KeyCode::Mouse1);
    const auto look = c.Find("Look");
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0]->gamepadAxis, GamepadAxis::RightX);
    EXPECT_FLOAT_EQ(look[0]->deadZone, 0.3f);
    EXPECT_TRUE(look[0]->invert);
    const auto horizontal = c.Find("Horizontal");
    // Only the entry from the text is left, so the default D key no longer drives this axis.
    ASSERT_EQ(horizontal.size(), 1u);
    EXPECT_EQ(horizontal[0]->positiveKey, KeyCode::RightArrow);
    EXPECT_FALSE(horizontal[0]->snap);
    EXPECT_FLOAT_EQ(horizontal[0]->gravity, 10.0f);
    // Vertical is not in the text and keeps as many entries as the defaults give it.
    EXPECT_EQ(c.Find("Vertical").size(), InputConfig::Defaults().Find("Vertical").size());
    // An entry without keys unbinds its name: C and the east button no longer crouch.
    const auto crouch = c.Find("Crouch");
    ASSERT_EQ(crouch.size(), 1u);
    EXPECT_EQ(crouch[0]->positiveKey, KeyCode::None);
    EXPECT_EQ(crouch[0]->altPositiveKey, KeyCode::None);
}

TEST(InputConfigTest, FaultyEntriesAreReportedWithPathAndValueAndSkipped) {
    // A faulty entry and the message it must cause. The message names the place as a path, such as
    // /axes/0/gravity for the field gravity of the first entry, followed by the value found.
    struct Case {
        const char* entry;
        const char* message;
    };
    for (const Case& k : {
             Case{R"({"name": "Jump", "positive": "Spcae"})",
                  "/axes/0/positive: unknown key \"Spcae\""},
             Case{R"({"name": "Jump", "gravity": -1})",
                  "/axes/0/gravity: must not be negative, got -1"},
             Case{R"({"name": "Jump", "type": "joystick"})",
                  "/axes/0/type: unknown type \"joystick\""},
             Case{R"({"name": "Jump", "snap": 1})", "/axes/0/snap: expected true or false, got 1"},
             Case{R"({"name": "Jump", "speed": 1})", "/axes/0/speed: unknown field (with 1)"},
             Case{R"({"name": "Jump", "gamepadAxis": "LeftZ"})",
                  "/axes/0/gamepadAxis: unknown gamepad axis \"LeftZ\""},
             Case{R"({"positive": "J"})", "/axes/0/name: every entry needs a name"},
             Case{R"({"name": 7, "positive": "J"})",
                  "/axes/0/name: expected a non-empty text, got 7"},
             Case{R"("Jump")", "/axes/0: expected an object, got \"Jump\""},
         }) {
        SCOPED_TRACE(k.entry);
        InputConfig c = InputConfig::Defaults();
        LogCapture log;
        // The faulty entry comes first and a good one for Grab follows, which shows that loading
        // goes on after a fault.
        const std::string text =
            std::string(R"({"axes": [)") + k.entry + R"(, {"name": "Grab", "positive": "G"}]})";
        // False means that something was reported, not that nothing was applied: Grab is changed
        // all the same.
        EXPECT_FALSE(c.LoadOverridesFromText(text, "controls.json"));
        EXPECT_TRUE(log.Contains(std::string("controls.json: ") + k.message))
            << log.Lines()[0].text;
        EXPECT_EQ(c.Find("Jump")[0]->positiveKey, KeyCode::Space);  // the bad entry changed nothing
        EXPECT_EQ(c.Find("Grab")[0]->positiveKey, KeyCode::G);      // the good one applies
    }
}

// Unlike a single faulty entry, a fault in the text as a whole must leave every binding equal to
// the defaults.
TEST(InputConfigTest, AnUnreadableFileChangesNothing) {
    const InputConfig defaults = InputConfig::Defaults();
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& k : {
             // The stray comma stands on the third line of the text, and the message has to say
             // so. The expected text stops at "column", so the exact column is left open.
             Case{"{\n  \"axes\": [\n    {\"name\": \"Jump\",}\n  ]\n}",
                  "bad.json: not valid JSON: parse error at line 3, column"},
             Case{R"({"axis": []})",
                  "bad.json: /axes: expected an array of axis entries (the file"},
             Case{R"({"axes": {"name": "Jump"}})",
                  "bad.json: /axes: expected an array of axis entries, got {\"name\":\"Jump\"}"},
             Case{"[]", "bad.json: /axes: expected an array of axis entries, got []"},
         }) {
        SCOPED_TRACE(k.text);
        // A fresh copy for each row, so a change made by one text cannot carry over into the next
        // comparison.
        InputConfig c = defaults;
        LogCapture log;
        EXPECT_FALSE(c.LoadOverridesFromText(k.text, "bad.json"));
        EXPECT_TRUE(log.Contains(k.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(c, defaults);
    }
    InputConfig c = defaults;
    LogCapture log;
    // A file that cannot be opened is treated like unusable text: a logged message with the path,
    // false, and no change.
    EXPECT_FALSE(c.LoadOverrides("/nonexistent/controls.json"));
    EXPECT_TRUE(log.Contains("/nonexistent/controls.json: cannot open"));
    EXPECT_EQ(c, defaults);
}

TEST(InputConfigTest, LoadsFromAFile) {
    const std::string path = testing::TempDir() + "controls.json";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before LoadOverrides opens the file.
    std::ofstream(path) << R"({"axes": [{"name": "Crouch", "positive": "LeftControl"}]})";
    InputConfig c = InputConfig::Defaults();
    EXPECT_TRUE(c.LoadOverrides(path));
    EXPECT_EQ(c.Find("Crouch")[0]->positiveKey, KeyCode::LeftControl);
}

TEST(KeyCodeTest, NamesReadBackAndCommonSpellingsAreUnderstood) {
    // Code 0 is left out. For the others a round trip also proves that no two keys share a name,
    // since one of them would then read back as the other.
    for (int i = 1; i < KEY_CODE_COUNT; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    // Case, spaces and underscores do not matter, a bare digit means the key in the number row,
    // and short forms such as "Up" stand for the arrows.
    EXPECT_EQ(ParseKeyCode("left shift"), KeyCode::LeftShift);
    EXPECT_EQ(ParseKeyCode("Right_Shift"), KeyCode::RightShift);
    EXPECT_EQ(ParseKeyCode("2"), KeyCode::Alpha2);
    EXPECT_EQ(ParseKeyCode("space"), KeyCode::Space);
    EXPECT_EQ(ParseKeyCode("Up"), KeyCode::UpArrow);
    EXPECT_EQ(ParseKeyCode("w"), KeyCode::W);
    // An unknown or empty name gives no value instead of KeyCode::None, so a caller can tell a
    // typing error from a key left unbound on purpose.
    EXPECT_EQ(ParseKeyCode("Hyper"), std::nullopt);
    EXPECT_EQ(ParseKeyCode(""), std::nullopt);
}

}  // namespace
