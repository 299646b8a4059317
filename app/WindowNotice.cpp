/*
 * Draws a one-line bar across the window top on each GUI call until its time is used up, then
 * nothing more.
 */
#include "app/WindowNotice.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

void WindowNotice::BeginGUI() {
    // Checked before time is added, so the call that crosses the limit still draws; zero seconds
    // never shows.
    if (shown_ >= seconds_)
        return;
    shown_ += engine::Time::UnscaledDeltaTime();
    const float width = static_cast<float>(engine::Screen::Width());
    engine::GUI::SetDepth(-1000);  // over everything the game draws
    engine::GUI::SetColor(engine::Color(1.0f, 0.85f, 0.6f, 1.0f));
    engine::GUI::Box(engine::Rect(8.0f, 8.0f, width - 16.0f, 30.0f), text_);
    engine::GUI::SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::GUI::SetDepth(0);
}
