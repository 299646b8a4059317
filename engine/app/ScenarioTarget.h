#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class SceneObject;
class TypeRegistry;
class World;

// What a probe, a `set` or a `call` names: an object path, a registered type and a member.
//   "Player:CharacterHealth.health"     a field (or method) of the object's CharacterHealth
//   "Player/Hips:RigidBody.velocity"    an object below a root, by path
//   "Player:TPController.speed.walk"    a field of a record field (`subFields` = {"walk"})
//   "Player.position"                   a member of the object itself (type SceneObject):
//                                       position, rotation, localPosition, active, name, ...
//   "Player.SetActive"                  likewise for methods
struct ScenarioTarget {
    // The registered type of scene objects themselves.
    static constexpr const char* OBJECT_TYPE = "SceneObject";

    std::string objectPath;
    std::string typeName;  // OBJECT_TYPE when the text has no ":Type"
    std::string member;
    std::vector<std::string> subFields;

    // False with `error` when the text does not have one of the shapes above.
    static bool Parse(std::string_view text, ScenarioTarget& out, std::string& error);

    // The roots of the active scene, then those of the scene kept across loads.
    static void Roots(World& world, std::vector<SceneObject*>& out);
    // The object at `path` (inactive objects count); null with `error` when there is none.
    static SceneObject* FindObject(World& world, std::string_view path, std::string& error);
    // The object itself for OBJECT_TYPE, else its first component that is a `typeName` (the
    // type, a derived type or an implementer of the interface); null with `error` when absent.
    static Object* Resolve(World& world, const ScenarioTarget& target, const TypeRegistry& registry,
                           std::string& error);
};

}  // namespace engine
