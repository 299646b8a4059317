/*
 * Checks how JSON text becomes a ScenarioFile and how text that breaks the format is refused. Good
 * text passes through Parse into plain members and a time-sorted event list, then out through
 * ToJson and in again, to show that what is compared survives the trip. Bad text must make Parse
 * or Load return false and leave a message with the place and the reason, which two tables match
 * by substring. FrameOf, which turns seconds into a frame index, has its own checks. The tests
 * share the constant FULL and otherwise build their own scenario and error string.
 */
#include "engine/app/ScenarioFile.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The example of the format documentation, every event kind once.
constexpr const char* FULL = R"({
  "scene": "Playground",
  "seed": 1, "frameDelta": 0.016666667, "fixedDelta": 0.02, "duration": 8.0,
  "store": "memory",
  "date": "2026-12-23",
  "events": [
    {"t": 0.5, "button": "Jump", "down": true},
    {"t": 0.0, "key": "W", "down": true},
    {"t": 0.0, "axis": "Horizontal", "value": 0.7},
    {"t": 0.5, "mouse": {"dx": 5, "dy": 0, "wheel": 0}},
    {"t": 0.6, "mouse": {"x": 640, "y": 360}},
    {"t": 1.0, "touch": {"id": 0, "phase": "began", "x": 120, "y": 80}},
    {"t": 1.1, "gamepad": "LeftX", "value": -0.25},
    {"t": 1.2, "gamepads": 1},
    {"t": 2.0, "set": "Player:CharacterHealth.health", "value": 0},
    {"t": 2.5, "call": "Player:CharacterHealth.TakeDamage", "args": [30]},
    {"t": 3.0, "date": "2026-12-24"},
    {"t": 4.0, "load": "Menu"},
    {"t": 5.0, "load": 2, "comment": "by build index"},
    {"t": 6.0, "screen": [1920, 1080]}
  ],
  "probes": ["Player.position", "Player:TPController.isGrounded"],
  "every": 0.1
})";

// The indexes below are positions after sorting, not positions in FULL. The W key is the second
// entry in the text but comes first here, since its time 0.0 lies before Jump's 0.5. Adding an
// event to FULL changes the count of 14 and shifts the checks on later events.
TEST(ScenarioFileTest, ReadsEveryMemberAndSortsEventsStably) {
    ScenarioFile s;
    std::string error;
    ASSERT_TRUE(ScenarioFile::Parse(FULL, "full.json", s, error)) << error;
    EXPECT_EQ(s.scene, "Playground");
    EXPECT_EQ(s.seed, 1u);
    EXPECT_FLOAT_EQ(s.frameDelta, 0.016666667f);
    EXPECT_FLOAT_EQ(s.fixedDelta, 0.02f);
    EXPECT_EQ(s.duration, 8.0);
    EXPECT_EQ(s.date, (Date{2026, 12, 23}));
    // This exact match holds because the interval is kept in double precision; a float would read
    // back as about 0.1000000015 and fail.
    EXPECT_EQ(s.every, 0.1);
    EXPECT_EQ(s.probes.size(), 2u);
    ASSERT_EQ(s.events.size(), 14u);

    using K = ScenarioEvent::Kind;
    // Sorted by time; the two events at 0 keep their file order, as do the two at 0.5.
    EXPECT_EQ(s.events[0].kind, K::Key);
    EXPECT_EQ(s.events[1].kind, K::Axis);
    EXPECT_EQ(s.events[2].kind, K::Button);
    // The event remembers its place in the text, so a message can still point into the file after
    // sorting. Jump was written first, hence events[0], though it now stands at index 2.
    EXPECT_EQ(s.events[2].where, "events[0]");
    EXPECT_EQ(s.events[3].kind, K::Mouse);
    // Input entries hold the input event itself, read as recordings read it.
    EXPECT_EQ(s.events[3].input, InputEvent::MouseMove(5.0f, 0.0f));
    // The members inside "mouse" choose the input event: dx and dy give a relative move, x and y
    // an absolute position.
    EXPECT_EQ(s.events[4].input, InputEvent::MouseAt(640.0f, 360.0f));
    EXPECT_EQ(s.events[5].input, InputEvent::TouchChange(0, TouchPhase::Began, 120.0f, 80.0f));
    EXPECT_EQ(s.events[6].input, InputEvent::PadAxis(GamepadAxis::LeftX, -0.25f));
    EXPECT_EQ(s.events[7].input, InputEvent::PadsConnected(1));
    // Values and arguments stay JSON text at this stage, brackets included, because the parser
    // does not know the type of the field or method they are meant for.
    EXPECT_EQ(s.events[8].valueJson, "0");
    EXPECT_EQ(s.events[9].valueJson, "[30]");
    EXPECT_EQ(s.events[10].date, (Date{2026, 12, 24}));
    EXPECT_EQ(s.events[11].name, "Menu");
    // A "load" given as a number fills buildIndex, while one given as a string, as in the event
    // before it, fills name.
    EXPECT_EQ(s.events[12].buildIndex, 2);
    EXPECT_EQ(s.events[13].kind, K::Screen);
    EXPECT_EQ(s.events[13].width, 1920);
    EXPECT_EQ(s.events[13].height, 1080);
}

// Parses FULL, writes it and parses the result, so reader and writer have to agree on every event
// kind. A new kind needs an entry in FULL to be covered here.
TEST(ScenarioFileTest, WrittenBackItReadsAsTheSameScenario) {
    ScenarioFile s;
    std::string error;
    ASSERT_TRUE(ScenarioFile::Parse(FULL, "full.json", s, error)) << error;
    // Index 1 is the Horizontal axis event after sorting. Widened to double, 0.1f is
    // 0.10000000149011612, so a writer that printed the double would fail the last check, which
    // wants the short form 0.1. That short form must also read back as the same float for the
    // events to compare equal.
    s.events[1].input.value = 0.1f;  // a float that has no short double form
    ScenarioFile again;
    ASSERT_TRUE(ScenarioFile::Parse(s.ToJson(), "", again, error)) << error << "\n" << s.ToJson();
    EXPECT_EQ(again.events, s.events);
    EXPECT_EQ(again.frameDelta, s.frameDelta);
    EXPECT_EQ(again.probes, s.probes);
    EXPECT_NE(s.ToJson().find("\"value\": 0.1}"), std::string::npos) << s.ToJson();
}

TEST(ScenarioFileTest, DefaultsForEverythingButSceneAndDuration) {
    ScenarioFile s;
    std::string error;
    // A numeric scene is a build index and leaves the name empty, so a reader of the scenario can
    // tell the two forms apart. Zero is a valid index here, not a sign that the scene is absent.
    ASSERT_TRUE(ScenarioFile::Parse(R"({"scene": 0, "duration": 1})", "", s, error)) << error;
    EXPECT_EQ(s.sceneBuildIndex, 0);
    EXPECT_TRUE(s.scene.empty());
    EXPECT_EQ(s.frameDelta, ScenarioFile::DEFAULT_FRAME_DELTA);
    // Zero stands for "not given": the runner then leaves the scene's own physics step in force.
    // An "every" of zero, checked further down, means a sample on every frame.
    EXPECT_EQ(s.fixedDelta, 0.0f);
    EXPECT_EQ(s.store, "memory");
    EXPECT_EQ(s.date, Date{});
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.every, 0.0);
}

TEST(ScenarioFileTest, FaultsNameTheFileThePathAndTheReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected text is searched for inside the message, so most rows leave out the "bad.json:
    // " prefix and some stop before the end. Paths are written as member names and indexes, for
    // example events[0].touch.phase. In the second row the comma is missing on the third line of
    // the text, and that is the line the message must give.
    const Case cases[] = {
        {R"({"scene": "A", "duration": 1,)", "bad.json: malformed JSON at line 1"},
        {"{\n\"scene\": \"A\",\n \"duration\": 1 \"every\": 0}", "malformed JSON at line 3"},
        {R"([1, 2])", "bad.json: the scenario must be a JSON object"},
        {R"({"duration": 1})", "bad.json: scene: is missing"},
        {R"({"scene": "A"})", "duration: is missing"},
        {R"({"scene": "A", "duration": 1, "sede": 3})", "sede: unknown member"},
        {R"({"scene": "A", "duration": -1})", "duration: must not be negative"},
        {R"({"scene": "A", "duration": 1, "frameDelta": 0})", "frameDelta: must be in [0.0001, 1]"},
        {R"({"scene": "A", "duration": 1, "seed": -4})", "seed: must be in [0, 4294967295]"},
        {R"({"scene": "A", "duration": 1, "seed": 1.5})", "seed: must be a whole number"},
        {R"({"scene": "A", "duration": 1, "date": "2026-02-30"})", "date: is no calendar date"},
        {R"({"scene": "A", "duration": 1, "date": "23.12.2026"})", "date: must be a date"},
        {R"({"scene": "A", "duration": 1, "events": {}})", "events: must be an array"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 1, "jump": true}]})",
         "bad.json: events[0]: unknown event kind"},
        {R"({"scene": "A", "duration": 1, "events": [{"key": "W", "down": true}]})",
         "events[0].t: is missing"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "key": "W", "dwn": true}]})",
         "events[0].dwn: unknown member"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "key": "W", "down": 1}]})",
         "events[0].down: must be true or false"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "key": "W", "axis": "H"}]})",
         "events[0]: has more than one event kind"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "axis": "H"}]})",
         "events[0].value: is missing"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": -1, "axis": "H", "value": 1}]})",
         "events[0].t: must not be negative"},
        {R"({"scene": "A", "duration": 1,
             "events": [{"t": 0, "touch": {"phase": "start", "x": 1, "y": 2}}]})",
         "events[0].touch.phase: unknown touch phase \"start\""},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "touch": {"phase": "moved"}}]})",
         "events[0].touch.x: is missing"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "mouse": {"dz": 1}}]})",
         "events[0].mouse.dz: unknown member"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "set": "P.position"}]})",
         "events[0].value: is missing"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "call": "P.X", "args": 3}]})",
         "events[0].args: must be an array"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "load": ""}]})",
         "events[0].load: must not be empty"},
        {R"({"scene": "A", "duration": 1, "probes": ["Player.position", 3]})",
         "probes[1]: must be a string"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "screen": [640]}]})",
         "events[0].screen: must be [width, height]"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "screen": [640, 0]}]})",
         "events[0].screen[1]: must be a whole number of pixels in [1, 16384]"},
        {R"({"scene": "A", "duration": 1, "events": [{"t": 0, "screen": [64.5, 48]}]})",
         "events[0].screen[0]: must be a whole number"},
    };
    for (const Case& c : cases) {
        ScenarioFile s;
        std::string error;
        EXPECT_FALSE(ScenarioFile::Parse(c.text, "bad.json", s, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "text: " << c.text << "\nerror: " << error << "\nexpected: " << c.expected;
    }
    ScenarioFile s;
    std::string error;
    // Load reports a file it cannot open through the same error string, with the path first and
    // the system's reason after it.
    EXPECT_FALSE(ScenarioFile::Load("/nonexistent/run.json", s, error));
    EXPECT_NE(error.find("/nonexistent/run.json: No such file or directory"), std::string::npos)
        << error;
    // A directory is named as one, not taken for malformed JSON.
    EXPECT_FALSE(ScenarioFile::Load(TARNWICK_SOURCE_DIR, s, error));
    EXPECT_NE(error.find(": is a directory, not a file"), std::string::npos) << error;
}

TEST(ScenarioFileTest, EventsLandAtTheFirstFrameStartNotBeforeTheirTime) {
    ScenarioFile s;
    s.frameDelta = 1.0f / 60.0f;
    EXPECT_EQ(s.FrameOf(0.0), 0u);
    // Times round up to a whole frame: 0.001 s is 0.06 of a frame at 60 per second and so lands on
    // frame 1. Rounding down would run an event before its time.
    EXPECT_EQ(s.FrameOf(0.001), 1u);
    EXPECT_EQ(s.FrameOf(1.0), 60u);  // not 61 from rounding
    EXPECT_EQ(s.FrameOf(0.5), 30u);
    // The index follows the current frameDelta, with nothing kept from the earlier calls: 0.05 /
    // 0.02 is 2.5, which gives frame 3.
    s.frameDelta = 0.02f;
    EXPECT_EQ(s.FrameOf(0.05), 3u);
}

}  // namespace

// What used to crash or hang the runner is a fault with the path and the reason: numbers past
// double range anywhere, nesting deep enough to overflow the stack, runs that never end, and
// tokens of a megabyte (cut in the message).
TEST(ScenarioFileTest, LimitsAndHostileInputAreFaults) {
    // 1 << 20 is 1,048,576 characters, far more than a message may hold; the size check in the
    // loop fails if such a token is quoted whole.
    const std::string mega(1 << 20, 'x');
    // The brackets are balanced, so the text is well formed and depth is its sole fault. With 128
    // levels allowed, the bracket in column 129 is the first one refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The closing brace is left off on purpose, so a row can append more members and must then
    // close the object itself.
    const std::string base = R"({"scene": "A", "duration": 1)";
    struct Case {
        std::string text;
        std::string expected;
    };
    // Some rows break a limit that no single member shows: 80000 s and a step of 0.001 are each
    // within range, but together make 80 million frames against the 10 million allowed. Columns
    // count from 1, so in the second row the number after the space and "every": starts at column
    // 11.
    const Case cases[] = {
        {"1e400",
         "bad.json: malformed JSON at line 1, column 1: the number 1e400 is beyond the "
         "range of a double"},
        {base + ",\n \"every\": -1e400}", "at line 2, column 11: the number -1e400"},
        {base + R"(, "events": [{"t": 0, "set": "P.position", "value": [1e999]}]})",
         "the number 1e999 is beyond"},
        {deep, "nested deeper than 128 levels (line 1, column 129)"},
        {base + R"(, "events": [{"t": 0, "set": "P.x", "value": )" + deep + "}]}",
         "events[0].value[0][0]"},
        {base + R"(, "every": 1e-300})", "every: must be 0 (every frame) or at least 0.001"},
        {R"({"scene": "A", "duration": 3e17})", "duration: must be at most 86400 seconds"},
        {R"({"scene": "A", "duration": 1, "frameDelta": 1e-45})",
         "frameDelta: must be in [0.0001, 1]"},
        {R"({"scene": "A", "duration": 1, "fixedDelta": 1e-45})", "fixedDelta: must be in"},
        {R"({"scene": "A", "duration": 80000, "frameDelta": 0.001})",
         "duration: runs more than 10000000 frames"},
        {base + R"(, "events": [{"t": 1e300, "key": "W", "down": true}]})",
         "events[0].t: must be at most 86400"},
        {base + R"(, "date": ")" + mega + "\"}", "date: must be a date \"YYYY-MM-DD\", not"},
        {base + R"(, ")" + mega + "\": 1}", "unknown member"},
        {base + R"(, "store": )" + "[\"" + mega + "\"]}", "store: must be a string, not"},
        {base + R"(, "seed": )" + std::string(5000, '9') + "}", "is beyond the range of a double"},
        {base + R"(, "events": [)" + mega + "]}", "malformed JSON"},
    };
    for (const Case& c : cases) {
        ScenarioFile s;
        std::string error;
        EXPECT_FALSE(ScenarioFile::Parse(c.text, "bad.json", s, error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "text: " << c.text.substr(0, 80) << "\nerror: " << error.substr(0, 400)
            << "\nexpected: " << c.expected;
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    }
    // Too many events or probes.
    std::string many = base + R"(, "probes": [)";
    // Builds 1001 entries, one more than allowed, with a comma before each but the first so that
    // the JSON stays well formed.
    for (int i = 0; i < 1001; ++i)
        many += std::string(i ? "," : "") + "\"P.position\"";
    many += "]}";
    ScenarioFile s;
    std::string error;
    EXPECT_FALSE(ScenarioFile::Parse(many, "bad.json", s, error));
    EXPECT_NE(error.find("probes: has 1001 entries; at most 1000"), std::string::npos) << error;
    // A scenario made in code past the limits still counts frames without an invalid cast.
    ScenarioFile made;
    // 3e17 divided by this step is around 1e62, far beyond a 64-bit integer, and converting such a
    // double directly is undefined behaviour. FrameOf must therefore give some large count
    // instead, here anything above 1e18.
    made.frameDelta = 1e-45f;
    EXPECT_GT(made.FrameOf(3e17), 1000000000000000000ull);
}
