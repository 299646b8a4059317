#include "engine/scenefile/CoreTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Ray.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// The core classes sit below the registry (engine/core does not see engine/scenefile), so they
// cannot describe themselves next to their class; their few fields are listed here instead.
void RegisterCoreTypes(TypeRegistry& registry) {
    // Positions and scales past the world's extent are refused by Transform itself; the ranges
    // make files and `set` events say so with their path.
    constexpr double EXTENT = Transform::MAX_EXTENT;
    // Scene objects are not components, but paths, probes and callback lists address them the
    // same way.
    registry.AddObjectType<SceneObject>("SceneObject")
        .Setting("name", &SceneObject::Name, &SceneObject::SetName)
        .Setting("tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Setting("layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Setting("active", &SceneObject::ActiveSelf, &SceneObject::SetActive)
        .Accessor<Vector3>(
            "position", [](const SceneObject& o) { return o.GetTransform().Position(); },
            [](SceneObject& o, Vector3 p) { o.GetTransform().SetPosition(p); })
        .Unit("m")
        .Range(-EXTENT, EXTENT)
        .Accessor<Quaternion>(
            "rotation", [](const SceneObject& o) { return o.GetTransform().Rotation(); },
            [](SceneObject& o, Quaternion q) { o.GetTransform().SetRotation(q); })
        .Accessor<Vector3>(
            "localPosition", [](const SceneObject& o) { return o.GetTransform().LocalPosition(); },
            [](SceneObject& o, Vector3 p) { o.GetTransform().SetLocalPosition(p); })
        .Unit("m")
        .Range(-EXTENT, EXTENT)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("Destroy", [](SceneObject& o) { World::Current().Destroy(&o); });

    registry.AddAbstract<Component>("Component", "")
        .Setting("enabled", &Component::Enabled, &Component::SetEnabled)
        .Default(true)
        .Method("SetEnabled", &Component::SetEnabled)
        .Method("Destroy", [](Component& c) { World::Current().Destroy(&c); });

    registry.Add<Transform>("Transform")
        .Setting("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Unit("m")
        .Range(-EXTENT, EXTENT)
        .Setting("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Setting("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Range(-EXTENT, EXTENT)
        .Setting("position", &Transform::Position, &Transform::SetPosition)
        .Unit("m")
        .Range(-EXTENT, EXTENT)
        .Setting("rotation", &Transform::Rotation, &Transform::SetRotation);

    // Math values sit below the registry and cannot describe themselves; they are listed here.
    registry.AddRecord<Ray>("Ray")
        .Setting("origin", &Ray::origin)
        .Setting("direction", &Ray::direction);

    // Curve assets are written as their keys; templates are declared in "templates" and made
    // in code (content generators) as global assets.
    registry.AddAsset<AnimationCurve>("AnimationCurve");
    registry.AddAsset<Template>("Template");
}

}  // namespace engine
