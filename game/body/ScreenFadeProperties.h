#pragma once
#include <cstddef>

#include "engine/math/Color.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarnwick::Runtime {

// Settings of a screen fade: the colour the screen fades to and the rates of the fade in and out
// (per second: each GUI pass removes the fraction speed x delta time of what remains).
class ScreenFadeProperties {
public:
    ScreenFadeProperties() = default;
    ScreenFadeProperties(engine::Color inFadeColor, float inFadeSpeed, float outFadeSpeed)
        : inFadeColor(inFadeColor), inFadeSpeed(inFadeSpeed), outFadeSpeed(outFadeSpeed) {}

    // Opaque black, both rates 3.
    static const ScreenFadeProperties DefaultProperties;

    const engine::Color& GetInFadeColor() const { return inFadeColor; }
    void SetInFadeColor(const engine::Color& v) { inFadeColor = v; }
    float GetInFadeSpeed() const { return inFadeSpeed; }
    void SetInFadeSpeed(float v) { inFadeSpeed = v; }
    float GetOutFadeSpeed() const { return outFadeSpeed; }
    void SetOutFadeSpeed(float v) { outFadeSpeed = v; }

    friend bool operator==(const ScreenFadeProperties&, const ScreenFadeProperties&) = default;
    std::size_t GetHashCode() const;

    static void Describe(engine::TypeBuilder<ScreenFadeProperties>& type);

private:
    engine::Color inFadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    float inFadeSpeed = 3.0f;   // 1/s
    float outFadeSpeed = 3.0f;  // 1/s
};

}  // namespace Tarnwick::Runtime
