/*
 * Runs whole scenarios against small scenes built in code or written to a temporary folder, and
 * checks the JSON lines, exit codes and messages that come out. The fixture registers a Gauge
 * component and gives the runner a world setup and an input factory; a test then passes scenario
 * text to RunText and reads the two streams. A sample at frame N shows the state after N steps and
 * before the events due at frame N, so an event's effect appears one sample later. Gauge copies
 * global state such as time, input and screen size into fields during OnFrame, which is how probes
 * can see it.
 */
#include "engine/app/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;

namespace {

// A nested record, probed as a whole and by a single member. The defaults matter to the tests:
// JSON that names some members leaves the others as they were, so {"steps": 9} on a new gauge
// still prints a gain of 2.0.
struct GaugeSettings {
    float gain = 2.0f;
    int steps = 3;
    bool operator==(const GaugeSettings&) const = default;
};

// Scenarios write and print these by the names given at registration, not by number.
enum class GaugeMode { Idle, Running };

// A component that counts frames and notes what it sees of input, random numbers, the date and
// the store, so that a scenario can probe all of it.
struct Gauge : Component {
    int count = 0;
    float level = 0.5f;
    std::string label = "start";
    GaugeMode mode = GaugeMode::Idle;
    GaugeSettings settings;
    // Printed as a path such as "@Player/Hand", or as null while it points at nothing.
    Ref<SceneObject> buddy;
    float draw = 0.0f;
    int day = 0;
    // -1 means that W has not been seen yet; world frames count from 1 here, so no real frame can
    // be mistaken for it.
    int firstFrameWithW = -1;
    float horizontal = 0.0f;
    bool jumping = false;
    int touches = 0;
    int stored = 0;
    float step = 0.0f;
    int screenWidth = 0;
    std::shared_ptr<Template> spawn;

    // Runs while the scene is being built, so the seed and the store of the run have to be in
    // place before the scene loads. Both values are taken once and never refreshed, which lets a
    // later probe show what the game saw at the start.
    void OnCreate() override {
        draw = Random::Global().Value();
        // The fallback of -1 tells a missing entry apart from a stored 0.
        stored = KeyValueStore::Instance().GetInt("playerMoney", -1);
    }
    void OnFrame() override {
        count += 1;
        // Copied here and not in OnCreate, so a sample at frame 0 still shows the field's initial
        // 0. The same goes for the screen width and the day.
        step = Time::FixedDeltaTime();
        screenWidth = Screen::Width();
        day = Time::Today().day;
        // The second condition keeps the first frame on which W was down; without it the value
        // would move on for as long as the key is held.
        if (Input::GetKey(KeyCode::W) && firstFrameWithW < 0)
            firstFrameWithW = static_cast<int>(Time::FrameCount());
        horizontal = Input::GetAxisRaw("Horizontal");
        jumping = Input::GetButton("Jump");
        touches = Input::TouchCount();
        // This uses the world's frame count, not the gauge's own. A run of three or more frames
        // with an active gauge therefore prints one warning line and counts one warning in its
        // summary, even when a scene load has just replaced the gauge.
        if (Time::FrameCount() == 3)
            DebugLog::Warning("third frame");
    }
    // Returns nothing, so a call to it prints no line, whereas Twice returns a value and its call
    // prints a "result".
    void Add(int n) { count += n; }
    int Twice() const { return count * 2; }
    void Save() { KeyValueStore::Instance().SetInt("playerMoney", count); }
    // A copy of the template above this object.
    void Spawn() {
        // Gauges built in code have no template, and the call then does nothing; the scene file
        // test sets one through the "spawn" field.
        if (spawn)
            spawn->Instantiate(GetTransform().Position() + Vector3(0.0f, 5.0f, 0.0f),
                               Quaternion::identity);
    }
};

// GoogleTest builds a new fixture for each test, so streams and registrations start fresh. The
// registry is declared before the runner because members are initialised in that order and the
// runner is constructed from it.
struct ScenarioRunnerTest : ::testing::Test {
    TypeRegistry registry;
    ScenarioRunner runner{registry};
    std::ostringstream out, err;

    ScenarioRunnerTest() {
        RegisterCoreTypes(registry);
        // The record and the enum are registered ahead of Gauge, whose fields use both.
        registry.AddRecord<GaugeSettings>("GaugeSettings")
            .Field("gain", &GaugeSettings::gain)
            .Field("steps", &GaugeSettings::steps);
        registry.AddEnum<GaugeMode>("GaugeMode",
                                    {{"Idle", GaugeMode::Idle}, {"Running", GaugeMode::Running}});
        // Probes, sets and calls reach a component through these names alone, so a member left out
        // here is a fault to a scenario even though it exists in the struct. The fault table
        // relies on that with "cont" and "Jump".
        registry.Add<Gauge>("Gauge")
            .Field("count", &Gauge::count)
            .Field("level", &Gauge::level)
            .Field("label", &Gauge::label)
            .Field("mode", &Gauge::mode)
            .Field("settings", &Gauge::settings)
            .Field("buddy", &Gauge::buddy)
            .Field("draw", &Gauge::draw)
            .Field("day", &Gauge::day)
            .Field("firstFrameWithW", &Gauge::firstFrameWithW)
            .Field("horizontal", &Gauge::horizontal)
            .Field("jumping", &Gauge::jumping)
            .Field("touches", &Gauge::touches)
            .Field("stored", &Gauge::stored)
            .Field("step", &Gauge::step)
            .Field("screenWidth", &Gauge::screenWidth)
            .Field("spawn", &Gauge::spawn)
            .Method("Add", &Gauge::Add)
            .Method("Twice", &Gauge::Twice)
            .Method("Save", &Gauge::Save)
            .Method("Spawn", &Gauge::Spawn);
        // Two scenes made in code: Arena (a gauge on Player, a child Player/Hand, a Marker) and
        // Empty.
        runner.SetWorldSetup([this](World& world, std::string& error) {
            // Makes scene files loadable next to the scenes built in code. Returning false passes
            // the error on and stops the setup.
            if (!SceneLoader::Install(world.Scenes(), registry, "", error))
                return false;
            // The order gives the build indexes: 0 is Arena and 1 is Empty. Tests that write
            // "scene": 0 or "load": 0 depend on it, and index 5 is a fault because the list ends
            // at 1.
            world.Scenes().SetBuildList({{"Arena", ""}, {"Empty", ""}});
            world.Scenes().RegisterBuilder("Arena", [](Scene& scene, std::string&) {
                // Chosen to differ from the fixedDelta of 0.125 in the scene load test, so the
                // probed step shows whether the scene or the scenario decided it.
                scene.Settings().fixedDeltaTime = 0.05f;
                SceneObject& player = scene.CreateObject("Player");
                player.AddComponent<Gauge>();
                SceneObject& hand = scene.CreateObject("Hand");
                hand.GetTransform().SetParent(&player.GetTransform());
                // An offset from Player, while probes report world positions: with Player at the
                // origin Hand reads [0.5, 1, 0], and with Player at [1, 2, 3] it reads [1.5, 3,
                // 3].
                hand.GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
                // Has no Gauge, which the fault for a missing component needs.
                scene.CreateObject("Marker");
                return true;
            });
            world.Scenes().RegisterBuilder("Empty", [](Scene& scene, std::string&) {
                // There is no Player in this scene, so an event aimed at Player after loading it
                // is a fault.
                scene.CreateObject("Nothing");
                return true;
            });
            return true;
        });
        runner.SetInputFactory(
            [](World& world) { return std::make_unique<ScenarioScriptedInput>(world); });
    }

    // The output without the summary's wall and start-up times, the things that vary.
    std::string Lines() const {
        std::string text = out.str();
        for (const char* timing : {"\"wallSeconds\":", "\"startupSeconds\":"}) {
            // Finds the first occurrence of the key, so the stream should hold a single run; tests
            // that run twice clear it in between. Output with no summary comes back unchanged.
            const std::size_t at = text.find(timing);
            if (at != std::string::npos) {
                // The cut runs through the comma after the number, leaving valid JSON. It
                // therefore needs another member to follow each timing in the summary.
                const std::size_t end = text.find(',', at);
                text.erase(at, end + 1 - at);
            }
        }
        return text;
    }
};

// Follows sets from the event to the first sample that shows them. At 0.04 s, which is frame index
// 2, count becomes 100 and the step then adds one, so the sample at frame 3 reads 101 while the
// one at frame 2 still reads 2. The position set at 0.06 s shows at frame 4 in the same way.
TEST_F(ScenarioRunnerTest, ProbesReadAndSetsWriteRegisteredFieldsFrameByFrame) {
    const auto result = runner.RunText(R"({
        "scene": "Arena", "frameDelta": 0.02, "duration": 0.1,
        "events": [
            {"t": 0.04, "set": "Player:Gauge.count", "value": 100},
            {"t": 0.04, "set": "Player:Gauge.settings.gain", "value": 0.25},
            {"t": 0.04, "set": "Player:Gauge.mode", "value": "Running"},
            {"t": 0.04, "set": "Player:Gauge.buddy", "value": "@Player/Hand"},
            {"t": 0.06, "set": "Player.position", "value": [1, 2, 3]},
            {"t": 0.06, "set": "Player/Hand.active", "value": false},
            {"t": 0.06, "set": "Player:Gauge.settings", "value": {"steps": 7}}
        ],
        "probes": ["Player:Gauge.count", "Player:Gauge.settings", "Player:Gauge.mode",
                   "Player:Gauge.buddy", "Player/Hand.position", "Player/Hand.active",
                   "Player:Gauge.level"]
    })",
                                       "arena.json", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    // 0.1 s at 0.02 s a frame is five steps, but six samples, because frame 0 is sampled before
    // any step.
    EXPECT_EQ(result.frames, 5u);
    // Setting settings to {"steps":7} keeps the gain of 0.25 set earlier, so a partial record is
    // merged, not replaced. The log line stands before the sample of frame 3 because it was
    // written during the step that leads to that sample.
    EXPECT_EQ(
        Lines(),
        R"({"t":0,"frame":0,"Player:Gauge.count":0,"Player:Gauge.settings":{"gain":2.0,"steps":3},"Player:Gauge.mode":"Idle","Player:Gauge.buddy":null,"Player/Hand.position":[0.5,1.0,0.0],"Player/Hand.active":true,"Player:Gauge.level":0.5}
{"t":0.02,"frame":1,"Player:Gauge.count":1,"Player:Gauge.settings":{"gain":2.0,"steps":3},"Player:Gauge.mode":"Idle","Player:Gauge.buddy":null,"Player/Hand.position":[0.5,1.0,0.0],"Player/Hand.active":true,"Player:Gauge.level":0.5}
{"t":0.04,"frame":2,"Player:Gauge.count":2,"Player:Gauge.settings":{"gain":2.0,"steps":3},"Player:Gauge.mode":"Idle","Player:Gauge.buddy":null,"Player/Hand.position":[0.5,1.0,0.0],"Player/Hand.active":true,"Player:Gauge.level":0.5}
{"t":0.06,"log":"third frame","level":"warning"}
{"t":0.06,"frame":3,"Player:Gauge.count":101,"Player:Gauge.settings":{"gain":0.25,"steps":3},"Player:Gauge.mode":"Running","Player:Gauge.buddy":"@Player/Hand","Player/Hand.position":[0.5,1.0,0.0],"Player/Hand.active":true,"Player:Gauge.level":0.5}
{"t":0.08,"frame":4,"Player:Gauge.count":102,"Player:Gauge.settings":{"gain":0.25,"steps":7},"Player:Gauge.mode":"Running","Player:Gauge.buddy":"@Player/Hand","Player/Hand.position":[1.5,3.0,3.0],"Player/Hand.active":false,"Player:Gauge.level":0.5}
{"t":0.1,"frame":5,"Player:Gauge.count":103,"Player:Gauge.settings":{"gain":0.25,"steps":7},"Player:Gauge.mode":"Running","Player:Gauge.buddy":"@Player/Hand","Player/Hand.position":[1.5,3.0,3.0],"Player/Hand.active":false,"Player:Gauge.level":0.5}
{"summary":true,"t":0.1,"frames":5,"errors":0,"warnings":1,"exitCode":0}
)");
}

// At 0.5 s the gauge has counted one frame. Add(40) makes it 41, Twice then prints 82, and the
// step brings it to 42 for the sample at 1 s. Events at the same time thus act in file order. The
// sample at 1 s still shows Player as active, because SetActive is applied after it.
TEST_F(ScenarioRunnerTest, CallsInvokeRegisteredMethodsAndPrintTheirResults) {
    const auto result = runner.RunText(R"({
        "scene": "Arena", "frameDelta": 0.5, "duration": 1.5, "every": 1,
        "events": [
            {"t": 0.5, "call": "Player:Gauge.Add", "args": [40]},
            {"t": 0.5, "call": "Player:Gauge.Twice"},
            {"t": 1.0, "call": "Player.SetActive", "args": [false]}
        ],
        "probes": ["Player:Gauge.count", "Player.active"]
    })",
                                       "", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    // Sampled every second; the inactive gauge stops counting.
    EXPECT_EQ(Lines(), R"({"t":0,"frame":0,"Player:Gauge.count":0,"Player.active":true}
{"t":0.5,"frame":1,"call":"Player:Gauge.Twice","result":82}
{"t":1,"frame":2,"Player:Gauge.count":42,"Player.active":true}
{"summary":true,"t":1.5,"frames":3,"errors":0,"warnings":0,"exitCode":0}
)");
}

TEST_F(ScenarioRunnerTest, SamplesFallOnTheFirstFrameAtOrPastEachPeriod) {
    struct Case {
        const char* timing;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {R"("frameDelta": 0.02, "duration": 0.2, "every": 0.05)", {0, 3, 5, 8, 10}},
        {R"("frameDelta": 0.1, "duration": 0.3, "every": 0)", {0, 1, 2, 3}},
        {R"("frameDelta": 0.1, "duration": 0.3, "every": 0.25)", {0, 3}},
        {R"("frameDelta": 0.1, "duration": 0.3, "every": 0.01)", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // RunText appends to the stream, so without this the frames of the earlier cases would be
        // collected again.
        out.str("");
        runner.RunText(std::string(R"({"scene": "Arena", )") + c.timing +
                           R"(, "probes": ["Player:Gauge.count"]})",
                       "", out, err);
        std::vector<int> frames;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // The key is eight characters long with its quotes and colon, which is the offset
            // added below to reach the number. The closing quote also keeps it from matching
            // "frames" in the summary.
            const std::size_t at = line.find("\"frame\":");
            if (at != std::string::npos && line.find("summary") == std::string::npos)
                frames.push_back(std::stoi(line.substr(at + 8)));
        }
        EXPECT_EQ(frames, c.frames) << c.timing << "\n" << out.str();
    }
}

// A probe name of a megabyte is a fault (exit 2) whose message quotes only its start; so is a
// sampling interval too short to end.
TEST_F(ScenarioRunnerTest, HostileProbesAndIntervalsAreShortFaults) {
    const std::string cases[] = {
        R"({"scene": "Arena", "duration": 0.1, "probes": ["Player:)" + std::string(1 << 20, 'x') +
            R"("]})",
        R"({"scene": "Arena", "duration": 0.1, "every": 1e-300, "probes": ["Player:Gauge.count"]})",
    };
    for (const std::string& text : cases) {
        // Local streams keep each size check to its own run. Both are bounded because a fault is
        // written to the error stream and can also be carried by a summary in the output.
        std::ostringstream o, e;
        EXPECT_EQ(runner.RunText(text, "run.json", o, e).exitCode,
                  ScenarioRunner::EXIT_BAD_SCENARIO);
        EXPECT_LT(e.str().size(), 1000u) << e.str().substr(0, 300);
        EXPECT_LT(o.str().size(), 2000u) << o.str().substr(0, 300);
    }
}

// Sends a key, an axis, a button and a touch, and reads them through the static Input calls that
// game code uses. None of them is released, so all four still hold at the sample on frame 5. A
// press and release between two samples would have to be caught by a field that remembers, as
// firstFrameWithW does.
TEST_F(ScenarioRunnerTest, InputEventsReachTheGameThroughTheInputConfiguration) {
    const auto result = runner.RunText(R"({
        "scene": "Arena", "frameDelta": 0.1, "duration": 0.5, "every": 0.5,
        "events": [
            {"t": 0.2, "key": "W", "down": true},
            {"t": 0.2, "axis": "Horizontal", "value": -0.5},
            {"t": 0.3, "button": "Jump", "down": true},
            {"t": 0.3, "touch": {"id": 0, "phase": "began", "x": 10, "y": 20}}
        ],
        "probes": ["Player:Gauge.firstFrameWithW", "Player:Gauge.horizontal",
                   "Player:Gauge.jumping", "Player:Gauge.touches"]
    })",
                                       "", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    // The key lands before frame index 2, which the world counts as frame 3.
    EXPECT_NE(Lines().find(R"({"t":0.5,"frame":5,"Player:Gauge.firstFrameWithW":3,)"
                           R"("Player:Gauge.horizontal":-0.5,"Player:Gauge.jumping":true,)"
                           R"("Player:Gauge.touches":1})"),
              std::string::npos)
        << Lines();
}

TEST_F(ScenarioRunnerTest, RunsAreDeterministicWithSeedDateAndStoreFromTheFile) {
    // "scene": 0 also covers starting by build index, here Arena.
    const char* text = R"({
        "scene": 0, "seed": 7, "date": "2026-12-23", "duration": 0.05,
        "events": [{"t": 0.02, "date": "2026-12-24"}],
        "probes": ["Player:Gauge.draw", "Player:Gauge.day", "Player:Gauge.stored"]
    })";
    // The run must neither see this value nor change it: the probe has to read -1, and 999 has to
    // be there again at the end.
    KeyValueStore::Instance().SetInt("playerMoney", 999);  // the store outside the run
    runner.RunText(text, "", out, err);
    const std::string first = Lines();
    out.str("");
    runner.RunText(text, "", out, err);
    EXPECT_EQ(Lines(), first);
    // A second generator with the same seed predicts the gauge's draw. The match holds only if the
    // runner seeds before the scene is built and nothing draws ahead of the gauge; a new draw
    // during world setup would break it.
    Random seven(7);
    char digits[32];
    // to_chars writes the shortest text that reads back as the same float, which is the form the
    // runner prints, so the two can be compared as strings.
    const std::string draw =
        "\"Player:Gauge.draw\":" +
        std::string(digits, std::to_chars(digits, digits + 32, seven.Value()).ptr);
    EXPECT_NE(first.find(draw), std::string::npos) << first;
    EXPECT_NE(first.find("\"frame\":1,\"Player:Gauge.draw\""), std::string::npos);
    // Both days must appear: 23 from the scenario's own date, and 24 after the event changes it in
    // the middle of the run.
    EXPECT_NE(first.find("\"Player:Gauge.day\":23,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"Player:Gauge.day\":24,"), std::string::npos) << first;
    // The run's store was in memory and empty; the process-wide one is back afterwards.
    EXPECT_NE(first.find("\"Player:Gauge.stored\":-1"), std::string::npos);
    EXPECT_EQ(KeyValueStore::Instance().GetInt("playerMoney"), 999);
}

TEST_F(ScenarioRunnerTest, AStorePathKeepsWhatTheRunWrote) {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and not
    // a literal. The unique folder keeps parallel test runs apart.
    std::string pattern = (std::filesystem::temp_directory_path() / "scenario-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::string text = R"({"scene": "Arena", "duration": 0.1, "store": "run.db",
        "events": [{"t": 0.05, "call": "Player:Gauge.Save"}], "probes": ["Player:Gauge.stored"]})";
    // No run.json is written; its path is passed as the name of the text, and the relative
    // "run.db" is looked for in that path's folder.
    ASSERT_EQ(runner.RunText(text, (dir / "run.json").string(), out, err).exitCode, 0) << err.str();
    auto store = KeyValueStore::OpenFile((dir / "run.db").string());
    // Save lands after three counted frames and before the fourth step, so the stored count is 3.
    EXPECT_EQ(store->GetInt("playerMoney"), 3);
    // Closes this handle before the second run opens the same file.
    store.reset();
    out.str("");
    runner.RunText(text, (dir / "run.json").string(), out, err);  // the second run reads it
    // The gauge reads the store in OnCreate, before this run's own Save, so the 3 can only come
    // from the first run. The closing brace in the pattern keeps 3 from matching a longer number.
    EXPECT_NE(out.str().find("\"Player:Gauge.stored\":3}"), std::string::npos) << out.str();
    std::filesystem::remove_all(dir);
}

TEST_F(ScenarioRunnerTest, ASceneLoadSwitchesProbesToTheNewSceneAndKeepsThePhysicsStep) {
    // Both loads fall on the same frame and act in file order, so Arena is the scene that remains.
    // Swapped, they would end in Empty, where there is no Player to probe.
    const auto result = runner.RunText(R"({
        "scene": "Arena", "frameDelta": 0.25, "fixedDelta": 0.125, "duration": 0.75,
        "events": [{"t": 0.5, "load": "Empty"}, {"t": 0.5, "load": 0}],
        "probes": ["Player:Gauge.count", "Player:Gauge.step"]
    })",
                                       "", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    // Loaded twice before frame index 2: a fresh Arena, whose gauge has counted one frame. The
    // scene's own step (0.05 s) never applies.
    EXPECT_EQ(Lines(), R"({"t":0,"frame":0,"Player:Gauge.count":0,"Player:Gauge.step":0.0}
{"t":0.25,"frame":1,"Player:Gauge.count":1,"Player:Gauge.step":0.125}
{"t":0.5,"frame":2,"Player:Gauge.count":2,"Player:Gauge.step":0.125}
{"t":0.75,"log":"third frame","level":"warning"}
{"t":0.75,"frame":3,"Player:Gauge.count":1,"Player:Gauge.step":0.125}
{"summary":true,"t":0.75,"frames":3,"errors":0,"warnings":1,"exitCode":0}
)");
    // Without a fixedDelta the scene's step holds.
    out.str("");
    // Same scene with no fixedDelta: the probed step must now be Arena's 0.05, which also shows
    // that the 0.125 of the run before did not stay behind in the runner.
    runner.RunText(R"({"scene": "Arena", "duration": 0.02, "probes": ["Player:Gauge.step"]})", "",
                   out, err);
    EXPECT_NE(out.str().find(R"("frame":1,"Player:Gauge.step":0.05})"), std::string::npos)
        << out.str();
}

// The object exists when the run starts and is gone by frame 2. The probe then gives null and the
// run goes on, unlike a probe whose object is missing from the start scene, which the fault table
// shows as an error.
TEST_F(ScenarioRunnerTest, AProbeOfADestroyedObjectReadsNull) {
    runner.RunText(R"({"scene": "Arena", "frameDelta": 0.5, "duration": 1,
        "events": [{"t": 0.5, "call": "Player.Destroy"}], "probes": ["Player:Gauge.count"]})",
                   "", out, err);
    EXPECT_NE(Lines().find(R"({"t":1,"frame":2,"Player:Gauge.count":null})"), std::string::npos)
        << Lines();
}

// A scene file: its configured fields read back through probes, a template instantiated by a
// call, and the copy's references pointing into the copy.
TEST_F(ScenarioRunnerTest, ASceneFileLoadsItsFieldsAndInstantiatesATemplate) {
    std::string pattern = (std::filesystem::temp_directory_path() / "scenario-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the run reads it.
    std::ofstream(dir / "Yard.json") << R"({
      "templates": {
        "Coin": {"name": "Coin", "children": [{"name": "Shine"}], "components": [
          {"type": "Gauge", "fields": {"label": "coin", "buddy": "@Coin/Shine"}}]}
      },
      "objects": [
        {"name": "Player", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "Gauge", "fields": {
            "level": 0.75, "mode": "Running", "settings": {"steps": 9},
            "buddy": "@Player/Hand", "spawn": "Coin"}}],
         "children": [{"name": "Hand", "transform": {"position": [0, 1, 0]}}]}
      ]
    })";
    const std::string scene = (dir / "Yard.json").string();
    // The scene is named by its full path here, not by a build list name, so the loader reads it
    // from the temporary folder.
    const auto result = runner.RunText(R"({"scene": ")" + scene + R"(", "frameDelta": 0.5,
        "duration": 1, "every": 1,
        "events": [{"t": 0.5, "call": "Player:Gauge.Spawn"},
                   {"t": 0.5, "set": "Player:Gauge.settings.gain", "value": 4}],
        "probes": ["Player:Gauge.level", "Player:Gauge.mode", "Player:Gauge.settings",
                   "Player:Gauge.buddy", "Player/Hand.position", "Coin:Gauge.buddy",
                   "Coin:Gauge.label", "Coin.position"]})",
                                       "yard-run.json", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    // Samples fall on frames 0 and 2, on either side of the events at frame 1. Before the spawn
    // the Coin probes read null without a fault. The copy then stands at Player's [1, 2, 3] plus
    // [0, 5, 0], which is [1, 7, 3], and its buddy is the Shine under the copy. The gauge stops
    // short of its third frame, so there is no warning.
    EXPECT_EQ(
        Lines(),
        R"({"t":0,"frame":0,"Player:Gauge.level":0.75,"Player:Gauge.mode":"Running",)"
        R"("Player:Gauge.settings":{"gain":2.0,"steps":9},"Player:Gauge.buddy":"@Player/Hand",)"
        R"("Player/Hand.position":[1.0,3.0,3.0],"Coin:Gauge.buddy":null,"Coin:Gauge.label":null,)"
        R"("Coin.position":null})"
        "\n"
        R"({"t":1,"frame":2,"Player:Gauge.level":0.75,"Player:Gauge.mode":"Running",)"
        R"("Player:Gauge.settings":{"gain":4.0,"steps":9},"Player:Gauge.buddy":"@Player/Hand",)"
        R"("Player/Hand.position":[1.0,3.0,3.0],"Coin:Gauge.buddy":"@Coin/Shine",)"
        R"("Coin:Gauge.label":"coin","Coin.position":[1.0,7.0,3.0]})"
        "\n"
        R"({"summary":true,"t":1,"frames":2,"errors":0,"warnings":0,"exitCode":0})"
        "\n");
    std::filesystem::remove_all(dir);
}

TEST_F(ScenarioRunnerTest, FaultsInTheScenarioExitWithCodeTwoAndNameTheFault) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The rows mix faults in the text, faults in names, and faults that depend on the scene in
    // place when an event is due. Keep the last row last, because the check after the loop picks
    // it by position. It names an object that exists at the start but is gone once Empty has
    // loaded, so it needs a run in progress.
    const Case cases[] = {
        {R"({"scene": "Arena", "duration": 1, "probes": [})", "bad.json: malformed JSON"},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0, "jump": 1}]})",
         "bad.json: events[0]: unknown event kind"},
        {R"({"scene": "Nowhere", "duration": 1})",
         "bad.json: scene: cannot load scene \"Nowhere\""},
        {R"({"scene": 5, "duration": 1})", "scene: cannot load scene with build index 5"},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0.5, "load": "Menu"}]})",
         "bad.json: events[0]: cannot load scene \"Menu\""},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Ghost.position"]})",
         "bad.json: probes[0]: no object \"Ghost\" at the root"},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Player/Foot.position"]})",
         "probes[0]: no object \"Foot\" under \"Player\""},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Player:Nope.count"]})",
         "probes[0]: unknown type \"Nope\""},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Player:Gauge.cont"]})",
         "probes[0]: type Gauge has no field \"cont\""},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Player:Gauge.settings.loud"]})",
         "probes[0]: record GaugeSettings has no field \"loud\""},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Marker:Gauge.count"]})",
         "probes[0]: object \"Marker\" has no Gauge component"},
        {R"({"scene": "Arena", "duration": 1, "probes": ["Player"]})",
         "probes[0]: \"Player\" names no member"},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0, "key": "Wub", "down": true}]})",
         "events[0]: unknown key \"Wub\""},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0, "axis": "Sideways", "value": 1}]})",
         "events[0]: axis \"Sideways\" is not in the input configuration"},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0, "call": "Player:Gauge.Jump"}]})",
         "events[0]: type Gauge has no method \"Jump\""},
        {R"({"scene": "Arena", "duration": 1, "events": [{"t": 0.5, "call": "Player:Gauge.Add"}]})",
         "events[0]: call Player:Gauge.Add: takes 1 argument(s), got 0"},
        {R"({"scene": "Arena", "duration": 1,
             "events": [{"t": 0.5, "set": "Player:Gauge.count", "value": "many"}]})",
         "events[0]: set Player:Gauge.count: wrong value type: expected a whole number, got string "
         "\"many\""},
        {R"({"scene": "Arena", "duration": 1,
             "events": [{"t": 0.5, "set": "Player:Gauge.mode", "value": "Sleeping"}]})",
         "unknown enum member \"Sleeping\" of GaugeMode (Idle, Running)"},
        {R"({"scene": "Arena", "duration": 1,
             "events": [{"t": 0.5, "set": "Player:Gauge.buddy", "value": "@Nobody"}]})",
         "events[0]: set Player:Gauge.buddy: dangling reference \"@Nobody\": no object \"Nobody\""},
        {R"({"scene": "Arena", "duration": 1,
             "events": [{"t": 0.5, "load": "Empty"}, {"t": 0.6, "set": "Player.active", "value": true}]})",
         "events[1]: set Player.active: no object \"Player\" at the root"},
    };
    for (const Case& c : cases) {
        // Both streams are cleared because the error text is compared whole below; text left from
        // the row before would fail it.
        out.str("");
        err.str("");
        const auto result = runner.RunText(c.text, "bad.json", out, err);
        EXPECT_EQ(result.exitCode, ScenarioRunner::EXIT_BAD_SCENARIO) << c.text;
        EXPECT_NE(err.str().find(c.expected), std::string::npos)
            << "text: " << c.text << "\nerror: " << err.str() << "\nexpected: " << c.expected;
        // The returned fault and the printed one must be the same text, with a line end added and
        // nothing else on the error stream.
        EXPECT_EQ(result.fault + "\n", err.str());
    }
    // A fault during the run still ends with the summary, which carries it.
    out.str("");
    // Runs the last row again for its output: the load at 0.5 s succeeds, then the set at 0.6 s
    // finds no Player.
    runner.RunText(cases[std::size(cases) - 1].text, "bad.json", out, err);
    EXPECT_NE(out.str().find("\"exitCode\":2,\"fault\":\"bad.json: events[1]"), std::string::npos)
        << out.str();
}

}  // namespace

namespace {

// A host world (a window's, in the game) gives the same lines as a fresh one, and a host that
// stops early ends the run without a fault.
TEST_F(ScenarioRunnerTest, AHostWorldRunsTheSameFramesAndMayStopEarly) {
    const char* scenario = R"({
        "scene": "Arena", "frameDelta": 0.02, "duration": 0.2, "every": 0.1,
        "events": [{"t": 0.04, "key": "W", "down": true},
                   {"t": 0.06, "call": "Player:Gauge.Add", "args": [5]}],
        "probes": ["Player:Gauge.count", "Player:Gauge.firstFrameWithW"]
    })";
    // The runner has no host yet, so this run uses a world of its own and gives the lines that the
    // full hosted run must match.
    ASSERT_EQ(runner.RunText(scenario, "", out, err).exitCode, 0) << err.str();
    const std::string fresh = Lines();

    struct Case {
        int stopAfter;  // frames the host runs before it stops; -1: never
        std::uint64_t frames;
    };
    // 0.2 s at 0.02 s a frame is ten steps. The value -1 never equals the step count, so that case
    // runs to the end, while the other stops after four.
    for (const Case c : {Case{-1, 10}, Case{4, 4}}) {
        // A new world for each case, so that no scene, input or frame count carries over into the
        // next.
        World host;
        int stepped = 0;
        // The callback takes the place of the runner's own stepping: it must step the given world
        // once and return true, or return false to end the run. It refers to locals of this loop
        // body, so the host is set again in every pass before RunText is called.
        runner.SetHost({&host, [&](float frameDelta) {
                            // Tested before the step, so the refused frame is not run and the
                            // result reports four frames, not five.
                            if (stepped == c.stopAfter)
                                return false;
                            host.Step(frameDelta);
                            ++stepped;
                            return true;
                        }});
        out.str("");
        const auto result = runner.RunText(scenario, "", out, err);
        EXPECT_EQ(result.exitCode, 0) << err.str();
        EXPECT_EQ(result.frames, c.frames);
        EXPECT_TRUE(result.fault.empty());
        // A run that stopped early has fewer samples than the full one, so just its frame total is
        // compared.
        if (c.stopAfter < 0)
            EXPECT_EQ(Lines(), fresh);
        else
            EXPECT_NE(Lines().find("\"frames\":4,"), std::string::npos) << Lines();
    }
}

}  // namespace

namespace {

// The size is process-wide state, set here to a known value first. The event at 1.0 s is applied
// before the third step, so the gauge copies 800 there and the sample at frame 3 is the first to
// show it. The width of 0 at frame 0 is the field's initial value, as OnFrame has not run yet.
TEST_F(ScenarioRunnerTest, AScreenEventSetsTheSizeTheGameSeesForTheRunOnly) {
    Screen::SetSize(1280, 720);
    const auto result = runner.RunText(R"({
        "scene": "Arena", "frameDelta": 0.5, "duration": 1.5,
        "events": [{"t": 1.0, "screen": [800, 600]}],
        "probes": ["Player:Gauge.screenWidth"]
    })",
                                       "", out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    EXPECT_EQ(Lines(), R"({"t":0,"frame":0,"Player:Gauge.screenWidth":0}
{"t":0.5,"frame":1,"Player:Gauge.screenWidth":1280}
{"t":1,"frame":2,"Player:Gauge.screenWidth":1280}
{"t":1.5,"log":"third frame","level":"warning"}
{"t":1.5,"frame":3,"Player:Gauge.screenWidth":800}
{"summary":true,"t":1.5,"frames":3,"errors":0,"warnings":1,"exitCode":0}
)");
    // The event's size must not outlive the run, or later tests in the same process would start
    // with 800 by 600.
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
}

}  // namespace
