/*
 * Finds a light through the name of its scene object, and registers the component's settings with
 * their units and limits under the names that outside data uses.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

Light* Light::FindOnObject(std::string_view objectName) {
    // Searches the current world on each call; nothing is cached here.
    SceneObject* object = World::Current().Find(objectName);
    return object ? object->GetComponent<Light>() : nullptr;
}

void Light::Describe(TypeBuilder<Light>& type) {
    type.Setting("type", &Light::type);
    type.Setting("color", &Light::color);
    type.Setting("intensity", &Light::intensity).Min(0);
    type.Setting("range", &Light::range).Unit("m").Min(0);
    type.Setting("shadows", &Light::shadows);
    type.Setting("shadowStrength", &Light::shadowStrength).Range(0, 1);
    type.Setting("shadowBias", &Light::shadowBias);
    type.Setting("shadowDistance", &Light::shadowDistance).Unit("m").Min(0);
}

}  // namespace engine
