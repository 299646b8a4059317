#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/scene/FadeState.h"

// A full-screen overlay that fades between black and clear. The balance runs from
// -fromOutDelay to fromInDelay + 1; only 0..1 shows as a change of opacity, so the two delays hold
// the screen fully clear or fully black for that long (in units of fadeSpeed).
class ScreenFader : public engine::Component {
public:
    engine::Color fadeColor = engine::Color::black;
    FadeState fadeState = FadeState::In;
    float fadeSpeed = 1.0f;     // balance per second
    float fromInDelay = 0.0f;   // hold at full black after a fade in
    float fromOutDelay = 0.0f;  // hold at full clear after a fade out

    void OnCreate() override;
    void OnFrame() override;
    void OnGUI() override;

    float FadeBalance() const { return fadeBalance; }
    // Opacity the overlay shows this frame (the balance before this frame's change, 0..1).
    float Alpha() const { return alpha_; }

    static void Describe(engine::TypeBuilder<ScreenFader>& type);

protected:
    // Where the balance starts: ScreenFader at fromInDelay, ScreenFader1 one higher.
    virtual float StartBalance() const { return fromInDelay; }

private:
    std::shared_ptr<engine::Texture> colorTexture;  // 1 x 1 black, made on creation
    float fadeBalance = 0.0f;
    float alpha_ = 0.0f;

    static constexpr int GUI_DEPTH = -2;
};

// The same overlay starting one step further in (fully black for the whole in-delay).
class ScreenFader1 : public ScreenFader {
public:
    static void Describe(engine::TypeBuilder<ScreenFader1>& type);

protected:
    float StartBalance() const override { return fromInDelay + 1.0f; }
};
