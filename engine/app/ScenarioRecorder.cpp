/*
 * Collects input events and screen sizes into a ScenarioFile, turning frame indices into times by
 * multiplying them with the frame delta. Input is appended, so frames have to be added in rising
 * order to keep the timeline sorted; screen entries are placed by a binary search that relies on
 * that order.
 */
#include "engine/app/ScenarioRecorder.h"

#include <algorithm>
#include <fstream>

#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"

namespace engine {

ScenarioRecorder::ScenarioRecorder(ScenarioFile header) : scenario_(std::move(header)) {
    scenario_.events.clear();
}

ScenarioEvent ScenarioRecorder::EventOf(const InputEvent& event, double t) {
    ScenarioEvent e;
    e.t = t;
    e.kind = ScenarioEvent::KindOf(event);
    e.input = event;
    return e;
}

void ScenarioRecorder::AddFrame(std::uint64_t frameIndex, std::span<const InputEvent> events) {
    const double t = static_cast<double>(frameIndex) * static_cast<double>(scenario_.frameDelta);
    for (const InputEvent& event : events)
        scenario_.events.push_back(EventOf(event, t));
    // Run at least through the recorded frame.
    const double end = t + static_cast<double>(scenario_.frameDelta);
    // The duration is raised, never lowered: with a delta of 0.5 s, frame 2 ends at 1.5 s, so 1.0
    // grows to 1.5 while 2.0 stays.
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
    // AddFrame computes its times with the same expression, so entries of one frame compare
    // exactly equal and the search stops ahead of them.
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
    // Closing flushes the buffer, so a write that fails only now still shows in the test below.
    out.close();
    if (!out) {
        error = path + ": cannot write the scenario file";
        return false;
    }
    return true;
}

}  // namespace engine
