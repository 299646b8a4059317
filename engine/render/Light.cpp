#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Light* Light::FindOnObject(std::string_view objectName) {
    SceneObject* object = World::Current().Find(objectName);
    return object ? object->GetComponent<Light>() : nullptr;
}

}  // namespace engine
