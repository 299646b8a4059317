/*
 * Turns one field value into JSON text and back by wrapping json_fields. Write gives compact text;
 * Read parses, gathers what names and references resolve against into a context, then converts,
 * reporting failures through its return value and the error string.
 */
#include "engine/scenefile/FieldJson.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/scenefile/SceneAssets.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/scenefile/internal/JsonFields.h"

namespace engine {

std::string FieldJson::Write(const FieldValue& value, const FieldType& type,
                             const TypeRegistry& registry) {
    // Strings set in code may hold bad UTF-8: replaced, never thrown over.
    return json_fields::Write(value, type, registry)
        .dump(-1, ' ', false, json_fields::Json::error_handler_t::replace);
}

bool FieldJson::Read(std::string_view json, const FieldType& type, const TypeRegistry& registry,
                     const Scene* scene, FieldValue& out, std::string& error,
                     const FieldValue* current) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next.
    json_fields::Json parsed = json_fields::Json::parse(json, nullptr, false);
    if (parsed.is_discarded()) {
        error = "malformed JSON value: " + std::string(json);
        return false;
    }
    std::vector<SceneObject*> roots;
    if (scene)
        scene->RootObjects(roots);
    // With no scene, roots stays empty, settings is null and asset lookup goes straight to the
    // registry.
    json_fields::ReadContext context;
    context.registry = &registry;
    context.settings = scene ? &scene->Settings() : nullptr;
    context.roots = roots;
    context.resolveReferences = true;
    // The scene's own assets first, as its file resolved names.
    context.findAsset = [&registry, scene](std::string_view name, std::type_index kind) {
        const AssetValue* own = scene ? SceneAssets::Find(*scene, name, kind) : nullptr;
        return own ? own : registry.FindGlobalAsset(name, kind);
    };
    json_fields::Fault fault;
    if (!json_fields::Read(parsed, type, current, context, out, fault)) {
        // A fault at path "a.b" with reason "bad" reads "a.b: bad"; one without a path gives the
        // reason alone.
        error = fault.path.empty() ? fault.reason : fault.path + ": " + fault.reason;
        return false;
    }
    return true;
}

}  // namespace engine
