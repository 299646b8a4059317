#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "game/body/ScreenFadeProperties.h"
#include "game/character/IScreenFade.h"
#include "game/utility/Singleton.h"

namespace engine {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

// Covers the whole screen with a coloured overlay whose opacity glides towards a target: InFade
// goes to a colour, OutFade clears again, PingPongFade does both in a row (the respawn runs one
// around moving the character). One per scene, reached through Instance(). Drawn in the
// immediate-mode GUI pass at depth -2, in front of GUI drawn at greater depth; each pass advances
// the glide by its delta time.
class ScreenFade : public Tarnwick::Utility::Singleton<ScreenFade>, public IScreenFade {
public:
    static constexpr int GUI_DEPTH = -2;

    ScreenFade();
    ~ScreenFade() override;

    // Creation: the overlay rectangle and its 1x1 black texture.
    void OnCreate() override;
    // Advances the glide and draws the overlay.
    void OnGUI() override;

    // Starts a ping-pong with `properties` unless one is running (then the call is ignored).
    virtual void PingPongFade();
    virtual void PingPongFade(const ScreenFadeProperties& properties);
    // Each InFade / OutFade stops a running ping-pong and sets a new target.
    void InFade() override;
    virtual void InFade(const engine::Color& color);
    virtual void InFade(const engine::Color& color, float speed);  // speed: 1/s
    virtual void InFade(const ScreenFadeProperties& properties);
    void OutFade() override;
    virtual void OutFade(float speed);  // 1/s
    virtual void OutFade(const ScreenFadeProperties& properties);

    const ScreenFadeProperties& GetProperties() const { return properties; }
    void SetProperties(const ScreenFadeProperties& value) { properties = value; }

    // Working state, for tests and probes.
    const engine::Color& GetCurrentColor() const { return currentColor; }
    const engine::Color& GetTargetColor() const { return targetColor; }
    float GetCurrentSpeed() const { return currentSpeed; }
    const engine::Rect& GetTextureRect() const { return textureRect; }
    engine::Vector2 GetTextureSize() const { return textureRect.Size(); }
    const std::shared_ptr<engine::Texture>& GetTexture() const { return texture; }
    bool PingPongRunning() const { return pingPongRoutine.Valid(); }

    static void Describe(engine::TypeBuilder<ScreenFade>& type);

protected:
    // The ping-pong routine (not started): fade in, then out once the overlay is covered.
    virtual engine::Routine PingPongFadeRoutine(ScreenFadeProperties properties);

private:
    ScreenFadeProperties properties = ScreenFadeProperties::DefaultProperties;
    engine::Rect textureRect;  // GUI pixels
    std::shared_ptr<engine::Texture> texture;
    engine::Color targetColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    float currentSpeed = 0.0f;  // 1/s
    engine::RoutineHandle pingPongRoutine;

    void StopPingPong();
    void ApplyTarget(const engine::Color& color, float speed);
    void FadeToClear(float speed);
    static engine::Color ClearColor(const engine::Color& color) { return color.WithAlpha(0.0f); }
};

}  // namespace Tarnwick::Runtime
