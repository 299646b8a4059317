/*
 * Binds the public fields of Sky to string names, so that its mode, colours, panorama, ambient
 * light, sun disc and fog can be read and set as data without code that knows the class.
 */
#include "engine/render/Sky.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void Sky::Describe(TypeBuilder<Sky>& type) {
    type.Setting("mode", &Sky::mode);
    type.Setting("topColor", &Sky::topColor);
    type.Setting("horizonColor", &Sky::horizonColor);
    type.Setting("bottomColor", &Sky::bottomColor);
    type.Setting("solidColor", &Sky::solidColor);
    type.Setting("texture", &Sky::texture);
    type.Setting("tint", &Sky::tint);
    type.Setting("ambientIntensity", &Sky::ambientIntensity);
    type.Setting("showSun", &Sky::showSun);
    type.Setting("fog", &Sky::fog);
    type.Setting("fogStart", &Sky::fogStart);
    type.Setting("fogEnd", &Sky::fogEnd);
}

}  // namespace engine
