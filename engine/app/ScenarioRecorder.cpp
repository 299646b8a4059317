#include "engine/app/ScenarioRecorder.h"

#include <algorithm>
#include <fstream>

#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"

namespace engine {

namespace {
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "canceled";
    }
    return "canceled";
}
}  // namespace

ScenarioRecorder::ScenarioRecorder(ScenarioFile header) : scenario_(std::move(header)) {
    scenario_.events.clear();
}

ScenarioEvent ScenarioRecorder::EventOf(const InputEvent& event, double t) {
    using Kind = ScenarioEvent::Kind;
    ScenarioEvent e;
    e.t = t;
    switch (event.type) {
        case InputEvent::Type::Key:
            e.kind = Kind::Key;
            e.name = std::string(KeyCodeName(event.key));
            e.down = event.down;
            break;
        case InputEvent::Type::MouseMotion:
            e.kind = Kind::Mouse;
            e.dx = event.x;
            e.dy = event.y;
            break;
        case InputEvent::Type::MouseWheel:
            // The scripted source and the game know the vertical wheel only.
            e.kind = Kind::Mouse;
            e.wheel = event.y;
            break;
        case InputEvent::Type::MousePosition:
            e.kind = Kind::Mouse;
            e.hasPosition = true;
            e.x = event.x;
            e.y = event.y;
            break;
        case InputEvent::Type::GamepadAxis:
            e.kind = Kind::Gamepad;
            e.name = std::string(GamepadAxisName(event.gamepadAxis));
            e.value = event.value;
            break;
        case InputEvent::Type::GamepadConnected:
            e.kind = Kind::Gamepads;
            e.value = static_cast<float>(event.id);
            break;
        case InputEvent::Type::Touch:
            e.kind = Kind::Touch;
            e.touchId = event.id;
            e.phase = PhaseName(event.phase);
            e.x = event.x;
            e.y = event.y;
            break;
        case InputEvent::Type::NamedAxis:
            e.kind = Kind::Axis;
            e.name = event.name;
            e.value = event.value;
            break;
        case InputEvent::Type::NamedButton:
            e.kind = Kind::Button;
            e.name = event.name;
            e.down = event.down;
            break;
    }
    return e;
}

void ScenarioRecorder::AddFrame(std::uint64_t frameIndex, std::span<const InputEvent> events) {
    const double t = static_cast<double>(frameIndex) * static_cast<double>(scenario_.frameDelta);
    for (const InputEvent& event : events)
        scenario_.events.push_back(EventOf(event, t));
    // Run at least through the recorded frame.
    const double end = t + static_cast<double>(scenario_.frameDelta);
    if (scenario_.duration < end)
        scenario_.duration = end;
}

void ScenarioRecorder::Add(const InputRecording& recording) {
    for (const InputRecording::Frame& frame : recording.Frames())
        AddFrame(frame.index, frame.events);
}

void ScenarioRecorder::AddScreen(std::uint64_t frameIndex, int width, int height) {
    ScenarioEvent e;
    e.kind = ScenarioEvent::Kind::Screen;
    e.t = static_cast<double>(frameIndex) * static_cast<double>(scenario_.frameDelta);
    e.width = width;
    e.height = height;
    auto& events = scenario_.events;
    const auto at = std::lower_bound(events.begin(), events.end(), e.t,
                                     [](const ScenarioEvent& x, double t) { return x.t < t; });
    events.insert(at, std::move(e));
    CoverFrames(frameIndex + 1);
}

void ScenarioRecorder::CoverFrames(std::uint64_t frameCount) {
    const double end = static_cast<double>(frameCount) * static_cast<double>(scenario_.frameDelta);
    if (scenario_.duration < end)
        scenario_.duration = end;
}

bool ScenarioRecorder::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << scenario_.ToJson();
    out.close();
    if (!out) {
        error = path + ": cannot write the scenario file";
        return false;
    }
    return true;
}

}  // namespace engine
