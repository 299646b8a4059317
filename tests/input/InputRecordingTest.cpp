/*
 * Checks that recorded input plays back as the same session and that its JSON form keeps every
 * event. A scripted session runs through one input system while it is recorded, goes to JSON and
 * back, and then feeds a second system whose readings must equal the first. Further tests cover
 * files, the accepted ways to write an event and the messages for bad ones. Recordings store
 * events by frame number, so a replay matches only if it uses the same frame lengths.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

// What a game could see in one frame. The defaulted comparison is exact for the floats too, so a
// replay may not drift even slightly.
struct Reading {
    float vertical, mouseX;
    bool jumpDown;
    int touches;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading Read() {
    // These static calls answer from whichever input system is current, so the same function
    // serves the live run and the replay.
    return {Input::GetAxis("Vertical"), Input::GetAxis("Mouse X"), Input::GetButtonDown("Jump"),
            Input::TouchCount()};
}

// A short session: keys, mouse, a named axis, a pad, a tap.
void Script(ScriptedInputSource& s, int frame) {
    // Frames without a case queue nothing, which leaves gaps that the recording has to keep.
    switch (frame) {
        case 1:
            s.KeyDown(KeyCode::W);
            s.MouseMove(3.5f, -1.25f);
            break;
        case 3:
            // Down and up fall into the same frame, so the replay must keep both events and their
            // order for the press to be seen.
            s.ButtonDown("Jump");
            s.ButtonUp("Jump");
            s.TouchEvent(0, TouchPhase::Began, 10.5f, 20.25f);
            break;
        case 4:
            // 0.3333 has no exact binary form, so it tests whether the JSON text carries enough
            // digits to give the same float back.
            s.SetAxis("Horizontal", 0.3333f);
            s.SetGamepadCount(1);
            // The stick and the held W key both act on Vertical from here on, until the key is
            // released in frame 6.
            s.SetGamepadAxis(GamepadAxis::LeftY, -0.75f);
            s.TouchEvent(0, TouchPhase::Ended, 11.0f, 20.25f);
            break;
        case 6:
            s.KeyUp(KeyCode::W);
            s.MouseWheel(-2.0f);
            break;
        default:
            break;
    }
}

TEST(InputRecordingTest, AReplayGivesTheSameFramesAsTheSession) {
    InputRecording recording;
    std::vector<Reading> live;
    {
        // This system is gone at the end of the block, so later readings can come only from the
        // replaying one.
        InputSystem system;
        auto& script = system.AddSource<ScriptedInputSource>();
        // The recording is declared outside the block because it is still needed after the system
        // that fills it.
        system.StartRecording(recording);
        for (int f = 0; f < 10; ++f) {
            Script(script, f);
            system.Update(1.0f / 60.0f);
            live.push_back(Read());
        }
    }
    // Ten frames ran, but only 1, 3, 4 and 6 had events, and only those are stored.
    ASSERT_EQ(recording.Frames().size(), 4u);
    EXPECT_EQ(recording.Frames()[0].index, 1u);

    InputRecording loaded;
    // The replay uses the copy that went through JSON, so a loss in the text would also show in
    // the readings.
    ASSERT_TRUE(loaded.FromJson(recording.ToJson(), "session.json"));
    EXPECT_EQ(loaded, recording);

    InputSystem system;
    auto& replay = system.AddSource<ReplayInputSource>(loaded);
    std::vector<Reading> replayed;
    for (int f = 0; f < 10; ++f) {
        // The same step as in the live run: key axes ramp with time, so another step would give
        // other values from the same events.
        system.Update(1.0f / 60.0f);
        replayed.push_back(Read());
    }
    EXPECT_EQ(replayed, live);
    // The last stored frame is 6, so ten updates take the replay past its end.
    EXPECT_TRUE(replay.Finished());
}

TEST(InputRecordingTest, SavesAndLoadsAFile) {
    InputRecording r;
    r.Add(0, {InputEvent::KeyChange(KeyCode::RightShift, true)});
    // The jump from frame 0 to frame 7 must survive the file, as must a touch id other than 0.
    r.Add(7, {InputEvent::TouchChange(1, TouchPhase::Cancelled, 1.0f, 2.0f)});
    const std::string path = testing::TempDir() + "session.json";
    ASSERT_TRUE(r.Save(path));
    InputRecording back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back, r);
}

TEST(InputRecordingTest, ScenarioStyleEventsRead) {
    struct Case {
        const char* json;
        std::vector<InputEvent> events;
    };
    // One JSON object can stand for several events. A mouse object gives its motion, wheel and
    // position in that order, and a part that is absent gives no event. An extra "t" beside the
    // event is accepted and does not become part of it.
    const std::vector<Case> cases = {
        {R"({"t": 0, "key": "W", "down": true})", {InputEvent::KeyChange(KeyCode::W, true)}},
        {R"({"axis": "Horizontal", "value": 0.7})", {InputEvent::AxisValue("Horizontal", 0.7f)}},
        {R"({"button": "Jump", "down": false})", {InputEvent::ButtonChange("Jump", false)}},
        {R"({"mouse": {"dx": 5, "dy": 0, "wheel": 1}})",
         {InputEvent::MouseMove(5, 0), InputEvent::Wheel(0, 1)}},
        {R"({"mouse": {"wheel": -1}})", {InputEvent::Wheel(0, -1)}},
        {R"({"touch": {"id": 0, "phase": "began", "x": 120, "y": 80}})",
         {InputEvent::TouchChange(0, TouchPhase::Began, 120, 80)}},
        {R"({"pointer": {"x": 3, "y": 4}})", {InputEvent::MouseAt(3, 4)}},
        {R"({"mouse": {"dx": 2, "dy": 0, "wheel": -1, "x": 3, "y": 4}})",
         {InputEvent::MouseMove(2, 0), InputEvent::Wheel(0, -1), InputEvent::MouseAt(3, 4)}},
        {R"({"gamepad": "LeftX", "value": -0.25})",
         {InputEvent::PadAxis(GamepadAxis::LeftX, -0.25f)}},
        // Both spellings of the last phase read; "cancelled" is the one written.
        {R"({"touch": {"id": 2, "phase": "canceled", "x": 1, "y": 2}})",
         {InputEvent::TouchChange(2, TouchPhase::Cancelled, 1, 2)}},
        {R"({"touch": {"id": 2, "phase": "cancelled", "x": 1, "y": 2}})",
         {InputEvent::TouchChange(2, TouchPhase::Cancelled, 1, 2)}},
        {R"({"gamepadAxis": "rightTrigger", "value": 1})",
         {InputEvent::PadAxis(GamepadAxis::RightTrigger, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<InputEvent> out;
        std::string error;
        ASSERT_TRUE(InputRecording::EventsFromJson(c.json, out, error)) << error;
        EXPECT_EQ(out, c.events);
        // Writing an event and reading it back gives it again.
        std::vector<InputEvent> again;
        // EventsFromJson adds to the list it is given, so the events written one by one gather in
        // `again` and can be compared with the whole case.
        for (const InputEvent& e : c.events)
            ASSERT_TRUE(
                InputRecording::EventsFromJson(InputRecording::EventToJson(e), again, error));
        EXPECT_EQ(again, c.events);
    }
}

TEST(InputRecordingTest, BadEventsAndFilesAreReported) {
    // The error is matched as a part of the full text, so some rows name only the field, such as
    // touch/id.
    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"key": "Wx", "down": true})", "key: unknown key \"Wx\""},
             Case{R"({"key": "W"})", "key: needs \"down\": true or false"},
             Case{R"({"axis": "Horizontal", "value": "high"})",
                  "value: expected a number, got \"high\""},
             Case{R"({"touch": {"id": 0, "phase": "lifted", "x": 1, "y": 1}})", "touch/phase"},
             Case{R"({"touch": {"id": -1, "phase": "began", "x": 1, "y": 1}})", "touch/id"},
             Case{R"({"jump": true})", "not an input event"},
         }) {
        SCOPED_TRACE(c.json);
        std::vector<InputEvent> out;
        std::string error;
        EXPECT_FALSE(InputRecording::EventsFromJson(c.json, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    InputRecording r;
    LogCapture log;
    // Frame 2 reads well before frame 1 is refused. The check for an empty recording at the end
    // shows that such a half-read session is not kept.
    EXPECT_FALSE(r.FromJson(
        R"({"frames": [{"frame": 2, "events": []}, {"frame": 1, "events": []}]})", "s.json"));
    EXPECT_TRUE(log.Contains("s.json: /frames/1/frame: frame numbers must grow"));
    // The message joins the place in the file, frame 0 and event 0, with the reason given by the
    // event reader.
    EXPECT_FALSE(r.FromJson(R"({"frames": [{"frame": 0, "events": [{"key": "?", "down": true}]}]})",
                            "s.json"));
    EXPECT_TRUE(log.Contains("s.json: /frames/0/events/0: key: unknown key"));
    EXPECT_TRUE(r.Empty());
}

}  // namespace
