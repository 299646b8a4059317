/*
 * Converts field values from JSON text and back. FromJson parses the text and hands it to Reader,
 * which follows the declared field type and calls itself for records and lists; AppendJson goes by
 * what the value really holds and uses the declared type mainly for names and element types. All
 * levels of a read share one error string, which outer levels prefix with the field name or list
 * index. References and layer names are looked up in the world during the read, so the scene must
 * be loaded by then.
 */
#include "engine/app/ScenarioValue.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/ScenarioJson.h"
#include "engine/app/ScenarioTarget.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scenefile/ObjectPath.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

using nlohmann::json;
namespace sj = scenario_json;

namespace {

// Keeps error messages short: text of up to 60 characters is shown whole, longer text as its first
// 57 plus "...", again 60.
std::string Shown(const json& j) {
    std::string text = j.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Lives for one FromJson call and holds references only; `error` is the caller's own string.
struct Reader {
    const TypeRegistry& registry;
    World& world;
    std::string& error;

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const json& j, const std::string& expected) {
        error = "expects " + expected + ", not " + Shown(j);
        return false;
    }

    // Numbers from an array [a, b, ...] or an object {"x": a, ...}; `optionalLast` lets the last
    // one be left out (colour alpha).
    bool Floats(const json& j, std::initializer_list<const char*> names, float* out,
                const std::string& expected, bool optionalLast = false) {
        // Numbers are stored as they are read, so a later fault leaves `out` half written; callers
        // therefore pass a local array and build the value only on success. An optional number
        // that is left out keeps what the caller put there.
        const std::size_t n = names.size();
        if (j.is_array()) {
            if (j.size() != n && !(optionalLast && j.size() == n - 1))
                return Fail(j, expected);
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number())
                    return Fail(j, expected);
                out[i] = j[i].get<float>();
            }
            return true;
        }
        if (j.is_object()) {
            std::size_t i = 0;
            for (const char* name : names) {
                auto it = j.find(name);
                // Only the last name may be missing, and only when it is optional; `i` counts
                // along with the names to tell which one this is.
                if (it == j.end() && !(optionalLast && i == n - 1))
                    return Fail(j, expected);
                if (it != j.end()) {
                    if (!it->is_number())
                        return Fail(j, expected);
                    out[i] = it->get<float>();
                }
                ++i;
            }
            // The required names have all been found by now, so a larger size means surplus keys:
            // a Vector3 given x, y, z and w has 4 entries against 3 names and is refused.
            return j.size() <= n || Fail(j, expected);
        }
        return Fail(j, expected);
    }

    // Null clears the reference; otherwise the "@" path is resolved at once against the roots of
    // the active and persistent scenes, so the object must already exist.
    bool Reference(const json& j, const FieldType& type, FieldValue& out) {
        const bool component = type.kind == FieldKind::ComponentRef;
        const TypeInfo* wanted = component ? registry.Find(type.cppType) : nullptr;
        const std::string expected = component ? "a component reference \"@Path:Type\" or null"
                                               : "an object reference \"@Path\" or null";
        if (j.is_null()) {
            out = ObjectValue{};
            return true;
        }
        if (!j.is_string() || !j.get<std::string>().starts_with("@"))
            return Fail(j, expected);
        ObjectPath path;
        if (!ObjectPath::Parse(j.get<std::string>(), path, error))
            return false;
        // A component field already knows its type, so "@Player" is enough: the registered name of
        // the field's type fills the gap.
        if (component && path.typeName.empty() && wanted)
            path.typeName = wanted->name;
        // The two sides must agree: a component reference needs a type by now and an object
        // reference must not have one. "@Player:RigidBody" is thus refused for an object field.
        if (component != !path.typeName.empty())
            return Fail(j, expected);
        std::vector<SceneObject*> roots;
        ScenarioTarget::Roots(world, roots);
        Object* target = ObjectPath::Resolve(roots, path, registry, error);
        if (!target)
            return false;
        // The path may name a type of its own that differs from the field's, so the object found
        // is tested against the field's type before it is stored. A type registered without a cast
        // function skips this test.
        if (wanted && wanted->cast && !wanted->cast(*target)) {
            error = path.ToString() + " is no " + wanted->name;
            return false;
        }
        out = ObjectValue{Ref<Object>(target)};
        return true;
    }

    // Writes `out` only when it returns true. `current` is the value the field holds now, or null;
    // only records use it.
    bool Read(const json& j, const FieldType& type, const FieldValue* current, FieldValue& out) {
        switch (type.kind) {
            case FieldKind::Bool:
                if (!j.is_boolean())
                    return Fail(j, "true or false");
                out = j.get<bool>();
                return true;
            case FieldKind::Int: {
                // The range is tested on the double because converting one outside int's range is
                // undefined. 3.0 is accepted as 3, while 3.5 fails the floor test.
                const double v = j.is_number() ? j.get<double>() : NAN;
                if (!j.is_number() || v != std::floor(v) || v < INT_MIN || v > INT_MAX)
                    return Fail(j, "a whole number");
                out = static_cast<int>(v);
                return true;
            }
            case FieldKind::Float:
                if (!j.is_number())
                    return Fail(j, "a number");
                out = j.get<float>();
                return true;
            case FieldKind::String:
                if (!j.is_string())
                    return Fail(j, "a string");
                out = j.get<std::string>();
                return true;
            case FieldKind::Enum: {
                const TypeInfo* e = registry.Find(type.cppType);
                int value = 0;
                // A whole number is taken as it is, without a look at the member list, so a value
                // that has no name can be set too. AppendJson prints such values as numbers.
                if (j.is_number_integer()) {
                    out = EnumValue{j.get<int>()};
                    return true;
                }
                if (j.is_string() && e && e->EnumValueOf(j.get<std::string>(), value)) {
                    out = EnumValue{value};
                    return true;
                }
                // Past this point the read has failed; the names are collected just for the
                // message.
                std::string members;
                if (e) {
                    for (const auto& [name, v] : e->enumMembers)
                        members += (members.empty() ? "" : ", ") + name;
                }
                return Fail(j, "a member of " + (e ? e->name + " (" + members + ")" : "the enum"));
            }
            case FieldKind::Vector2: {
                float v[2] = {};
                if (!Floats(j, {"x", "y"}, v, "[x, y]"))
                    return false;
                out = Vector2(v[0], v[1]);
                return true;
            }
            case FieldKind::Vector3: {
                float v[3] = {};
                if (!Floats(j, {"x", "y", "z"}, v, "[x, y, z]"))
                    return false;
                out = Vector3(v[0], v[1], v[2]);
                return true;
            }
            case FieldKind::Rotation: {
                float v[3] = {};
                if (!Floats(j, {"x", "y", "z"}, v, "Euler degrees [x, y, z]"))
                    return false;
                out = Quaternion::Euler(v[0], v[1], v[2]);
                return true;
            }
            case FieldKind::Color: {
                // Alpha starts at 1, so [1, 0, 0] reads as opaque red (1, 0, 0, 1).
                float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                if (!Floats(j, {"r", "g", "b", "a"}, v, "[r, g, b, a]", true))
                    return false;
                out = Color(v[0], v[1], v[2], v[3]);
                return true;
            }
            case FieldKind::LayerMask: {
                // Read as long long because a mask uses all 32 bits: 4294967295 is valid but does
                // not fit an int. Negative or larger numbers fall through to the list test and
                // fail there.
                if (j.is_number_integer() && j.get<long long>() >= 0 &&
                    j.get<long long>() <= 0xffffffffLL) {
                    out = LayerMask(static_cast<std::uint32_t>(j.get<long long>()));
                    return true;
                }
                if (!j.is_array())
                    return Fail(j, "a layer mask (a number or a list of layer names)");
                // Layer names belong to the active scene's settings, so the same list can give
                // other bits in another scene.
                const SceneSettings& settings = world.Scenes().ActiveScene().Settings();
                std::uint32_t bits = 0;
                for (const json& name : j) {
                    const int layer =
                        name.is_string() ? settings.LayerIndex(name.get<std::string>()) : -1;
                    if (layer < 0)
                        return Fail(name, "a layer name of the scene");
                    // Layers 0 and 3 give 1 | 8 = 9. A repeated name changes nothing and an empty
                    // list gives mask 0. The shift relies on layer indices below 32.
                    bits |= 1u << layer;
                }
                out = LayerMask(bits);
                return true;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                return Reference(j, type, out);
            case FieldKind::Asset: {
                if (j.is_null()) {
                    // An empty asset value still records which type of asset the field takes.
                    out = AssetValue{nullptr, type.cppType, {}};
                    return true;
                }
                if (!j.is_string())
                    return Fail(j, "an asset name or null");
                // Assets are found by name and type among those the registry holds; nothing is
                // loaded from a path here.
                const AssetValue* asset =
                    registry.FindGlobalAsset(j.get<std::string>(), type.cppType);
                if (!asset) {
                    error = "no asset named " + Shown(j) + " of this kind";
                    return false;
                }
                out = *asset;
                return true;
            }
            case FieldKind::Curve: {
                if (!j.is_array())
                    return Fail(j, "curve keys [[time, value, inTangent, outTangent], ...]");
                AnimationCurve curve;
                for (const json& key : j) {
                    float k[4] = {};
                    // The short form leaves both tangents at the zero set above: [1, 5] becomes
                    // time 1, value 5, tangents 0 and 0. Three numbers are refused.
                    if (!key.is_array() || (key.size() != 2 && key.size() != 4))
                        return Fail(key, "a key [time, value] or [time, value, in, out]");
                    for (std::size_t i = 0; i < key.size(); ++i) {
                        if (!key[i].is_number())
                            return Fail(key, "numbers");
                        k[i] = key[i].get<float>();
                    }
                    curve.AddKey(Keyframe(k[0], k[1], k[2], k[3]));
                }
                out = std::move(curve);
                return true;
            }
            case FieldKind::Record: {
                const TypeInfo* r = registry.Find(type.cppType);
                if (!r || !j.is_object())
                    return Fail(j, "an object of the record's fields");
                RecordValue record;
                // Starting from the current value lets a scenario name just the fields it changes:
                // {"walk": 3} leaves the record's other fields as they are.
                if (current && current->As<RecordValue>())
                    record = *current->As<RecordValue>();
                // Without a current record the count is 0, so a type with fields is filled from
                // their defaults here. The same happens when the counts differ, since the code
                // below pairs `record.fields` with `r->fields` by index.
                if (record.fields.size() != r->fields.size()) {
                    record.cppType = type.cppType;
                    record.fields.clear();
                    for (const FieldInfo& f : r->fields)
                        record.fields.push_back(f.defaultValue ? f.defaultValue() : FieldValue());
                }
                for (const auto& [name, value] : j.items()) {
                    std::size_t i = 0;
                    while (i < r->fields.size() && r->fields[i].name != name)
                        ++i;
                    if (i == r->fields.size()) {
                        error = r->name + " has no field \"" + name + "\"";
                        return false;
                    }
                    FieldValue item;
                    // Handing down the present field value makes nested records merge in the same
                    // way. Prefixes are added from the inside out, giving for example: speed:
                    // walk: expects a number, not "fast".
                    if (!Read(value, r->fields[i].type, &record.fields[i], item)) {
                        error = name + ": " + error;
                        return false;
                    }
                    record.fields[i] = std::move(item);
                }
                out = std::move(record);
                return true;
            }
            case FieldKind::List: {
                if (!j.is_array() || !type.element)
                    return Fail(j, "a list");
                ListValue list;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    FieldValue item;
                    // A list is replaced as a whole, not merged, so its elements get no current
                    // value and a record in it starts from its type's defaults.
                    if (!Read(j[i], *type.element, nullptr, item)) {
                        error = "[" + std::to_string(i) + "]: " + error;
                        return false;
                    }
                    list.items.push_back(std::move(item));
                }
                out = std::move(list);
                return true;
            }
            case FieldKind::Callbacks:
                error = "callback lists cannot be set from a scenario";
                return false;
        }
        // Each case above returns, so this is reached only by a kind that has no case.
        return Fail(j, "a value");
    }
};

// Writes no spaces, so three values come out in the form [1,2,3].
void AppendFloats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float v : values) {
        if (!first)
            out += ',';
        first = false;
        sj::AppendFloat(out, v);
    }
    out += ']';
}

}  // namespace

bool ScenarioValue::FromJson(std::string_view text, const FieldType& type,
                             const TypeRegistry& registry, World& world, const FieldValue* current,
                             FieldValue& out, std::string& error) {
    // With exceptions turned off, the parser marks bad text as discarded instead of throwing, so
    // it can be reported through `error`.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "malformed value " + std::string(text);
        return false;
    }
    Reader reader{registry, world, error};
    return reader.Read(j, type, current, out);
}

// A missing target prints as null, the form that Reader::Reference reads as a cleared reference.
void ScenarioValue::AppendReference(std::string& out, const Object* target,
                                    const TypeRegistry& registry) {
    if (target)
        sj::AppendString(out, ObjectPath::Of(*target, registry));
    else
        out += "null";
}

// Appends to `out` without clearing it, which lets nested values write into the same string. The
// branch depends on the type held by the variant, not on `type.kind`, so a value still prints when
// its declared type is unknown and a default FieldType is passed.
void ScenarioValue::AppendJson(std::string& out, const FieldValue& value, const FieldType& type,
                               const TypeRegistry& registry) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, int>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<V, float>) {
                sj::AppendFloat(out, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                sj::AppendString(out, v);
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                const TypeInfo* e = registry.Find(type.cppType);
                const char* name = e ? e->EnumNameOf(v.value) : nullptr;
                // An unregistered enum or a value without a name falls back to the number, which
                // Reader::Read accepts as well.
                if (name)
                    sj::AppendString(out, name);
                else
                    out += std::to_string(v.value);
            } else if constexpr (std::is_same_v<V, Vector2>) {
                AppendFloats(out, {v.x, v.y});
            } else if constexpr (std::is_same_v<V, Vector3>) {
                AppendFloats(out, {v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<V, Quaternion>) {
                // Printed as angles to match the form that is read. Several sets of angles
                // describe one rotation, so the numbers may differ from those that were set.
                const Vector3 e = v.EulerAngles();
                AppendFloats(out, {e.x, e.y, e.z});
            } else if constexpr (std::is_same_v<V, Color>) {
                AppendFloats(out, {v.r, v.g, v.b, v.a});
            } else if constexpr (std::is_same_v<V, LayerMask>) {
                // Written as a number because there is no world here to take layer names from;
                // Reader::Read accepts this form.
                out += std::to_string(v.value);
            } else if constexpr (std::is_same_v<V, ObjectValue>) {
                AppendReference(out, v.target.Get(), registry);
            } else if constexpr (std::is_same_v<V, AssetValue>) {
                if (!v.asset) {
                    out += "null";
                } else {
                    // The value's own name comes first, then the name the registry has for the
                    // asset. The placeholder keeps an asset without either distinct from null, the
                    // output for no asset.
                    std::string name = v.name.empty() ? registry.GlobalAssetName(v.asset) : v.name;
                    sj::AppendString(out, name.empty() ? "(unnamed asset)" : name);
                }
            } else if constexpr (std::is_same_v<V, AnimationCurve>) {
                out += '[';
                for (std::size_t i = 0; i < v.keys.size(); ++i) {
                    if (i)
                        out += ',';
                    const Keyframe& k = v.keys[i];
                    // Writes the four-number form of a key, so the tangents are kept when the
                    // output is read back.
                    AppendFloats(out, {k.time, k.value, k.inTangent, k.outTangent});
                }
                out += ']';
            } else if constexpr (std::is_same_v<V, RecordValue>) {
                const TypeInfo* r = registry.Find(v.cppType);
                out += '{';
                for (std::size_t i = 0; i < v.fields.size(); ++i) {
                    if (i)
                        out += ',';
                    // Field names come from the record's own `cppType`, not from `type`. When that
                    // is not registered, or has fewer fields than the value, the index serves as
                    // the key ("0", "1", ...) and the field is printed without a declared type.
                    const bool named = r && i < r->fields.size();
                    sj::AppendString(out, named ? r->fields[i].name : std::to_string(i));
                    out += ':';
                    AppendJson(out, v.fields[i], named ? r->fields[i].type : FieldType{}, registry);
                }
                out += '}';
            } else if constexpr (std::is_same_v<V, ListValue>) {
                out += '[';
                for (std::size_t i = 0; i < v.items.size(); ++i) {
                    if (i)
                        out += ',';
                    // Without an element type the items still print, but enum items then appear as
                    // numbers unless a default FieldType happens to find their type.
                    AppendJson(out, v.items[i], type.element ? *type.element : FieldType{},
                               registry);
                }
                out += ']';
            } else {
                // Callback lists have no value to print.
                out += "null";
            }
        },
        value.data);
}

}  // namespace engine
