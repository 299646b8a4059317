#pragma once
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Scene;
class SceneObject;
class TypeRegistry;
struct TypeInfo;

// A reference written in scene files, callback lists and scenarios: an object path from a root,
// optionally followed by a registered component type:
//   "@Player/Hips"        the object Hips under the root Player
//   "@Player:TPCamera"    Player's component of type TPCamera (or of a type deriving from it)
// The leading '@' is optional where the context already says it is a path (probes).
struct ObjectPath {
    std::string objectPath;  // "Player/Hips"
    std::string typeName;    // "TPCamera"; empty for the object itself

    // False with `error` set for an empty path, an empty name between slashes or an empty type.
    static bool Parse(std::string_view text, ObjectPath& out, std::string& error);
    // Splits "Player/Hips:TPController.isGrounded" (or "Player.position") into the path part
    // and the member after the dot. False when there is no member.
    static bool SplitMember(std::string_view text, std::string_view& path,
                            std::string_view& member);

    // The object under `roots` that the path names. Each step must be unique among its
    // siblings: two siblings of the same name make the path ambiguous, which is an error.
    static SceneObject* FindObject(std::span<SceneObject* const> roots, std::string_view path,
                                   std::string& error);
    // Resolves against the roots of a scene.
    static SceneObject* FindObject(const Scene& scene, std::string_view path, std::string& error);
    // The object, or its first component that is a `typeName` (by registered type, bases and
    // interfaces included). Null with `error` set when absent.
    static Object* Resolve(std::span<SceneObject* const> roots, const ObjectPath& path,
                           const TypeRegistry& registry, std::string& error);
    // The first component of `object` that the registered type `type` accepts.
    static Object* FindComponent(SceneObject& object, const TypeInfo& type);

    // "@Player/Hips:TPCamera" for an object or component (the path from its root).
    static std::string Of(const Object& target, const TypeRegistry& registry);
    std::string ToString() const;
};

}  // namespace engine
