/*
 * Checks that recorded input can be turned into a scenario and played back unchanged. A scripted
 * session is captured by the input system, ScenarioRecorder turns its frames into timed events,
 * and the result goes through JSON and the runner while a second recording is made. The two
 * recordings must then be equal. A smaller test does the conversion event by event. Recording and
 * replay have to use the same frame length, because frame numbers become seconds on the way out
 * and frame numbers again on the way in.
 */
#include "engine/app/ScenarioRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/ScenarioRunner.h"
#include "engine/app/ScenarioScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A play session: input of every kind on a few frames, recorded by the input system.
InputRecording RecordSession() {
    // Declared before the world, so it outlives the input system that writes into it.
    InputRecording recording;
    World world;
    auto& input = world.AddSystem<InputSystem>();
    auto& source = input.AddSource<ScriptedInputSource>();
    input.StartRecording(recording);
    for (int frame = 0; frame < 40; ++frame) {
        switch (frame) {
            case 0:
                source.KeyDown(KeyCode::W);
                source.SetAxis("Horizontal", 0.7f);
                break;
            case 3:
                source.MouseMove(5.0f, -2.5f);
                source.MouseWheel(1.0f);
                source.SetMousePosition(640.0f, 360.0f);
                break;
            case 7:
                source.TouchEvent(0, TouchPhase::Began, 120.0f, 80.0f);
                source.ButtonDown("Jump");
                break;
            case 8:
                source.TouchEvent(0, TouchPhase::Moved, 130.5f, 81.0f);
                source.SetGamepadCount(1);
                source.SetGamepadAxis(GamepadAxis::LeftY, -0.1f);
                break;
            case 30:
                source.TouchEvent(0, TouchPhase::Ended, 130.5f, 81.0f);
                source.ButtonUp("Jump");
                source.KeyUp(KeyCode::W);
                break;
        }
        // Input is queued before the step so that it belongs to this frame; queued after it, the
        // event would be recorded one frame later.
        world.Step(FRAME);
    }
    input.StopRecording();
    return recording;
}

TEST(ScenarioRecorderTest, ARecordedSessionReplaysAsAScenarioFrameForFrame) {
    const InputRecording session = RecordSession();
    // Of the 40 frames, five had input (0, 3, 7, 8 and 30). Frames without input leave no entry.
    ASSERT_EQ(session.Frames().size(), 5u);

    // The header supplies what a recording does not know, such as the scene and the frame length;
    // the recorder adds the events and a duration.
    ScenarioFile header;
    header.scene = "Empty";
    header.frameDelta = FRAME;
    header.probes = {"Nothing.position"};
    ScenarioRecorder recorder(header);
    recorder.Add(session);
    // The last input is on frame index 30, so the run must last at least 31 frames or the final
    // releases would never be played.
    EXPECT_GE(recorder.Scenario().FrameOf(recorder.Scenario().duration), 31u);

    // Through the file format and back.
    ScenarioFile scenario;
    std::string error;
    ASSERT_TRUE(ScenarioFile::Parse(recorder.Scenario().ToJson(), "rec.json", scenario, error))
        << error;
    EXPECT_EQ(scenario.events, recorder.Scenario().events);

    TypeRegistry registry;
    RegisterCoreTypes(registry);
    ScenarioRunner runner(registry);
    InputRecording replayed;
    // Recording starts during world setup, before the first frame, so the input at frame 0 is
    // caught too. The builder makes "Nothing" because a probe of an object missing from the start
    // scene ends the run with a fault.
    runner.SetWorldSetup([&replayed](World& world, std::string&) {
        world.Scenes().RegisterBuilder("Empty", [](Scene& scene, std::string&) {
            scene.CreateObject("Nothing");
            return true;
        });
        world.AddSystem<InputSystem>().StartRecording(replayed);
        return true;
    });
    runner.SetInputFactory(
        [](World& world) { return std::make_unique<ScenarioScriptedInput>(world); });
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(scenario, out, err).exitCode, 0) << err.str();
    // Equality covers the frame numbers as well as the events, so a shift of a single frame fails
    // here.
    EXPECT_EQ(replayed, session);
}

TEST(ScenarioRecorderTest, EachInputEventBecomesOneTimelineEntry) {
    struct Case {
        InputEvent event;
        ScenarioEvent::Kind kind;
    };
    const Case cases[] = {
        {InputEvent::KeyChange(KeyCode::LeftShift, true), ScenarioEvent::Kind::Key},
        {InputEvent::AxisValue("Vertical", 1.0f), ScenarioEvent::Kind::Axis},
        {InputEvent::ButtonChange("Crouch", false), ScenarioEvent::Kind::Button},
        {InputEvent::PadAxis(GamepadAxis::RightTrigger, 0.5f), ScenarioEvent::Kind::Gamepad},
        {InputEvent::PadsConnected(2), ScenarioEvent::Kind::Gamepads},
        {InputEvent::MouseAt(3.0f, 4.0f), ScenarioEvent::Kind::Mouse},
        {InputEvent::Wheel(0.0f, -1.0f), ScenarioEvent::Kind::Mouse},
        {InputEvent::TouchChange(1, TouchPhase::Cancelled, 1.0f, 2.0f), ScenarioEvent::Kind::Touch},
    };
    // The recorded event is kept as it is, and a scenario file written from it reads back the
    // same event: one format for both.
    ScenarioFile file;
    file.scene = "Playground";
    file.duration = 2.0;
    for (const Case& c : cases) {
        const ScenarioEvent e = ScenarioRecorder::EventOf(c.event, 1.5);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.input, c.event);
        EXPECT_EQ(e.t, 1.5);
        // The events all share the time 1.5, so the comparison after parsing also relies on
        // sorting that keeps equal times in file order.
        file.events.push_back(e);
    }
    ScenarioFile again;
    std::string error;
    ASSERT_TRUE(ScenarioFile::Parse(file.ToJson(), "", again, error)) << error << file.ToJson();
    EXPECT_EQ(again.events, file.events) << file.ToJson();
    EXPECT_NE(file.ToJson().find("\"phase\": \"cancelled\""), std::string::npos);
}

}  // namespace
