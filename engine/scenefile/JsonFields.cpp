/*
 * Converts JSON to typed field values and back. Read picks a reader by the field's declared kind,
 * and lists, records and callback arguments call Read again for their parts, while Write picks by
 * the type the value actually holds. Readers return false and fill a Fault whose path starts empty
 * at the failing value; each enclosing level puts its own step in front on the way out, which
 * yields a JSON Pointer. Read assigns its output only on success. References are looked up under
 * the roots in the context, so the objects they name must exist before they are read.
 */
#include "engine/scenefile/internal/JsonFields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneSettings.h"
#include "engine/scenefile/CallbackList.h"
#include "engine/scenefile/ObjectPath.h"
#include "engine/scenefile/SceneAssets.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/scenefile/UnknownNames.h"
#include "engine/scenefile/internal/JsonPreview.h"

namespace engine::json_fields {

namespace {

// Gives the type name used in error messages. Lists recurse into their element, so a list of lists
// of floats reads as "list of list of" and the float kind's name. Types missing from the registry
// fall back to the name of their kind.
std::string TypeNameOf(const FieldType& type, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type.cppType);
    switch (type.kind) {
        case FieldKind::Enum:
        case FieldKind::Record:
        case FieldKind::Asset:
        case FieldKind::ComponentRef:
            return info ? info->name : std::string(FieldKindName(type.kind));
        case FieldKind::List:
            return "list of " + (type.element ? TypeNameOf(*type.element, registry) : "?");
        default:
            return FieldKindName(type.kind);
    }
}

// Passes the condition through, so a caller can test and report in one step. The fault is written
// only on failure and its path is left empty for the callers to extend.
bool Expect(bool ok, const Json& json, const std::string& expected, Fault& fault) {
    if (!ok)
        fault = {"", "wrong value type: expected " + expected + ", got " + Describe(json)};
    return ok;
}

bool ReadFloat(const Json& json, float& out, Fault& fault) {
    if (!Expect(json.is_number(), json, "a number", fault))
        return false;
    // The check is made on the double, before narrowing. The limit lies just below the largest
    // float (about 3.4028e38), so a value that passes cannot overflow in the cast.
    double d = json.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) {
        fault = {"", "number " + json_text::Preview(json, 60) + " is out of range"};
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Accepts from minCount numbers up to the size of the span. Entries beyond the JSON array keep
// what the caller put there, which is how optional trailing numbers get their defaults. On failure
// the span may already be partly overwritten, so callers pass a local buffer.
bool ReadFloats(const Json& json, std::span<float> out, std::size_t minCount,
                const std::string& expected, Fault& fault) {
    if (!Expect(json.is_array() && json.size() >= minCount && json.size() <= out.size(), json,
                expected, fault))
        return false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!ReadFloat(json[i], out[i], fault)) {
            // Puts the index in front of the inner path: a bad second number gives "/1".
            fault.path = "/" + std::to_string(i) + fault.path;
            return false;
        }
    }
    return true;
}

// Returns 0 to 15 for a hex digit in either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes a hex string or an array of floats. Only the hex form is divided by 255; array channels
// are stored as given, without clamping to 0..1.
bool ReadColor(const Json& json, Color& out, Fault& fault) {
    const std::string expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (json.is_string()) {
        const std::string& s = json.get_ref<const std::string&>();
        // Counts the leading '#': 7 characters for RRGGBB, 9 for RRGGBBAA. Either length leaves an
        // even number of digits, so the loop below can read pairs without passing the end.
        if (s.size() != 7 && s.size() != 9)
            return Expect(false, json, expected, fault);
        if (s[0] != '#')
            return Expect(false, json, expected, fault);
        // Alpha starts at 1 and stays there when the string has only three pairs.
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                return Expect(false, json, expected, fault);
            // For "#FF8000" the pairs are 255, 128 and 0, giving 1, about 0.502 and 0.
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(json, c, 3, expected, fault))
        return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Takes either the raw 32-bit mask or a list that may mix layer names and layer numbers. An empty
// list gives a mask with no bits set.
bool ReadLayerMask(const Json& json, const ReadContext& context, LayerMask& out, Fault& fault) {
    if (json.is_number_integer()) {
        // An unsigned value too large for long long turns negative here, so the test for negatives
        // rejects it as well.
        long long v = json.get<long long>();
        if (v < 0 || v > 0xffffffffLL) {
            fault = {"", "layer mask " + json_text::Preview(json, 60) +
                             " is out of range (0 to 4294967295)"};
            return false;
        }
        out = LayerMask(static_cast<std::uint32_t>(v));
        return true;
    }
    if (!Expect(json.is_array(), json, "a number or a list of layer names", fault))
        return false;
    // Without scene settings in the context, names are looked up in default-constructed settings,
    // built once and shared by later calls.
    static const SceneSettings defaults;
    const SceneSettings& settings = context.settings ? *context.settings : defaults;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        int layer = -1;
        if (item.is_string()) {
            layer = settings.LayerIndex(item.get<std::string>());
            if (layer < 0) {
                fault = {"/" + std::to_string(i), "unknown layer " + json_text::Preview(item, 60)};
                return false;
            }
        } else if (item.is_number_integer()) {
            const long long number = item.get<long long>();
            // The range is tested on the wide type before narrowing, so a huge number cannot wrap
            // into a valid layer. It also keeps the shift below within 32 bits.
            layer = number >= 0 && number <= 31 ? static_cast<int>(number) : -1;
            if (layer < 0) {
                fault = {"/" + std::to_string(i),
                         "layer " + json_text::Preview(item, 60) + " is not in 0..31"};
                return false;
            }
        } else {
            fault = {"/" + std::to_string(i),
                     "wrong value type: expected a layer name, got " + Describe(item)};
            return false;
        }
        // The list [0, 5] sets bits 1 and 32, so the mask is 33. Naming a layer twice changes
        // nothing.
        bits |= 1u << layer;
    }
    out = LayerMask(bits);
    return true;
}

// Reads one key as an object or as an array. In object form, fields that are not mentioned keep
// the value the caller's key already has, which in ReadCurve is the default-constructed one.
bool ReadKey(const Json& json, Keyframe& key, Fault& fault) {
    if (json.is_object()) {
        for (const auto& [name, value] : json.items()) {
            float* target = name == "time"         ? &key.time
                            : name == "value"      ? &key.value
                            : name == "inTangent"  ? &key.inTangent
                            : name == "outTangent" ? &key.outTangent
                                                   : nullptr;
            if (!target) {
                fault = {"/" + PointerToken(name), "unknown key field \"" + name + "\""};
                return false;
            }
            if (!ReadFloat(value, *target, fault)) {
                // The name needs no escaping here, since it matched one of the four known fields.
                fault.path = "/" + name + fault.path;
                return false;
            }
        }
        return true;
    }
    // With two numbers both tangents stay 0.
    float k[4] = {0, 0, 0, 0};
    if (!ReadFloats(json, k, 2, "a key [time, value] or [time, value, inTangent, outTangent]",
                    fault))
        return false;
    // ReadFloats accepts any count from 2 to 4, so an array with only one of the two tangents has
    // to be rejected separately.
    if (json.size() == 3) {
        fault = {"", "a key has 2 or 4 numbers, not 3"};
        return false;
    }
    key = Keyframe(k[0], k[1], k[2], k[3]);
    return true;
}

bool ReadCurve(const Json& json, const ReadContext& context, AnimationCurve& out, Fault& fault) {
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        // A context without an asset lookup is treated like one that does not find the name.
        const AssetValue* asset =
            context.findAsset ? context.findAsset(name, typeid(AnimationCurve)) : nullptr;
        if (!asset || !asset->asset) {
            fault = {"", "unknown curve asset \"" + name + "\""};
            return false;
        }
        // The keys are copied into the field, so the field does not share the asset's curve
        // object. The cast relies on the lookup having been asked for exactly this type.
        out = *static_cast<const AnimationCurve*>(asset->asset.get());
        return true;
    }
    const Json* keys = &json;
    // An object whose single member is "keys" is unwrapped. One with further members is left as it
    // is and fails the array check below.
    if (json.is_object() && json.contains("keys") && json.size() == 1)
        keys = &json["keys"];
    if (!Expect(keys->is_array(), json, "a list of keys or the name of a curve asset", fault))
        return false;
    AnimationCurve curve;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        if (!ReadKey((*keys)[i], key, fault)) {
            // The path has to match the form that was read: key 2 is "/2" in a bare list but
            // "/keys/2" in the wrapped one.
            fault.path = (keys == &json ? "/" : "/keys/") + std::to_string(i) + fault.path;
            return false;
        }
        // A negative result means the key was not added because its time is already taken.
        if (curve.AddKey(key) < 0) {
            fault = {(keys == &json ? "/" : "/keys/") + std::to_string(i),
                     "two keys at time " + json_text::Preview((*keys)[i], 60)};
            return false;
        }
    }
    out = std::move(curve);
    return true;
}

// Resolves an "@" path to a live object and checks that it suits the declared kind. Null is
// handled first, so a reference can be cleared even where references are not allowed.
bool ReadReference(const Json& json, const FieldType& type, const ReadContext& context,
                   FieldValue& out, Fault& fault) {
    if (json.is_null()) {
        out = FieldValue(ObjectValue{});
        return true;
    }
    // The order of the tests matters: the string type is checked before the text is taken, and
    // emptiness before its first character is read.
    if (!Expect(json.is_string() && !json.get_ref<const std::string&>().empty() &&
                    json.get_ref<const std::string&>()[0] == '@',
                json, "a path \"@Object/Child\" or \"@Object:Type\", or null", fault))
        return false;
    if (!context.resolveReferences) {
        fault = {"", "references cannot be used here"};
        return false;
    }
    ObjectPath path;
    std::string error;
    if (!ObjectPath::Parse(json.get<std::string>(), path, error)) {
        fault = {"", error};
        return false;
    }
    Object* target = ObjectPath::Resolve(context.roots, path, *context.registry, error);
    if (!target) {
        fault = {"", "dangling reference " + json_text::Preview(json, 60) + ": " + error};
        return false;
    }
    // A path with a type part can resolve to a component, which a field that refers to an object
    // cannot hold.
    if (type.kind == FieldKind::ObjectRef && !dynamic_cast<SceneObject*>(target)) {
        fault = {"", json_text::Preview(json, 60) +
                         " names a component, but the field refers to an object"};
        return false;
    }
    // An object given for a component reference stands for its component of that type.
    if (type.kind == FieldKind::ComponentRef) {
        const TypeInfo* wanted = context.registry->Find(type.cppType);
        if (auto* object = dynamic_cast<SceneObject*>(target); object && wanted) {
            target = ObjectPath::FindComponent(*object, *wanted);
            if (!target) {
                fault = {"", "dangling reference " + json_text::Preview(json, 60) +
                                 ": the object has no " + wanted->name + " component"};
                return false;
            }
        } else if (wanted && (!wanted->cast || !wanted->cast(*target))) {
            fault = {"", json_text::Preview(json, 60) + " is not a " + wanted->name};
            return false;
        }
    }
    out = FieldValue(ObjectValue{Ref<Object>(target)});
    return true;
}

bool ReadAsset(const Json& json, const FieldType& type, const ReadContext& context, FieldValue& out,
               Fault& fault) {
    if (json.is_null()) {
        // The empty value still records the asset type the field expects.
        out = FieldValue(AssetValue{nullptr, type.cppType, {}});
        return true;
    }
    const std::string kind = TypeNameOf(type, *context.registry);
    if (!Expect(json.is_string(), json, "the name of a " + kind + " asset, or null", fault))
        return false;
    const std::string& name = json.get_ref<const std::string&>();
    // The lookup gets the declared type along with the name, and the whole value it returns is
    // copied, not just the asset pointer.
    const AssetValue* asset = context.findAsset ? context.findAsset(name, type.cppType) : nullptr;
    if (!asset) {
        fault = {"", "unknown " + kind + " asset \"" + name + "\""};
        return false;
    }
    out = FieldValue(*asset);
    return true;
}

// Reads an object as changes on top of a starting value, so JSON that names one field leaves the
// others as they were. Working on a local record keeps a failure halfway from reaching the output.
bool ReadRecord(const Json& json, const FieldType& type, const FieldValue* current,
                const ReadContext& context, FieldValue& out, Fault& fault) {
    const TypeInfo* info = context.registry->Find(type.cppType);
    if (!info || info->category != TypeCategory::Record) {
        fault = {"", "field holds an unregistered record type"};
        return false;
    }
    if (!Expect(json.is_object(), json, "an object of " + info->name + " fields", fault))
        return false;
    RecordValue record;
    // The current value serves as the start only if it has the same type and as many fields as the
    // registry lists, because the two are matched by position below. Otherwise the fields are
    // taken from a freshly made instance.
    if (const RecordValue* now = current ? current->As<RecordValue>() : nullptr;
        now && now->cppType == type.cppType && now->fields.size() == info->fields.size()) {
        record = *now;
    } else {
        std::shared_ptr<void> fresh = info->make();
        record.cppType = type.cppType;
        for (const FieldInfo& f : info->fields)
            record.fields.push_back(f.get(fresh.get()));
    }
    for (const auto& [name, value] : json.items()) {
        std::size_t index = 0;
        // Finds the field's position by name; the same index then addresses both the type's field
        // list and the record's values.
        while (index < info->fields.size() && info->fields[index].name != name)
            ++index;
        if (index == info->fields.size()) {
            fault = {"/" + PointerToken(name), "unknown field \"" + name + "\" of " + info->name +
                                                   RecordFieldSuggestion(*info, name)};
            return false;
        }
        FieldValue v;
        // Passing the field's present value down lets a nested record be changed in part too.
        if (!Read(value, info->fields[index].type, &record.fields[index], context, v, fault)) {
            fault.path = "/" + PointerToken(name) + fault.path;
            return false;
        }
        record.fields[index] = std::move(v);
    }
    out = FieldValue(std::move(record));
    return true;
}

// Reads a list of calls and binds each to its target and method at once, so a wrong path, method
// name or argument count is reported here and not when the callback fires.
bool ReadCallbacks(const Json& json, const ReadContext& context, FieldValue& out, Fault& fault) {
    if (!Expect(json.is_array(), json,
                "a list of {\"target\": \"@Object\", \"method\": \"Name\", \"arg\": value}", fault))
        return false;
    if (!context.resolveReferences) {
        fault = {"", "callback lists cannot be used here"};
        return false;
    }
    const TypeRegistry& registry = *context.registry;
    auto list = std::make_shared<CallbackList>();
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        const std::string at = "/" + std::to_string(i);
        if (!item.is_object() || !item.contains("target") || !item.contains("method") ||
            !item["target"].is_string() || !item["method"].is_string()) {
            fault = {at,
                     "wrong value type: expected {\"target\": \"@Object\", \"method\": "
                     "\"Name\"}, got " +
                         Describe(item)};
            return false;
        }
        // Members that are not known are rejected, so a misspelt "arg" is reported under its own
        // name instead of being ignored.
        for (const auto& [key, value] : item.items()) {
            (void)value;
            if (key != "target" && key != "method" && key != "arg") {
                fault = {at + "/" + PointerToken(key),
                         "unknown callback entry field \"" + key + "\""};
                return false;
            }
        }
        CallbackList::Entry entry;
        entry.target = item["target"].get<std::string>();
        entry.method = item["method"].get<std::string>();
        ObjectPath path;
        std::string error;
        if (!ObjectPath::Parse(entry.target, path, error)) {
            fault = {at + "/target", error};
            return false;
        }
        Object* target = ObjectPath::Resolve(context.roots, path, registry, error);
        if (!target) {
            fault = {at + "/target", "dangling reference \"" + entry.target + "\": " + error};
            return false;
        }
        // The type part of the path decides where the method is looked up: "@Door:Lock" searches
        // Lock, while plain "@Door" searches the methods of the object itself.
        const TypeInfo* type =
            path.typeName.empty() ? registry.Find<SceneObject>() : registry.Find(path.typeName);
        const MethodInfo* method = type ? registry.FindMethod(*type, entry.method) : nullptr;
        if (!method) {
            fault = {at + "/method", "unknown method \"" + entry.method + "\" of " +
                                         (type ? type->name : std::string("the target"))};
            return false;
        }
        const bool hasArg = item.contains("arg");
        // The count must match exactly: a method without parameters rejects an "arg", one with a
        // single parameter needs it, and one with two or more cannot be used.
        if (method->args.size() != (hasArg ? 1u : 0u)) {
            fault = {at, entry.method + " takes " + std::to_string(method->args.size()) +
                             " arguments; a callback passes at most one constant, given " +
                             (hasArg ? "one" : "none")};
            return false;
        }
        if (hasArg) {
            FieldValue arg;
            // The constant is read with the parameter's own type, so it may be anything Read
            // supports, a reference included. No current value is passed, so a record argument
            // starts from its defaults.
            if (!Read(item["arg"], method->args[0], nullptr, context, arg, fault)) {
                fault.path = at + "/arg" + fault.path;
                return false;
            }
            entry.args.push_back(std::move(arg));
        }
        // The entry keeps the text from the file beside the resolved pointers; CurrentTarget later
        // uses that text for the type part, or whole if the target is gone.
        entry.boundTarget = Ref<Object>(target);
        entry.boundType = method->owner;
        entry.boundMethod = method;
        list->AddEntry(std::move(entry));
    }
    out = FieldValue(CallbacksValue{std::move(list)});
    return true;
}

// The path of what an entry calls as it is now (a copy made from a template, or an object
// renamed since, is written with its own path), keeping the type as the file wrote it.
std::string CurrentTarget(const CallbackList::Entry& entry) {
    // A bound component is traced to the object that owns it, since paths are built from objects.
    // With no live target the text from the file is returned unchanged.
    const Object* bound = entry.boundTarget.Get();
    const SceneObject* object = dynamic_cast<const SceneObject*>(bound);
    if (const auto* component = dynamic_cast<const Component*>(bound))
        object = &component->GetSceneObject();
    if (!object)
        return entry.target;
    ObjectPath written;
    std::string error;
    std::string text = "@";
    text.append(object->Path());
    // If the file said "@Door:Lock" and the object's path is now "House/Door", the result is
    // "@House/Door:Lock".
    if (ObjectPath::Parse(entry.target, written, error) && !written.typeName.empty())
        text.append(":").append(written.typeName);
    return text;
}

}  // namespace

// Escapes a member name for use as one step of a JSON Pointer, where '/' separates steps and '~'
// starts an escape: "a/b~c" becomes "a~1b~0c". Going character by character keeps the '~' of an
// inserted escape from being escaped again.
std::string PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

std::string Describe(const Json& json) {
    // Replacing bad UTF-8 instead of throwing: strings set in code need not be valid text.
    std::string text = json_text::Preview(json, 40);
    // The type word goes in front of the preview, so the string "5" and the number 5 can be told
    // apart in a message. Null needs no preview.
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean " + text;
        case Json::value_t::string:
            return "string " + text;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number " + text;
        case Json::value_t::array:
            return "array " + text;
        case Json::value_t::object:
            return "object " + text;
        default:
            return text;
    }
}

// Goes through the shortest decimal text that identifies the float, then parses it as a double. A
// direct conversion would turn 0.1f into 0.10000000149011612 in the output; this way it stays 0.1,
// and reading it back gives the same float.
Json FloatJson(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return Json(std::strtod(buffer, nullptr));
}

// The entry point and the recursion step for all kinds. The current value matters only to records,
// which use it as their starting point; other kinds ignore it.
bool Read(const Json& json, const FieldType& type, const FieldValue* current,
          const ReadContext& context, FieldValue& out, Fault& fault) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!Expect(json.is_boolean(), json, "true or false", fault))
                return false;
            out = FieldValue(json.get<bool>());
            return true;
        case FieldKind::Int: {
            // A number written as 3.0 counts as whole, 3.5 does not.
            bool whole =
                json.is_number_integer() ||
                (json.is_number_float() && std::trunc(json.get<double>()) == json.get<double>());
            if (!Expect(whole, json, "a whole number", fault))
                return false;
            double d = json.get<double>();
            // Every int fits a double exactly, so the comparison is precise at both ends, and it
            // comes before the cast because converting an out-of-range double to int is undefined.
            if (d < -2147483648.0 || d > 2147483647.0) {
                fault = {"", "number " + json_text::Preview(json, 60) + " is out of range for int"};
                return false;
            }
            out = FieldValue(static_cast<int>(d));
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            if (!ReadFloat(json, f, fault))
                return false;
            out = FieldValue(f);
            return true;
        }
        case FieldKind::String:
            if (!Expect(json.is_string(), json, "a string", fault))
                return false;
            out = FieldValue(json.get<std::string>());
            return true;
        case FieldKind::Enum: {
            const TypeInfo* info = context.registry->Find(type.cppType);
            if (!info) {
                fault = {"", "field holds an unregistered enum type"};
                return false;
            }
            if (!Expect(json.is_string(), json, "a member name of " + info->name, fault))
                return false;
            int value = 0;
            if (!info->EnumValueOf(json.get<std::string>(), value)) {
                // The message lists the valid members, joined with commas, followed by a
                // suggestion based on the given name.
                std::string members;
                for (const auto& [name, v] : info->enumMembers)
                    members += (members.empty() ? "" : ", ") + name;
                fault = {"", "unknown enum member " + json_text::Preview(json, 60) + " of " +
                                 info->name + " (" + members + ")" +
                                 EnumMemberSuggestion(*info, json.get<std::string>())};
                return false;
            }
            out = FieldValue(EnumValue{value});
            return true;
        }
        case FieldKind::Vector2: {
            float v[2];
            // The minimum equals the size of the array, so exactly that many numbers are accepted
            // and no element is left unset. The three-number kinds below work the same way.
            if (!ReadFloats(json, v, 2, "[x, y]", fault))
                return false;
            out = FieldValue(Vector2(v[0], v[1]));
            return true;
        }
        case FieldKind::Vector3: {
            float v[3];
            if (!ReadFloats(json, v, 3, "[x, y, z]", fault))
                return false;
            out = FieldValue(Vector3(v[0], v[1], v[2]));
            return true;
        }
        case FieldKind::Rotation: {
            float v[3];
            if (!ReadFloats(json, v, 3, "Euler angles [x, y, z] in degrees", fault))
                return false;
            // Only the quaternion is kept. Write derives its angles from it, not from the numbers
            // given here.
            out = FieldValue(Quaternion::Euler(v[0], v[1], v[2]));
            return true;
        }
        case FieldKind::Color: {
            Color c;
            if (!ReadColor(json, c, fault))
                return false;
            out = FieldValue(c);
            return true;
        }
        case FieldKind::LayerMask: {
            LayerMask mask;
            if (!ReadLayerMask(json, context, mask, fault))
                return false;
            out = FieldValue(mask);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return ReadReference(json, type, context, out, fault);
        case FieldKind::Asset:
            return ReadAsset(json, type, context, out, fault);
        case FieldKind::Curve: {
            AnimationCurve curve;
            if (!ReadCurve(json, context, curve, fault))
                return false;
            out = FieldValue(std::move(curve));
            return true;
        }
        case FieldKind::Record:
            return ReadRecord(json, type, current, context, out, fault);
        case FieldKind::List: {
            if (!Expect(json.is_array(), json, "a list", fault))
                return false;
            ListValue list;
            list.items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                FieldValue item;
                // Items are read without a current value, so a record in a list starts from its
                // type's defaults and not from the item previously at that index. The type of a
                // list must carry an element type here.
                if (!Read(json[i], *type.element, nullptr, context, item, fault)) {
                    fault.path = "/" + std::to_string(i) + fault.path;
                    return false;
                }
                list.items.push_back(std::move(item));
            }
            out = FieldValue(std::move(list));
            return true;
        }
        case FieldKind::Callbacks:
            return ReadCallbacks(json, context, out, fault);
    }
    // Each case above returns, so this is reached only by a kind that has none.
    fault = {"", "unsupported field kind"};
    return false;
}

// Tests which alternative the value holds. The declared type is consulted only for what the value
// does not carry itself, such as the enum type and the element type of a list.
Json Write(const FieldValue& value, const FieldType& type, const TypeRegistry& registry) {
    const FieldValue::Data& d = value.data;
    if (const bool* b = std::get_if<bool>(&d))
        return Json(*b);
    if (const int* i = std::get_if<int>(&d))
        return Json(*i);
    if (const float* f = std::get_if<float>(&d))
        return FloatJson(*f);
    if (const std::string* s = std::get_if<std::string>(&d))
        return Json(*s);
    if (const EnumValue* e = std::get_if<EnumValue>(&d)) {
        const TypeInfo* info = registry.Find(type.cppType);
        const char* name = info ? info->EnumNameOf(e->value) : nullptr;
        return name ? Json(name) : Json(e->value);
    }
    if (const Vector2* v = std::get_if<Vector2>(&d))
        return Json::array({FloatJson(v->x), FloatJson(v->y)});
    if (const Vector3* v = std::get_if<Vector3>(&d))
        return Json::array({FloatJson(v->x), FloatJson(v->y), FloatJson(v->z)});
    if (const Quaternion* q = std::get_if<Quaternion>(&d)) {
        // Produces the three angles in the array form that Read expects for a rotation.
        Vector3 e = q->EulerAngles();
        return Json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
    }
    if (const Color* c = std::get_if<Color>(&d))
        return Json::array({FloatJson(c->r), FloatJson(c->g), FloatJson(c->b), FloatJson(c->a)});
    // Written as the raw number, so the output does not depend on layer names: layers 0 and 2 give
    // 5.
    if (const LayerMask* m = std::get_if<LayerMask>(&d))
        return Json(m->value);
    if (const ObjectValue* o = std::get_if<ObjectValue>(&d)) {
        // A reference that is empty or whose target no longer exists is written as null, which
        // Read accepts as a cleared reference.
        Object* target = o->target.Get();
        return target ? Json(ObjectPath::Of(*target, registry)) : Json(nullptr);
    }
    if (const AssetValue* a = std::get_if<AssetValue>(&d)) {
        if (!a->asset)
            return Json(nullptr);
        // Held by a component, an asset has lost the name it was found by: the names code
        // registered, then those of the loaded scenes' files; a template knows its own.
        std::string name = a->name;
        // Each source is asked only while the name is still empty, so the name stored in the value
        // wins over the later ones.
        if (name.empty())
            name = registry.GlobalAssetName(a->asset);
        if (name.empty())
            name = SceneAssets::NameOf(a->asset);
        if (name.empty() && a->cppType == typeid(Template))
            name = static_cast<const Template*>(a->asset.get())->Name();
        return name.empty() ? Json("<unnamed asset>") : Json(name);
    }
    if (const AnimationCurve* c = std::get_if<AnimationCurve>(&d)) {
        Json keys = Json::array();
        // Keys are written with all four numbers, tangents included, which is the long array form
        // ReadKey accepts.
        for (const Keyframe& k : c->keys)
            keys.push_back(Json::array({FloatJson(k.time), FloatJson(k.value),
                                        FloatJson(k.inTangent), FloatJson(k.outTangent)}));
        return keys;
    }
    if (const RecordValue* r = std::get_if<RecordValue>(&d)) {
        Json object = Json::object();
        const TypeInfo* info = registry.Find(r->cppType);
        // Names come from the registry and values from the record, matched by position. The loop
        // stops at the shorter of the two, and an unregistered type gives an empty object.
        for (std::size_t i = 0; info && i < r->fields.size() && i < info->fields.size(); ++i)
            object[info->fields[i].name] = Write(r->fields[i], info->fields[i].type, registry);
        return object;
    }
    if (const ListValue* l = std::get_if<ListValue>(&d)) {
        Json items = Json::array();
        // Without an element type the items are still written, using an empty type.
        for (const FieldValue& item : l->items)
            items.push_back(type.element ? Write(item, *type.element, registry)
                                         : Write(item, FieldType{}, registry));
        return items;
    }
    if (const CallbacksValue* cb = std::get_if<CallbacksValue>(&d)) {
        Json items = Json::array();
        if (cb->list) {
            for (const CallbackList::Entry& e : cb->list->Entries()) {
                Json entry = {{"target", CurrentTarget(e)}, {"method", e.method}};
                // The argument's type comes from the bound method, so an argument is written only
                // when the entry is bound and that method takes one.
                if (!e.args.empty() && e.boundMethod && !e.boundMethod->args.empty())
                    entry["arg"] = Write(e.args[0], e.boundMethod->args[0], registry);
                items.push_back(std::move(entry));
            }
        }
        return items;
    }
    return Json(nullptr);
}

// Tells whether a value of this type can hold references to scene objects, by looking through list
// elements and record fields. Callback lists count because their entries have targets; assets do
// not.
bool HoldsReferences(const FieldType& type, const TypeRegistry& registry) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Callbacks:
            return true;
        case FieldKind::List:
            return type.element && HoldsReferences(*type.element, registry);
        case FieldKind::Record: {
            const TypeInfo* info = registry.Find(type.cppType);
            if (!info)
                return false;
            // One field that holds references is enough, at whatever depth it is nested.
            for (const FieldInfo& f : info->fields) {
                if (HoldsReferences(f.type, registry))
                    return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace engine::json_fields
