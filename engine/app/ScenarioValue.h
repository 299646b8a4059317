#pragma once
#include <string>
#include <string_view>

#include "engine/scenefile/FieldValue.h"

namespace engine {

class TypeRegistry;
class World;

// Registered field values as a scenario writes them (the JSON of a `set` value or a `call`
// argument) and as the runner prints them in probe lines:
//   bool, int, float, string        as JSON literals
//   enum                            its member name ("Auto"); a number is read as the value
//   Vector2/Vector3                 [x, y(, z)] (an object {"x":..} is read too)
//   rotation                        Euler degrees [x, y, z], each printed in [0, 360)
//   Color                           [r, g, b, a] (a defaults to 1 when read)
//   layer mask                      its bits as a number; a list of layer names is read too
//   object / component reference    "@Player/Hips" / "@Player:TPCamera", or null
//   asset                           its name, or null
//   curve                           [[time, value, inTangent, outTangent], ...]
//   record                          {"field": value, ...}; read over the current value, so a
//                                   `set` may name only some of its fields
//   list                            [item, ...]
class ScenarioValue {
public:
    // Reads `json` as a value of `type`. `current` (may be null) is the field's present value,
    // which a record value is merged into. False with `error` saying what is wrong.
    static bool FromJson(std::string_view json, const FieldType& type, const TypeRegistry& registry,
                         World& world, const FieldValue* current, FieldValue& out,
                         std::string& error);
    // Appends `value` (of `type`) as JSON.
    static void AppendJson(std::string& out, const FieldValue& value, const FieldType& type,
                           const TypeRegistry& registry);
    // "@Path" for an object, "@Path:Type" for a component (registered type name), "null".
    static void AppendReference(std::string& out, const Object* target,
                                const TypeRegistry& registry);
};

}  // namespace engine
