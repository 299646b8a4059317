#pragma once
#include <cstdint>

namespace engine {

// A local calendar date (what the player's clock says today).
struct Date {
    int year = 2026;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const Date&, const Date&) = default;
};

// Clock of the running world. Reads go to the current World; all times in seconds.
class Time {
public:
    // Scaled seconds of this frame; inside a physics step, the step interval.
    static float DeltaTime();
    // Unscaled seconds of this frame.
    static float UnscaledDeltaTime();
    // Physics step interval (default 0.02 s). Values <= 0 are rejected.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled game time since the world started; inside a physics step, the time of that step.
    static double GameTime();
    // Unscaled seconds since the world started.
    static double RealTime();
    // Multiplies game time; 0 pauses physics and timed waits. Negative values are clamped to 0.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Frames started since the world began (the first frame is 1).
    static std::uint64_t FrameCount();
    // True while the physics-step hooks and the simulation run.
    static bool InPhysicsStep();
    // The local calendar date; scenarios and tests set it, otherwise the system clock's.
    static Date Today();
    static void SetToday(const Date& date);
    // Frames per second the game asks the window to hold when vsync is off (or not honoured);
    // <= 0: no request (the window's own cap applies). Headless runs ignore it.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

// The state behind Time, owned by the World.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double fixedTime = 0.0;
    double realTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    bool dateSet = false;
    Date today;
    int targetFrameRate = 0;  // frames per second; <= 0: none requested
};

}  // namespace engine
