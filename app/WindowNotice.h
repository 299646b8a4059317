#pragma once

#include <string>

#include "engine/core/WorldSystem.h"

// A line of text across the top of the game window for a while, for what the player must know
// but the terminal is not there to say: progress is not being saved, say. Shown for `seconds` of
// real time from the first frame.
class WindowNotice final : public engine::WorldSystem {
public:
    WindowNotice(std::string text, double seconds) : text_(std::move(text)), seconds_(seconds) {}
    // Drawn in the GUI pass; the system is added after the GUI system, so its calls land inside
    // the pass.
    void BeginGUI() override;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    double seconds_;
    double shown_ = 0.0;  // s of real time shown so far
};
