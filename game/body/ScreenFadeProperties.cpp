/*
 * Provides the default fade, the hash and the setting registration of a value made of one colour
 * and two speeds.
 */
#include "game/body/ScreenFadeProperties.h"

#include <functional>

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// Opaque black at speed 3 both ways; ScreenFade and RespawnManager both start from this value, so
// a change reaches both.
const ScreenFadeProperties ScreenFadeProperties::DefaultProperties{
    engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 3.0f, 3.0f};

std::size_t ScreenFadeProperties::GetHashCode() const {
    std::size_t h = 0;
    for (float f :
         {inFadeColor.r, inFadeColor.g, inFadeColor.b, inFadeColor.a, inFadeSpeed, outFadeSpeed})
        h = h * 31 + std::hash<float>{}(f);
    return h;
}

void ScreenFadeProperties::Describe(engine::TypeBuilder<ScreenFadeProperties>& type) {
    type.Setting("inFadeColor", &ScreenFadeProperties::inFadeColor);
    type.Setting("inFadeSpeed", &ScreenFadeProperties::inFadeSpeed).Unit("1/s").Range(0, 1000);
    type.Setting("outFadeSpeed", &ScreenFadeProperties::outFadeSpeed).Unit("1/s").Range(0, 1000);
}

}  // namespace Tarnwick::Runtime
