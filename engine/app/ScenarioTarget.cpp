/*
 * Splits a target's text into object path, type, member and sub-fields, and finds the object it
 * names. Parse works on text alone and needs no world. FindObject and Resolve collect the scene
 * roots afresh at each call, so one parsed target can be resolved again after the scene has
 * changed.
 */
#include "engine/app/ScenarioTarget.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scenefile/ObjectPath.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

namespace {
// Built by appending: "\"" + a temporary string trips a false -Wrestrict in GCC 12 at -O3.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out.append(text).append("\"");
    return out;
}
}  // namespace

// The result is reset first and filled step by step, so after a failure it may be partly filled
// and should not be used.
bool ScenarioTarget::Parse(std::string_view text, ScenarioTarget& out, std::string& error) {
    out = ScenarioTarget();
    std::string_view pathPart, memberPart;
    if (!ObjectPath::SplitMember(text, pathPart, memberPart)) {
        error =
            Quoted(text) + " names no member: write Path.position, Path.active or Path:Type.member";
        return false;
    }
    ObjectPath path;
    if (!ObjectPath::Parse(pathPart, path, error))
        return false;
    out.objectPath = path.objectPath;
    out.typeName = path.typeName.empty() ? OBJECT_TYPE : path.typeName;
    std::size_t start = 0;
    // The first name becomes the member and later ones the sub-fields: "speed.walk" gives member
    // "speed" and subFields {"walk"}. "speed." or "a..b" yields an empty name and fails.
    while (true) {
        const std::size_t dot = memberPart.find('.', start);
        std::string_view name = memberPart.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (name.empty()) {
            error = Quoted(text) + " has an empty member name";
            return false;
        }
        if (out.member.empty())
            out.member = std::string(name);
        else
            out.subFields.emplace_back(name);
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

void ScenarioTarget::Roots(World& world, std::vector<SceneObject*>& out) {
    world.Scenes().ActiveScene().RootObjects(out);
    world.Scenes().PersistentScene().RootObjects(out);
}

SceneObject* ScenarioTarget::FindObject(World& world, std::string_view path, std::string& error) {
    std::vector<SceneObject*> roots;
    Roots(world, roots);
    return ObjectPath::FindObject(roots, path, error);
}

Object* ScenarioTarget::Resolve(World& world, const ScenarioTarget& target,
                                const TypeRegistry& registry, std::string& error) {
    std::vector<SceneObject*> roots;
    Roots(world, roots);
    ObjectPath path;
    path.objectPath = target.objectPath;
    // Reverses the default set by Parse: ObjectPath marks the object itself with an empty type
    // name, not with OBJECT_TYPE.
    path.typeName = target.typeName == OBJECT_TYPE ? std::string() : target.typeName;
    return ObjectPath::Resolve(roots, path, registry, error);
}

}  // namespace engine
