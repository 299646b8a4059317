/*
 * Times the passes of a frame with two marks: the Open one stamps the start, and the Close one
 * adds the elapsed time to sums kept in the Open mark. BeginFrame clears those sums and EndFrame
 * blends them into the shared FrameTimes.
 */
#include "engine/ui/FrameTimingMark.h"

#include <chrono>

namespace engine {

namespace {
// Weight of the newest frame in the running averages (about 30 frames).
constexpr float SMOOTHING = 1.0f / 30.0f;
// An old value of 10 ms and a new frame of 40 ms give 10 + 30 / 30 = 11 ms.
float Smooth(float old, double seconds) {
    const float ms = static_cast<float>(seconds * 1000.0);
    return old + (ms - old) * SMOOTHING;
}
}  // namespace

// A Close mark must be given its Open mark, which has to outlive it; with null it would read its
// own stamps, which are not set in that role.
FrameTimingMark::FrameTimingMark(Role role, FrameTimes& out, FrameTimingMark* open)
    : role_(role), out_(out), open_(open ? open : this) {}

std::int64_t FrameTimingMark::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// All passes share the one start stamp, so a pass must close before the next opens.
void FrameTimingMark::Closed(double& sum) {
    sum += static_cast<double>(Now() - open_->passStart_) * 1e-9;
}

void FrameTimingMark::BeginFrame() {
    if (role_ != Role::Open)
        return;
    frameStart_ = Now();
    physics_ = animation_ = render_ = gui_ = 0.0;
    steps_ = 0;
}

void FrameTimingMark::PhysicsStep(float) {
    if (role_ == Role::Open) {
        passStart_ = Now();
    } else {
        // A frame may run several steps, or none; their times add up.
        Closed(open_->physics_);
        ++open_->steps_;
    }
}

void FrameTimingMark::AnimationPass() {
    if (role_ == Role::Open)
        passStart_ = Now();
    else
        Closed(open_->animation_);
}

void FrameTimingMark::Render() {
    if (role_ == Role::Open)
        passStart_ = Now();
    else
        Closed(open_->render_);
}

void FrameTimingMark::BeginGUI() {
    if (role_ == Role::Open)
        passStart_ = Now();
}

void FrameTimingMark::EndGUI() {
    if (role_ == Role::Close)
        Closed(open_->gui_);
}

void FrameTimingMark::EndFrame() {
    if (role_ != Role::Close)
        return;
    FrameTimingMark& o = *open_;
    const double frame = static_cast<double>(Now() - o.frameStart_) * 1e-9;
    out_.frame = Smooth(out_.frame, frame);
    out_.physics = Smooth(out_.physics, o.physics_);
    out_.animation = Smooth(out_.animation, o.animation_);
    out_.render = Smooth(out_.render, o.render_);
    out_.gui = Smooth(out_.gui, o.gui_);
    // Logic is the remainder: a 16 ms frame with 3 physics, 2 animation, 5 render and 1 GUI leaves
    // 5 ms. It is held at zero or above.
    const double logic = frame - o.physics_ - o.animation_ - o.render_ - o.gui_;
    out_.logic = Smooth(out_.logic, logic > 0.0 ? logic : 0.0);
    // The step count is the last frame's own, not an average.
    out_.physicsSteps = o.steps_;
}

}  // namespace engine
