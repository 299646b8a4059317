#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>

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

bool TypeInfo::EnumValueOf(std::string_view member, int& value) const {
    for (const auto& [name, v] : enumMembers) {
        if (name == member) {
            value = v;
            return true;
        }
    }
    return false;
}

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
    assert(byName_.find(name) == byName_.end() && "type name registered twice");
    assert(byType_.find(type) == byType_.end() && "C++ type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->category = category;
    info->cppType = type;
    TypeInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(info));
    return ref;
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
    return Find(typeid(instance));
}

bool TypeRegistry::IsA(const TypeInfo& type, std::string_view baseName) const {
    if (type.name == baseName)
        return true;
    for (const std::string& base : type.bases) {
        const TypeInfo* b = Find(base);
        if (b ? IsA(*b, baseName) : base == baseName)
            return true;
    }
    return false;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, std::string_view fieldName) const {
    if (const FieldInfo* f = type.OwnField(fieldName))
        return f;
    for (const std::string& base : type.bases) {
        if (const TypeInfo* b = Find(base)) {
            if (const FieldInfo* f = FindField(*b, fieldName))
                return f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeRegistry::FindMethod(const TypeInfo& type,
                                           std::string_view methodName) const {
    if (const MethodInfo* m = type.OwnMethod(methodName))
        return m;
    for (const std::string& base : type.bases) {
        if (const TypeInfo* b = Find(base)) {
            if (const MethodInfo* m = FindMethod(*b, methodName))
                return m;
        }
    }
    return nullptr;
}

void TypeRegistry::AllFields(const TypeInfo& type, std::vector<const FieldInfo*>& out) const {
    for (const std::string& base : type.bases) {
        if (const TypeInfo* b = Find(base))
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
            g.make = nullptr;
            return;
        }
    }
    globalAssets_.push_back({std::move(name), std::move(asset), nullptr});
}

void TypeRegistry::AddLazyGlobalAsset(std::string name, std::type_index type,
                                      std::function<std::shared_ptr<void>()> make) {
    assert(make);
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

const AssetValue* TypeRegistry::FindGlobalAsset(std::string_view name, std::type_index type) const {
    for (GlobalAsset& g : globalAssets_) {
        if (g.name != name)
            continue;
        if (type != typeid(void) && g.value.cppType != type)
            return nullptr;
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

std::string TypeRegistry::GlobalAssetName(const std::shared_ptr<void>& asset) const {
    // A lazy asset not made yet cannot be `asset`: nobody holds it.
    for (const GlobalAsset& g : globalAssets_) {
        if (g.value.asset && g.value.asset == asset)
            return g.name;
    }
    return {};
}

namespace {

// The instance as the type that declares a member; null with `error` set when it is not one.
void* CastToOwner(Object& instance, const TypeInfo& owner, std::string& error) {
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
    out = field->get(self);
    return true;
}

bool TypeRegistry::SetField(Object& instance, std::string_view typeName, std::string_view fieldName,
                            const FieldValue& value, std::string& error) const {
    void* self = nullptr;
    const FieldInfo* field = ResolveField(instance, typeName, fieldName, self, error);
    if (!field)
        return false;
    if (!field->writable) {
        error = std::string(typeName) + "." + field->name +
                " is run-time state: it can be read, not set";
        return false;
    }
    if (!field->set(self, value)) {
        error = "wrong value type for " + std::string(typeName) + "." + field->name + " (expects " +
                FieldKindName(field->type.kind) + ")";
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
    if (!CastToOwner(instance, *type, error))
        return false;
    void* self = CastToOwner(instance, *method->owner, error);
    if (!self)
        return false;
    if (!method->call(self, args, result)) {
        error = "wrong arguments for " + type->name + "." + method->name + " (takes " +
                std::to_string(method->args.size()) + ")";
        return false;
    }
    return true;
}

FieldValue RecordToValue(const TypeRegistry& registry, std::type_index type, const void* record) {
    const TypeInfo* info = registry.Find(type);
    assert(info && info->category == TypeCategory::Record && "record type not registered");
    RecordValue value;
    value.cppType = type;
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
    if (!info || !rv || rv->cppType != type || rv->fields.size() != info->fields.size())
        return false;
    for (std::size_t i = 0; i < info->fields.size(); ++i) {
        if (!info->fields[i].set(record, rv->fields[i]))
            return false;
    }
    return true;
}

}  // namespace engine
