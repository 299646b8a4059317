#include "engine/scenefile/CoreTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& registry) {
    // Scene objects are not components, but paths, probes and callback lists address them the
    // same way.
    registry.AddObjectType<SceneObject>("SceneObject")
        .Field("name", &SceneObject::Name, &SceneObject::SetName)
        .Field("tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Field("layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Field("active", &SceneObject::ActiveSelf, &SceneObject::SetActive)
        .Accessor<Vector3>(
            "position", [](const SceneObject& o) { return o.GetTransform().Position(); },
            [](SceneObject& o, Vector3 p) { o.GetTransform().SetPosition(p); })
        .Accessor<Quaternion>(
            "rotation", [](const SceneObject& o) { return o.GetTransform().Rotation(); },
            [](SceneObject& o, Quaternion q) { o.GetTransform().SetRotation(q); })
        .Accessor<Vector3>(
            "localPosition", [](const SceneObject& o) { return o.GetTransform().LocalPosition(); },
            [](SceneObject& o, Vector3 p) { o.GetTransform().SetLocalPosition(p); })
        .Method("SetActive", &SceneObject::SetActive)
        .Method("Destroy", [](SceneObject& o) { World::Current().Destroy(&o); });

    registry.AddAbstract<Component>("Component", "")
        .Field("enabled", &Component::Enabled, &Component::SetEnabled)
        .Default(true)
        .Method("SetEnabled", &Component::SetEnabled)
        .Method("Destroy", [](Component& c) { World::Current().Destroy(&c); });

    registry.Add<Transform>("Transform")
        .Field("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Default(Vector3::zero)
        .Field("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Default(Quaternion::identity)
        .Field("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Default(Vector3::one)
        .Field("position", &Transform::Position, &Transform::SetPosition)
        .Field("rotation", &Transform::Rotation, &Transform::SetRotation);

    // Curve assets are written as their keys; templates are declared in "templates" and made
    // in code (content generators) as global assets.
    registry.AddAsset<AnimationCurve>("AnimationCurve");
    registry.AddAsset<Template>("Template");
}

}  // namespace engine
