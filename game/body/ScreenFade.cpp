/*
 * Draws a full-screen overlay whose colour closes in on a target. The fade calls and the ping-pong
 * routine only set targetColor and currentSpeed; OnGUI does the gliding and drawing, so a
 * ping-pong advances only while GUI passes run. InFade and OutFade stop a running ping-pong first,
 * because both would otherwise steer the same two fields.
 */
#include "game/body/ScreenFade.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/GUI.h"
#include "game/utility/TarnwickMathf.h"

namespace Tarnwick::Runtime {

using engine::Color;

namespace {
engine::Color32 ToColor32(const Color& c) {
    auto byte = [](float v) {
        // Adding 0.5 rounds to nearest, as the cast truncates: 0.5 becomes 128 and 1.0 becomes
        // 255. Clamping first keeps the result within a byte.
        return static_cast<std::uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f);
    };
    return engine::Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
}  // namespace

ScreenFade::ScreenFade() = default;
ScreenFade::~ScreenFade() = default;

void ScreenFade::OnCreate() {
    textureRect = engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height()));
    texture = std::make_shared<engine::Texture>("ScreenFade",
                                                engine::Image(1, 1, engine::Color32(0, 0, 0, 255)));
    texture->Apply();
}

void ScreenFade::OnGUI() {
    // Each pass covers a fraction of the remaining gap, so the glide slows as it nears the target:
    // at speed 3 and 0.02 s, 6 percent of what is left. This must precede the early return below,
    // or a clear overlay could never begin to fade in.
    currentColor = Color::Lerp(currentColor, targetColor, currentSpeed * engine::Time::DeltaTime());
    // The overlay follows the screen: after a resize (a phone turned on its side) a rectangle
    // taken at creation would leave a strip uncovered during a respawn.
    textureRect.width = static_cast<float>(engine::Screen::Width());
    textureRect.height = static_cast<float>(engine::Screen::Height());
    if (currentColor.a <= 0.0f || !texture)
        return;
    engine::GUI::SetDepth(GUI_DEPTH);
    engine::GUI::SetColor(currentColor);
    engine::GUI::DrawTexture(textureRect, texture);
}

void ScreenFade::PingPongFade() {
    PingPongFade(properties);
}

void ScreenFade::PingPongFade(const ScreenFadeProperties& fadeProperties) {
    if (pingPongRoutine.Valid())
        return;
    // The routine runs up to its first wait inside StartRoutine, and may end there (an in-colour
    // that is already clear); it forgets its own handle then, so it is stored before it starts.
    pingPongRoutine = engine::RoutineHandle{~0ull};
    const engine::RoutineHandle started = StartRoutine(PingPongFadeRoutine(fadeProperties));
    // A cleared handle here means the routine has already ended; storing its handle would make
    // every later ping-pong be ignored.
    if (pingPongRoutine.Valid())
        pingPongRoutine = started;
}

// The properties are taken by value because the routine lives on across frames, after the caller's
// object may be gone.
engine::Routine ScreenFade::PingPongFadeRoutine(ScreenFadeProperties fadeProperties) {
    ApplyTarget(fadeProperties.GetInFadeColor(), fadeProperties.GetInFadeSpeed());
    bool outing = false;
    for (;;) {
        // The glide approaches its target without landing on it exactly, hence the 0.01 tolerance.
        // With an in-colour of alpha 1, reaching about 0.99 turns the target clear; the second
        // check then compares with 0 and ends the routine some frames later.
        if (Tarnwick::Utility::TarnwickMathf::Approximately(currentColor.a, targetColor.a, 0.01f)) {
            currentSpeed = fadeProperties.GetOutFadeSpeed();
            targetColor = ClearColor(targetColor);
            outing = true;
        }
        if (outing &&
            Tarnwick::Utility::TarnwickMathf::Approximately(currentColor.a, targetColor.a, 0.01f)) {
            pingPongRoutine = {};
            co_return;
        }
        co_await engine::WaitForNextFrame{};
    }
}

void ScreenFade::InFade() {
    InFade(properties.GetInFadeColor(), properties.GetInFadeSpeed());
}
void ScreenFade::InFade(const Color& color) {
    InFade(color, properties.GetInFadeSpeed());
}
void ScreenFade::InFade(const Color& color, float speed) {
    // Without this, a running ping-pong would replace the new target as soon as the overlay came
    // close to it.
    StopPingPong();
    ApplyTarget(color, speed);
}
void ScreenFade::InFade(const ScreenFadeProperties& p) {
    InFade(p.GetInFadeColor(), p.GetInFadeSpeed());
}

void ScreenFade::OutFade() {
    OutFade(properties.GetOutFadeSpeed());
}
void ScreenFade::OutFade(float speed) {
    StopPingPong();
    FadeToClear(speed);
}
void ScreenFade::OutFade(const ScreenFadeProperties& p) {
    OutFade(p.GetOutFadeSpeed());
}

void ScreenFade::StopPingPong() {
    if (!pingPongRoutine.Valid())
        return;
    // A stopped routine never reaches the line that clears its own handle, so the handle is reset
    // here.
    StopRoutine(pingPongRoutine);
    pingPongRoutine = {};
}

void ScreenFade::ApplyTarget(const Color& color, float speed) {
    targetColor = color;
    currentSpeed = speed;
    // A fade may be requested before OnCreate has made the texture; the target and speed are still
    // kept. The pixel takes the new colour at once, while currentColor glides.
    if (texture) {
        texture->EditImage().SetPixel(0, 0, ToColor32(color));
        texture->Apply();
    }
}

void ScreenFade::FadeToClear(float speed) {
    // Only alpha goes to zero and the pixel is left alone, so the overlay keeps its hue while it
    // clears.
    targetColor = ClearColor(targetColor);
    currentSpeed = speed;
}

void ScreenFade::Describe(engine::TypeBuilder<ScreenFade>& type) {
    type.Implements("IScreenFade");
    type.Setting("properties", &ScreenFade::properties);
    type.State("textureSize", &ScreenFade::GetTextureSize);
    type.State("targetColor", &ScreenFade::targetColor);
    type.State("currentColor", &ScreenFade::currentColor);
    type.State("currentSpeed", &ScreenFade::currentSpeed);
    type.State("pingPongRunning", &ScreenFade::PingPongRunning);
    type.Method("PingPongFade", [](ScreenFade& f) { f.PingPongFade(); });
    type.Method("InFade", [](ScreenFade& f) { f.InFade(); });
    type.Method("OutFade", [](ScreenFade& f) { f.OutFade(); });
}

}  // namespace Tarnwick::Runtime
