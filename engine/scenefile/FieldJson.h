#pragma once
#include <string>
#include <string_view>

#include "engine/scenefile/FieldValue.h"

namespace engine {

class Scene;
class TypeRegistry;

// Field values as JSON text, in the notation scene files use: numbers, strings, enum member
// names, [x, y, z] vectors, rotations as Euler degrees, [r, g, b, a] colours, layer masks as
// numbers, "@Object:Type" references, asset names, curves as [[time, value, in, out], ...],
// records as objects. For the scenario runner (probes and "set") and the inspector.
class FieldJson {
public:
    static std::string Write(const FieldValue& value, const FieldType& type,
                             const TypeRegistry& registry);
    // Parses `json` as a value of `type`. References resolve against the roots of `scene`
    // (none when null), layer names through its settings, asset names through the assets its
    // files declared (SceneAssets), then the registry's global assets. A record starts from
    // `current` (when given), so that only the fields named change. False with `error` set on
    // malformed text or a value that does not fit.
    static bool Read(std::string_view json, const FieldType& type, const TypeRegistry& registry,
                     const Scene* scene, FieldValue& out, std::string& error,
                     const FieldValue* current = nullptr);
};

}  // namespace engine
