#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;
class Template;
class Transform;
class TypeRegistry;

// A copy of a live object with its children and registered components, at a world position and
// rotation, in the active scene or under `parent`. Every registered field is copied; references
// into the copied hierarchy point into the copy, references outside it stay as they are.
// Components of unregistered types are left out (with a warning). OnCreate/OnEnable of the copy
// run once every field is set.
SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent,
                         const TypeRegistry& registry);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);
// At the original's own local pose.
SceneObject* Instantiate(const SceneObject& original, const TypeRegistry& registry);

// A new object from a template (see Template::Instantiate).
SceneObject* Instantiate(const Template& source, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace engine
