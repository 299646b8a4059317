/*
 * Turns written references into objects and components, and back into text. Parse splits the text
 * into an object path and a type name; Resolve walks the path with FindObject, looks the type up
 * in the registry and lets FindComponent pick the component. Functions that can fail for a reason
 * worth telling return false or null and fill an error that quotes the path. Of and ToString write
 * the same "@path:Type" form that Parse reads.
 */
#include "engine/scenefile/ObjectPath.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

// The first ':' ends the path, and a missing one leaves the type empty. Nothing is written to
// `out` until all checks have passed, so a failed call leaves it as it was.
bool ObjectPath::Parse(std::string_view text, ObjectPath& out, std::string& error) {
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '@')
        rest.remove_prefix(1);
    std::size_t colon = rest.find(':');
    std::string_view path = rest.substr(0, colon);
    std::string_view type =
        colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (path.empty()) {
        error = "empty object path in \"" + std::string(text) + "\"";
        return false;
    }
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos) {
        error = "empty object name in path \"" + std::string(text) + "\"";
        return false;
    }
    // "Player:" is refused, while "Player" without a colon means the object itself.
    if (colon != std::string_view::npos && type.empty()) {
        error = "empty component type in path \"" + std::string(text) + "\"";
        return false;
    }
    out.objectPath = std::string(path);
    out.typeName = std::string(type);
    return true;
}

bool ObjectPath::SplitMember(std::string_view text, std::string_view& path,
                             std::string_view& member) {
    std::size_t colon = text.find(':');
    // Object names may hold dots, so the search depends on the colon. "Player/v1.2:Foo.size.x"
    // splits after the colon, at its first dot, into "Player/v1.2:Foo" and "size.x";
    // "Player.v1.position" has no colon and splits at the last dot, into "Player.v1" and
    // "position".
    std::size_t dot = colon == std::string_view::npos ? text.rfind('.') : text.find('.', colon);
    if (dot == std::string_view::npos || dot + 1 >= text.size())
        return false;
    // Both results are views into `text`, which must outlive them.
    path = text.substr(0, dot);
    member = text.substr(dot + 1);
    return !path.empty();
}

namespace {

// The only live object named `name` among `candidates`, null when there is none; sets
// `ambiguous` when there are several.
SceneObject* UniqueByName(std::span<SceneObject* const> candidates, std::string_view name,
                          bool& ambiguous) {
    SceneObject* found = nullptr;
    ambiguous = false;
    for (SceneObject* o : candidates) {
        // An object waiting for destruction does not count, so a new sibling of the same name is
        // found without ambiguity.
        if (o->IsDestroyRequested() || o->Name() != name)
            continue;
        if (found) {
            ambiguous = true;
            return nullptr;
        }
        found = o;
    }
    return found;
}

}  // namespace

SceneObject* ObjectPath::FindObject(std::span<SceneObject* const> roots, std::string_view path,
                                    std::string& error) {
    // Holds the candidates for the current step: first the roots, then the children of the object
    // found last. For "Player/Hips" the first pass finds Player among the roots and the second
    // finds Hips among its children.
    std::vector<SceneObject*> level(roots.begin(), roots.end());
    SceneObject* current = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view name = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        bool ambiguous = false;
        SceneObject* next = UniqueByName(level, name, ambiguous);
        // Built before `current` moves on, so a message names the parent in which the search
        // failed.
        std::string where = current ? "under \"" + current->Path() + "\"" : "at the root";
        if (ambiguous) {
            error = "path \"" + std::string(path) + "\" is ambiguous: several objects named \"" +
                    std::string(name) + "\" " + where;
            return nullptr;
        }
        if (!next) {
            error = "no object \"" + std::string(name) + "\" " + where + " (path \"" +
                    std::string(path) + "\")";
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos)
            return current;
        start = slash + 1;
        level.clear();
        for (Transform* child : current->GetTransform().Children())
            level.push_back(&child->GetSceneObject());
    }
}

SceneObject* ObjectPath::FindObject(const Scene& scene, std::string_view path, std::string& error) {
    std::vector<SceneObject*> roots;
    scene.RootObjects(roots);
    return FindObject(roots, path, error);
}

Object* ObjectPath::FindComponent(SceneObject& object, const TypeInfo& type) {
    // Without a cast function there is no way to test a component against the type.
    if (!type.cast)
        return nullptr;
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyRequested() && type.cast(*c) != nullptr)
            return c.get();
    }
    return nullptr;
}

Object* ObjectPath::Resolve(std::span<SceneObject* const> roots, const ObjectPath& path,
                            const TypeRegistry& registry, std::string& error) {
    SceneObject* object = FindObject(roots, path.objectPath, error);
    // Either FindObject has failed and set the error, or no type was asked for and the object is
    // the answer.
    if (!object || path.typeName.empty())
        return object;
    const TypeInfo* type = registry.Find(path.typeName);
    if (!type) {
        error = "unknown type \"" + path.typeName + "\" in path \"" + path.ToString() + "\"";
        return nullptr;
    }
    // A type of this category stands for the object itself, so no component is searched.
    if (type->category == TypeCategory::Object)
        return object;
    if (type->category != TypeCategory::Component && type->category != TypeCategory::Interface) {
        error =
            "\"" + path.typeName + "\" is not a component type (path \"" + path.ToString() + "\")";
        return nullptr;
    }
    Object* component = FindComponent(*object, *type);
    if (!component)
        error = "object \"" + path.objectPath + "\" has no " + path.typeName + " component";
    return component;
}

std::string ObjectPath::Of(const Object& target, const TypeRegistry& registry) {
    // Appended piece by piece: "@" + a temporary trips a false -Wrestrict in GCC 12 at -O3.
    std::string text = "@";
    if (const auto* object = dynamic_cast<const SceneObject*>(&target)) {
        text.append(object->Path());
    } else if (const auto* component = dynamic_cast<const Component*>(&target)) {
        text.append(component->GetSceneObject().Path());
        // A component whose type the registry does not know is written as the path of its object
        // alone.
        if (const TypeInfo* type = registry.TypeOf(target))
            text.append(":").append(type->name);
    } else {
        text.append("?");
    }
    return text;
}

std::string ObjectPath::ToString() const {
    return typeName.empty() ? "@" + objectPath : "@" + objectPath + ":" + typeName;
}

}  // namespace engine
