/*
 * Runs a full-screen fade from one number, the balance, which OnFrame moves up or down by the
 * frame time and OnGUI shows as opacity. OnCreate must come first, since it makes the texture and
 * sets the starting balance. The fade state picks the direction and turns into an end state once a
 * limit is passed.
 */
#include "game/scene/ScreenFader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

void ScreenFader::OnCreate() {
    colorTexture = std::make_shared<engine::Texture>(
        "ScreenFader", engine::Image(1, 1, engine::Color32(0, 0, 0, 255)));
    // A virtual call, so a ScreenFader1 starts from its own override.
    fadeBalance = StartBalance();
    alpha_ = std::clamp(fadeBalance, 0.0f, 1.0f);
}

void ScreenFader::OnFrame() {
    alpha_ = std::clamp(fadeBalance, 0.0f, 1.0f);
    // With fromInDelay 2 the balance climbs to 3 while the opacity stops at 1; at fadeSpeed 0.5
    // that black hold lasts 4 s.
    const float maximum = fromInDelay + 1.0f;
    const float minimum = -fromOutDelay;
    const float step = engine::Time::DeltaTime() * fadeSpeed;
    // A limit is noticed one frame after the step that passed it: the balance is pulled back and
    // the end state set, with no step in that frame.
    if (fadeBalance > maximum) {
        fadeBalance = maximum;
        fadeState = FadeState::InEnd;
    } else if (fadeBalance < minimum) {
        fadeBalance = minimum;
        fadeState = FadeState::OutEnd;
    } else {
        switch (fadeState) {
            case FadeState::In:
                fadeBalance += step;
                break;
            case FadeState::Out:
                fadeBalance -= step;
                break;
            // Pinned anew every frame, so a delay changed during the hold takes effect.
            case FadeState::InEnd:
                fadeBalance = maximum;
                break;
            case FadeState::OutEnd:
                fadeBalance = minimum;
                break;
            case FadeState::Stop:
                break;
        }
    }
}

void ScreenFader::OnGUI() {
    if (alpha_ <= 0.0f)
        return;
    engine::GUI::SetDepth(GUI_DEPTH);
    engine::Color tint = fadeColor;
    // The computed opacity replaces whatever alpha fadeColor carries.
    tint.a = alpha_;
    engine::GUI::SetColor(tint);
    // A rectangle a little larger than the screen, read every pass, so a resized or rotated
    // screen is covered edge to edge.
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    engine::GUI::DrawTexture(engine::Rect(-1.0f, -1.0f, w + 2.0f, h + 2.0f), colorTexture);
    // The GUI colour stays set between draws; without this reset later ones would be tinted too.
    engine::GUI::SetColor(engine::Color::white);
}

void ScreenFader::Describe(engine::TypeBuilder<ScreenFader>& type) {
    type.Setting("fadeColor", &ScreenFader::fadeColor);
    type.Setting("fadeState", &ScreenFader::fadeState);
    type.Setting("fadeSpeed", &ScreenFader::fadeSpeed).Unit("1/s").Range(0.0, 1e6);
    type.Setting("fromInDelay", &ScreenFader::fromInDelay).Range(-1e6, 1e6);
    type.Setting("fromOutDelay", &ScreenFader::fromOutDelay).Range(-1e6, 1e6);
    type.State("fadeBalance", &ScreenFader::fadeBalance);
    type.State("alpha", &ScreenFader::Alpha);
}

void ScreenFader1::Describe(engine::TypeBuilder<ScreenFader1>&) {}
