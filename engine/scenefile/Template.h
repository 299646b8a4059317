#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

// Something new objects are made from: an object description from a scene or template file, or
// a content generator written in code (the humanoid, a vehicle, a day tile). Fields of type
// std::shared_ptr<Template> name templates by their name in scene files.
class Template {
public:
    // Builds one new root object (with its children) into `scene`; null with `error` set when it
    // cannot. Must leave activation to the caller.
    using Builder = std::function<SceneObject*(Scene& scene, std::string& error)>;

    Template(std::string name, Builder builder);

    // A content generator: `generate` creates the object (and whatever it needs) in the scene.
    static std::shared_ptr<Template> FromGenerator(
        std::string name, std::function<SceneObject&(Scene& scene)> generate);

    const std::string& Name() const { return name_; }

    // A new copy at a world position and rotation, in the active scene or, with `parent`, as
    // its child (in the parent's scene). References inside the template point into the new
    // copy. The copy's components get OnCreate/OnEnable only after every field is set. Null
    // (and an error in the log) when the template cannot be built.
    SceneObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr) const;
    // At the pose the description gives.
    SceneObject* Instantiate() const;

    // Builds into `scene` without touching activation (the loader uses this while a scene
    // loads).
    SceneObject* BuildInto(Scene& scene, std::string& error) const;

private:
    std::string name_;
    Builder builder_;

    SceneObject* Make(const Vector3* position, const Quaternion* rotation, Transform* parent) const;
};

}  // namespace engine
