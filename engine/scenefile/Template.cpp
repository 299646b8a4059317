/*
 * Makes new objects from a stored builder function that fills a scene and returns the root. Both
 * Instantiate forms go through Make, which holds activation back while the object is built and
 * placed, then reports a failure to the log. BuildInto runs the builder alone, for callers that
 * control activation themselves.
 */
#include "engine/scenefile/Template.h"

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Template::Template(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

std::shared_ptr<Template> Template::FromGenerator(
    std::string name, std::function<SceneObject&(Scene& scene)> generate) {
    // A generator returns a reference and so cannot report failure; the error parameter goes
    // unused.
    return std::make_shared<Template>(
        std::move(name),
        [generate = std::move(generate)](Scene& scene, std::string&) -> SceneObject* {
            return &generate(scene);
        });
}

SceneObject* Template::BuildInto(Scene& scene, std::string& error) const {
    if (!builder_) {
        error = "template \"" + name_ + "\" has nothing to build";
        return nullptr;
    }
    return builder_(scene, error);
}

SceneObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) const {
    return Make(&position, &rotation, parent);
}

SceneObject* Template::Instantiate() const {
    return Make(nullptr, nullptr, nullptr);
}

SceneObject* Template::Make(const Vector3* position, const Quaternion* rotation,
                            Transform* parent) const {
    World& world = World::Current();
    // A parent that belongs to no scene falls back to the active scene.
    Scene* scene = parent && parent->GetSceneObject().GetScene()
                       ? parent->GetSceneObject().GetScene()
                       : &world.Scenes().ActiveScene();
    std::string error;
    world.DeferActivation(true);
    SceneObject* root = BuildInto(*scene, error);
    if (root) {
        if (parent)
            root->GetTransform().SetParent(parent, false);
        // The pose comes after parenting, so that it is applied to the root in its final place in
        // the hierarchy.
        if (position && rotation)
            root->GetTransform().SetPositionAndRotation(*position, *rotation);
    }
    // A failed build passes here too; returning earlier would leave activation held back.
    world.DeferActivation(false);
    if (!root)
        DebugLog::Error("cannot instantiate template \"" + name_ + "\": " + error);
    return root;
}

}  // namespace engine
