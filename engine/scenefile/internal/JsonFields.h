#pragma once
// Private to engine/scenefile: JSON <-> FieldValue for the scene loader, templates and
// FieldJson. Never include this from a public header.
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/scenefile/FieldValue.h"

namespace engine {

class SceneObject;
class TypeRegistry;
struct SceneSettings;

namespace json_fields {

// Keeps keys in file order, so that fields and assets apply in the order they were written.
using Json = nlohmann::ordered_json;

// A fault inside a value: the JSON path below the value ("/2/speed", empty for the value
// itself) and the reason.
struct Fault {
    std::string path;
    std::string reason;
};

// What reading needs besides the registry.
struct ReadContext {
    const TypeRegistry* registry = nullptr;
    const SceneSettings* settings = nullptr;  // layer names; null: the default names
    // Roots that references resolve against; with `resolveReferences` false, a field holding
    // references is an error (the loader reads those in a second pass).
    std::span<SceneObject* const> roots;
    bool resolveReferences = true;
    // Asset by name and kind (std::type_index of the C++ type); null when there is none.
    std::function<const AssetValue*(std::string_view name, std::type_index kind)> findAsset;
};

// Reads `json` as a value of `type`. `current` (may be null) is the field's present value:
// records start from it, so that a file sets only the fields it names.
bool Read(const Json& json, const FieldType& type, const FieldValue* current,
          const ReadContext& context, FieldValue& out, Fault& fault);
Json Write(const FieldValue& value, const FieldType& type, const TypeRegistry& registry);
// True when values of `type` can hold object or component references (such fields are set
// after every object of the scene exists).
bool HoldsReferences(const FieldType& type, const TypeRegistry& registry);
// A key as one step of a JSON pointer ("/" + token): '~' becomes "~0" and '/' becomes "~1".
std::string PointerToken(std::string_view key);
// "string \"heavy\"", "number 3", "array", ... for messages.
std::string Describe(const Json& json);
// Float as JSON with the shortest text that reads back to the same float.
Json FloatJson(float value);

}  // namespace json_fields
}  // namespace engine
