/*
 * Keeps descriptions of C++ types, found by name or by type_index, and uses them to read, write
 * and call members of live objects by name. Types are linked to their bases as they register, in
 * either order, and member lookups walk those links upwards from the type itself. GetField,
 * SetField and Invoke resolve the names to a description, cast the instance to the class that
 * declares the member, and then use the stored accessor. A write by name passes a kind check, a
 * value check and finally the setter. The registry also holds named global assets, some made at
 * their first lookup, and turns records into lists of field values and back.
 */
#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scenefile/FieldJson.h"

namespace engine {

const FieldInfo* TypeInfo::OwnField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName)
            return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::OwnMethod(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName)
            return &m;
    }
    return nullptr;
}

// An unknown member leaves `value` as it was.
bool TypeInfo::EnumValueOf(std::string_view member, int& value) const {
    for (const auto& [name, v] : enumMembers) {
        if (name == member) {
            value = v;
            return true;
        }
    }
    return false;
}

// When two members share a value, the first in enumMembers gives the name. The pointer refers to
// the string stored in this TypeInfo, so it must not outlive it.
const char* TypeInfo::EnumNameOf(int value) const {
    for (const auto& [name, v] : enumMembers) {
        if (v == value)
            return name.c_str();
    }
    return nullptr;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::NewType(std::string name, TypeCategory category, std::type_index type) {
    // Names and C++ types must both be unique; with asserts compiled out, a second registration
    // would take over the map entry of the first.
    assert(byName_.find(name) == byName_.end() && "type name registered twice");
    assert(byType_.find(type) == byType_.end() && "C++ type registered twice");
    // Held by pointer so that its address stays the same as types_ grows: the two maps, the
    // baseTypes lists and the returned reference all point at it.
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->category = category;
    info->cppType = type;
    TypeInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(info));
    // Types registered earlier that name this one as a base now reach it by pointer.
    for (const auto& other : types_) {
        // bases and baseTypes run in parallel, one slot per base. If "Car" named "Vehicle" as a
        // base before "Vehicle" existed, its slot holds null until this loop, run for "Vehicle",
        // fills it in.
        for (std::size_t i = 0; i < other->bases.size(); ++i) {
            if (other->baseTypes[i] == nullptr && other->bases[i] == ref.name)
                other->baseTypes[i] = &ref;
        }
    }
    return ref;
}

void TypeRegistry::AddBase(TypeInfo& type, std::string baseName) {
    // Looked up before the next line moves the name away. The result is null when the base is not
    // registered yet; NewType fills the slot later, which needs both lists to grow together.
    type.baseTypes.push_back(Find(baseName));
    type.bases.push_back(std::move(baseName));
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& instance) const {
    // typeid on a reference gives the run-time class, so this finds the most derived type. It is
    // null when that exact class is not registered, even if one of its bases is.
    return Find(typeid(instance));
}

bool TypeRegistry::IsA(const TypeInfo& type, std::string_view baseName) const {
    if (type.name == baseName)
        return true;
    for (std::size_t i = 0; i < type.bases.size(); ++i) {
        const TypeInfo* b = type.baseTypes[i];
        // A base that is not registered can still match by its name, but nothing above it is
        // known, so the search stops there.
        if (b ? IsA(*b, baseName) : type.bases[i] == baseName)
            return true;
    }
    return false;
}

// The type's own field wins over an inherited one of the same name. Bases are then searched in
// order, each to its full depth before the next, so a field found far up the first base is taken
// before one declared directly in the second.
const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, std::string_view fieldName) const {
    if (const FieldInfo* f = type.OwnField(fieldName))
        return f;
    for (const TypeInfo* b : type.baseTypes) {
        if (b != nullptr) {
            if (const FieldInfo* f = FindField(*b, fieldName))
                return f;
        }
    }
    return nullptr;
}

// Searches in the same order as FindField.
const MethodInfo* TypeRegistry::FindMethod(const TypeInfo& type,
                                           std::string_view methodName) const {
    if (const MethodInfo* m = type.OwnMethod(methodName))
        return m;
    for (const TypeInfo* b : type.baseTypes) {
        if (b != nullptr) {
            if (const MethodInfo* m = FindMethod(*b, methodName))
                return m;
        }
    }
    return nullptr;
}

// Bases are visited first, so inherited fields come before the type's own. `out` is appended to
// and not cleared, and names already in it count as taken, so a base reached by two paths adds its
// fields once; callers should pass an empty list.
void TypeRegistry::AllFields(const TypeInfo& type, std::vector<const FieldInfo*>& out) const {
    for (const TypeInfo* b : type.baseTypes) {
        if (b != nullptr)
            AllFields(*b, out);
    }
    for (const FieldInfo& f : type.fields) {
        bool hidden = std::any_of(out.begin(), out.end(),
                                  [&](const FieldInfo* o) { return o->name == f.name; });
        if (!hidden)
            out.push_back(&f);
    }
}

void TypeRegistry::AddGlobalAsset(std::string name, AssetValue asset) {
    asset.name = name;
    for (GlobalAsset& g : globalAssets_) {
        if (g.name == name) {
            g.value = std::move(asset);
            // Drops the maker of an earlier lazy entry with this name; otherwise the next lookup
            // would run it and overwrite the asset just stored.
            g.make = nullptr;
            return;
        }
    }
    globalAssets_.push_back({std::move(name), std::move(asset), nullptr});
}

void TypeRegistry::AddLazyGlobalAsset(std::string name, std::type_index type,
                                      std::function<std::shared_ptr<void>()> make) {
    assert(make);
    // The type is recorded before the asset exists, so a lookup for another type can be refused
    // without making it.
    AssetValue value{nullptr, type, name};
    for (GlobalAsset& g : globalAssets_) {
        if (g.name == name) {
            g.value = std::move(value);
            g.make = std::move(make);
            return;
        }
    }
    globalAssets_.push_back({std::move(name), std::move(value), std::move(make)});
}

// Although const, a lookup can change the entry, because a lazy asset is made here.
const AssetValue* TypeRegistry::FindGlobalAsset(std::string_view name, std::type_index type) const {
    for (GlobalAsset& g : globalAssets_) {
        if (g.name != name)
            continue;
        // typeid(void) asks for the asset whatever its type. A name has one entry, so a type
        // mismatch ends the search, and does so before the maker would run.
        if (type != typeid(void) && g.value.cppType != type)
            return nullptr;
        // A maker runs once per registration. If it returns null, later lookups get the entry with
        // a null asset and do not try again.
        if (g.make) {
            // Cleared first: a maker that looks itself up finds nothing instead of recursing.
            auto make = std::move(g.make);
            g.make = nullptr;
            g.value.asset = make();
        }
        return &g.value;
    }
    return nullptr;
}

// Compares by pointer, not content. An asset stored under two names gets the name that was added
// first, and an unknown one gives an empty string.
std::string TypeRegistry::GlobalAssetName(const std::shared_ptr<void>& asset) const {
    // A lazy asset not made yet cannot be `asset`: nobody holds it.
    for (const GlobalAsset& g : globalAssets_) {
        // Without the first test, a null `asset` would match a lazy entry that has not been made
        // yet.
        if (g.value.asset && g.value.asset == asset)
            return g.name;
    }
    return {};
}

namespace {

// The instance as the type that declares a member; null with `error` set when it is not one.
void* CastToOwner(Object& instance, const TypeInfo& owner, std::string& error) {
    // With several base classes the declaring part can lie at another address than the object
    // itself, so accessors must be given this pointer and not &instance. A description without a
    // cast function counts as no match.
    void* self = owner.cast ? owner.cast(instance) : nullptr;
    if (!self)
        error = "the object is not a " + owner.name;
    return self;
}

}  // namespace

// The field `fieldName` of `typeName` and the address of its owning part of `instance`; null with
// `error` set when the type or field is unknown or `instance` is not of that type.
const FieldInfo* TypeRegistry::ResolveField(Object& instance, std::string_view typeName,
                                            std::string_view fieldName, void*& self,
                                            std::string& error) const {
    const TypeInfo* type = Find(typeName);
    if (!type) {
        error = "unknown type \"" + std::string(typeName) + "\"";
        return nullptr;
    }
    const FieldInfo* field = FindField(*type, fieldName);
    if (!field) {
        error = "type " + type->name + " has no field \"" + std::string(fieldName) + "\"";
        return nullptr;
    }
    // The instance must be of the type the caller named, not just of the one that declares the
    // field. If "Vehicle" declares "speed", asking a Truck for "speed" of "Car" fails here, though
    // the Truck does have that field.
    if (!CastToOwner(instance, *type, error))
        return nullptr;
    self = CastToOwner(instance, *field->owner, error);
    return self ? field : nullptr;
}

bool TypeRegistry::GetField(Object& instance, std::string_view typeName, std::string_view fieldName,
                            FieldValue& out, std::string& error) const {
    void* self = nullptr;
    const FieldInfo* field = ResolveField(instance, typeName, fieldName, self, error);
    if (!field)
        return false;
    // Reached only when the field was resolved, so `out` keeps its old value on failure. Fields
    // that are not writable can be read this way too.
    out = field->get(self);
    return true;
}

bool TypeRegistry::SetField(Object& instance, std::string_view typeName, std::string_view fieldName,
                            const FieldValue& value, std::string& error) const {
    void* self = nullptr;
    const FieldInfo* field = ResolveField(instance, typeName, fieldName, self, error);
    if (!field)
        return false;
    // Tested before the value, so a read-only field is reported as such whatever was passed.
    // WriteField tests again because it can be called without SetField.
    if (!field->writable) {
        error = std::string(typeName) + "." + field->name +
                " is run-time state: it can be read, not set";
        return false;
    }
    // Comes before the range check in WriteField, so a value of the wrong kind gets a message
    // about its type and not about its size.
    if (!CheckKind(*field, value)) {
        error = "wrong value type for " + std::string(typeName) + "." + field->name + " (expects " +
                FieldKindName(field->type.kind) + ")";
        return false;
    }
    return WriteField(instance, self, *field, value, error);
}

namespace {

std::string Number(double v) {
    // printf spells these differently between platforms, so they are written out here.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char text[32];
    // %g keeps six significant digits: 0.1f widened to double still shows as 0.1, while 1234567
    // shows as 1.23457e+06. The longest result fits well within the buffer.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The numbers a value carries directly (a float, an int, the components of a vector, colour or
// rotation); empty for other kinds.
std::vector<double> NumbersOf(const FieldValue& value) {
    if (const float* f = value.As<float>())
        return {*f};
    if (const int* i = value.As<int>())
        return {static_cast<double>(*i)};
    if (const Vector2* v = value.As<Vector2>())
        return {v->x, v->y};
    if (const Vector3* v = value.As<Vector3>())
        return {v->x, v->y, v->z};
    if (const Quaternion* q = value.As<Quaternion>())
        return {q->x, q->y, q->z, q->w};
    if (const Color* c = value.As<Color>())
        return {c->r, c->g, c->b, c->a};
    return {};
}

}  // namespace

// A value as messages show it: numbers as they are (also nan and inf), the rest in scene-file
// notation.
static std::string ValueText(const TypeRegistry& registry, const FieldValue& value,
                             const FieldType& type) {
    if (value.As<float>() || value.As<int>())
        return Number(NumbersOf(value).front());
    const std::vector<double> numbers = NumbersOf(value);
    // Vectors and colours are written here component by component, so that a bad one stays
    // visible: (1, 2.5, nan) gives "[1, 2.5, nan]". Rotations are left out because their raw
    // components are not how scene files show them.
    if (!numbers.empty() && !value.As<Quaternion>()) {
        std::string text = "[";
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text += (i ? ", " : "") + Number(numbers[i]);
        return text + "]";
    }
    if (const Quaternion* q = value.As<Quaternion>()) {
        // A rotation with a nan or infinite component is shown as its four raw numbers; a finite
        // one goes on to the scene-file notation below.
        if (!(std::isfinite(q->x) && std::isfinite(q->y) && std::isfinite(q->z) &&
              std::isfinite(q->w)))
            return "rotation (" + Number(q->x) + ", " + Number(q->y) + ", " + Number(q->z) + ", " +
                   Number(q->w) + ")";
    }
    return FieldJson::Write(value, type, registry);
}

bool TypeRegistry::CheckKind(const FieldInfo& field, const FieldValue& value) const {
    switch (field.type.kind) {
        case FieldKind::Float:
            // A float field also takes an int, so a whole number needs no decimal point; an Int
            // field does not take a float.
            return value.As<float>() || value.As<int>();
        case FieldKind::Bool:
            return value.As<bool>();
        case FieldKind::Int:
            return value.As<int>();
        case FieldKind::String:
            return value.As<std::string>();
        case FieldKind::Enum:
            return value.As<EnumValue>();
        case FieldKind::Vector2:
            return value.As<Vector2>();
        case FieldKind::Vector3:
            return value.As<Vector3>();
        case FieldKind::Rotation:
            return value.As<Quaternion>();
        case FieldKind::Color:
            return value.As<Color>();
        case FieldKind::LayerMask:
            return value.As<LayerMask>();
        default:
            return true;  // references, assets, records, lists: the set itself checks them
    }
}

bool TypeRegistry::CheckValue(const FieldInfo& field, const FieldValue& value,
                              std::string& reason) const {
    // The range applies to each component on its own, so a vector fails as soon as one of its
    // numbers lies outside. Both limits are allowed values. Rotations and colours are exempt from
    // the range but must still be finite.
    for (double v : NumbersOf(value)) {
        if (!std::isfinite(v)) {
            reason = "is not a finite number";
            return false;
        }
        if (field.hasRange && !value.As<Quaternion>() && !value.As<Color>() &&
            (v < field.minValue || v > field.maxValue)) {
            const std::string unit = field.unit.empty() ? "" : " " + field.unit;
            // With no upper limit only the minimum can have been missed, since v is finite here.
            // For a minimum of 0, no maximum and the unit "m", the value -2 gives "is below the
            // minimum 0 m".
            if (std::isinf(field.maxValue))
                reason = "is below the minimum " + Number(field.minValue) + unit;
            else
                reason =
                    "is outside " + Number(field.minValue) + " to " + Number(field.maxValue) + unit;
            return false;
        }
    }
    if (const RecordValue* record = value.As<RecordValue>()) {
        const TypeInfo* info = Find(record->cppType);
        // Values are paired with field descriptions by position, which needs equal counts. A
        // record of an unregistered type or with another count is passed over here;
        // RecordFromValue refuses both.
        if (info && info->fields.size() == record->fields.size()) {
            for (std::size_t i = 0; i < record->fields.size(); ++i) {
                if (!CheckValue(info->fields[i], record->fields[i], reason)) {
                    // Each level puts its own step in front as the recursion returns, so the path
                    // reads from the outside in. For item 2 of a list of records whose radius is
                    // -1 with a minimum of 0, the reason grows from "is below the minimum 0" to
                    // ".radius is below the minimum 0" and then "[2] .radius is below the minimum
                    // 0".
                    reason.insert(0, "." + info->fields[i].name + " ");
                    return false;
                }
            }
        }
    }
    if (const ListValue* list = value.As<ListValue>()) {
        // Items are checked against the element type's own description (records), and against
        // the field's range for lists of numbers.
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            if (!CheckValue(field, list->items[i], reason)) {
                std::string at = "[";
                at += std::to_string(i);
                at += "] ";
                reason.insert(0, at);
                return false;
            }
        }
    }
    return true;
}

// Gives "Front: Wheel.radius" for a component on an object named "Front", or "Wheel.radius" when
// there is no object name to show.
std::string TypeRegistry::FieldLabel(const Object& instance, const FieldInfo& field) const {
    std::string object;
    if (const auto* so = dynamic_cast<const SceneObject*>(&instance))
        object = so->Name();
    else if (const auto* c = dynamic_cast<const Component*>(&instance))
        object = c->HasSceneObject() ? c->Name() : std::string();
    const TypeInfo* type = TypeOf(instance);
    // The instance's own class is preferred to the one that declares the field; the declaring type
    // stands in when that class is not registered.
    const std::string typeName = type ? type->name : field.owner ? field.owner->name : "?";
    return (object.empty() ? "" : object + ": ") + typeName + "." + field.name;
}

// `self` must be the instance already cast to field.owner, as ResolveField returns it; `instance`
// itself serves only to name the object in messages.
bool TypeRegistry::WriteField(Object& instance, void* self, const FieldInfo& field,
                              const FieldValue& value, std::string& error) const {
    if (!field.writable) {
        error = FieldLabel(instance, field) + " is run-time state: it can be read, not set";
        return false;
    }
    std::string reason;
    // Checked before the setter runs, so a value out of range leaves the field unchanged. The
    // message joins label, value and reason, as in "Front: Wheel.radius = -1 is below the minimum
    // 0".
    if (!CheckValue(field, value, reason)) {
        error = FieldLabel(instance, field) + " = " + ValueText(*this, value, field.type) + " " +
                reason;
        return false;
    }
    // The setter has the last word on the kind. It is what turns away wrong references, assets,
    // records and lists, which CheckKind lets through.
    if (!field.set(self, value)) {
        error = FieldLabel(instance, field) + " = " + ValueText(*this, value, field.type) +
                ": wrong value type (expects " + FieldKindName(field.type.kind) + ")";
        return false;
    }
    return true;
}

bool TypeRegistry::Invoke(Object& instance, std::string_view typeName, std::string_view methodName,
                          std::span<const FieldValue> args, FieldValue& result,
                          std::string& error) const {
    const TypeInfo* type = Find(typeName);
    if (!type) {
        error = "unknown type \"" + std::string(typeName) + "\"";
        return false;
    }
    const MethodInfo* method = FindMethod(*type, methodName);
    if (!method) {
        error = "type " + type->name + " has no method \"" + std::string(methodName) + "\"";
        return false;
    }
    // As with fields, the instance must be of the named type, even when a base declares the
    // method.
    if (!CastToOwner(instance, *type, error))
        return false;
    void* self = CastToOwner(instance, *method->owner, error);
    if (!self)
        return false;
    // The stored call checks the arguments itself and returns false when they do not fit; the
    // message can then give only the number expected.
    if (!method->call(self, args, result)) {
        error = "wrong arguments for " + type->name + "." + method->name + " (takes " +
                std::to_string(method->args.size()) + ")";
        return false;
    }
    return true;
}

// Copies the record's fields in the order of its description. RecordFromValue relies on that same
// order and count, as the values carry no names.
FieldValue RecordToValue(const TypeRegistry& registry, std::type_index type, const void* record) {
    const TypeInfo* info = registry.Find(type);
    assert(info && info->category == TypeCategory::Record && "record type not registered");
    RecordValue value;
    value.cppType = type;
    // With asserts compiled out, an unregistered type gives a record value that has its type but
    // no fields.
    if (!info)
        return FieldValue(std::move(value));
    value.fields.reserve(info->fields.size());
    for (const FieldInfo& f : info->fields)
        value.fields.push_back(f.get(record));
    return FieldValue(std::move(value));
}

bool RecordFromValue(const TypeRegistry& registry, std::type_index type, const FieldValue& value,
                     void* record) {
    const TypeInfo* info = registry.Find(type);
    const RecordValue* rv = value.As<RecordValue>();
    // The type must match exactly; a record of a related type is refused. Equal counts keep the
    // index in the loop below valid for both lists.
    if (!info || !rv || rv->cppType != type || rv->fields.size() != info->fields.size())
        return false;
    for (std::size_t i = 0; i < info->fields.size(); ++i) {
        // Fields are set one after another, so when a setter refuses its value, the fields before
        // it have already been written to `record`.
        if (!info->fields[i].set(record, rv->fields[i]))
            return false;
    }
    return true;
}

}  // namespace engine
