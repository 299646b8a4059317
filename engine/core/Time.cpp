/*
 * Gives static access to the clock values held by the current World, so a World must exist for
 * every call. World::Step moves the times on; the setters here change only the step interval, time
 * scale, date and frame rate request. Each setter handles out-of-range input itself.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <ctime>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

namespace engine {

namespace {
TimeState& State() {
    return World::Current().TimeData();
}
}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    // The negated comparison also catches NaN, which would pass a plain `seconds <= 0` test.
    if (!(seconds > 0.0f) || seconds > 1.0f) {
        DebugLog::Error("physics step interval " + std::to_string(seconds) +
                        " s is outside (0, 1]; kept " + std::to_string(State().fixedDeltaTime));
        return;
    }
    State().fixedDeltaTime = seconds;
}

double Time::GameTime() {
    // World::Step adds the whole frame to gameTime before its physics steps. In a 0.04 s frame
    // with 0.02 s steps, fixedTime lets the steps see two successive times.
    const TimeState& s = State();
    return s.inPhysicsStep ? s.fixedTime : s.gameTime;
}

double Time::RealTime() {
    return State().realTime;
}
float Time::TimeScale() {
    return State().timeScale;
}

void Time::SetTimeScale(float scale) {
    // NaN fails both comparisons and so becomes 0 too.
    State().timeScale = scale > 0.0f && scale < 1e6f ? scale : 0.0f;
}

std::uint64_t Time::FrameCount() {
    return State().frameCount;
}
bool Time::InPhysicsStep() {
    return State().inPhysicsStep;
}

Date Time::Today() {
    const TimeState& s = State();
    if (s.dateSet)
        return s.today;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Time::SetToday(const Date& date) {
    State().today = date;
    State().dateSet = true;
}

int Time::TargetFrameRate() {
    return State().targetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    // Above 1000 fps a sleep is shorter than the scheduler's granularity: treat as no request.
    State().targetFrameRate = framesPerSecond > 0 && framesPerSecond <= 1000 ? framesPerSecond : 0;
}

}  // namespace engine
