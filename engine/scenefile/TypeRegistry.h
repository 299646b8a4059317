#pragma once
#include <cassert>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/FieldTraits.h"
#include "engine/scenefile/FieldValue.h"

namespace engine {

class TypeRegistry;

// One field of a registered type. The accessors work on a pointer to the registered C++ type
// (TypeInfo::Cast turns an Object into one).
struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<FieldValue(const void* self)> get;
    // False when the value is of the wrong kind (nothing is changed then).
    std::function<bool(void* self, const FieldValue& value)> set;
    // The value a fresh instance has, read from the type's one cached default instance; empty
    // when the type has none (abstract bases, interfaces) and no Default() was given.
    std::function<FieldValue()> defaultValue;
    const TypeInfo* owner = nullptr;  // the type that declares it
    // False for run-time state: probes and the inspector read it, scene files and `set` may not
    // write it.
    bool writable = true;
    std::string unit;  // "m", "m/s", "deg", "s" ...; empty when the value has none
    // Valid range (inclusive) of a number, or of each component of a vector; only checked when
    // hasRange. A bound may be infinite (see TypeBuilder::Min).
    bool hasRange = false;
    double minValue = 0.0;
    double maxValue = 0.0;
};

// An operation scenes, callback lists and scenarios can call by name.
struct MethodInfo {
    std::string name;
    std::vector<FieldType> args;
    // False when the arguments do not match `args` (the method is not called then). `result`
    // receives the return value, or none.
    std::function<bool(void* self, std::span<const FieldValue> args, FieldValue& result)> call;
    const TypeInfo* owner = nullptr;  // the type that declares it
};

enum class TypeCategory {
    Object,     // SceneObject itself
    Component,  // attachable to a scene object
    Interface,  // a contract components implement; referenced, never created
    Record,     // a small value struct used as a field type
    Enum,
    Asset,  // shared data a scene's asset table holds (materials, curves, clips, templates)
};

struct TypeInfo {
    std::string name;  // the name scene files, paths and scenarios use
    TypeCategory category = TypeCategory::Component;
    std::type_index cppType = typeid(void);
    // Direct bases by registered name: the base class first, then implemented interfaces.
    // Registered through TypeRegistry (Add's base, TypeBuilder::Implements) only, so that
    // baseTypes stays in step.
    std::vector<std::string> bases;
    // The same bases resolved once, by position; null while a base is not registered yet (it is
    // filled in when it is). Lookups walk these, never the names.
    std::vector<const TypeInfo*> baseTypes;
    std::vector<FieldInfo> fields;  // own fields; FindField also searches the bases
    std::vector<MethodInfo> methods;
    std::vector<std::pair<std::string, int>> enumMembers;  // enums: name and value
    // Components: adds a new instance to `object`; empty for abstract types, interfaces and
    // Transform (which every object has).
    std::function<Component&(SceneObject& object)> create;
    // Objects and components: the instance as the registered type, or null when it is not one.
    std::function<void*(Object& instance)> cast;
    // Records and assets: a fresh default instance.
    std::function<std::shared_ptr<void>()> make;
    // Default-constructible concrete types: the one default instance of this type, made on first
    // use and kept, that field defaults are read from. Empty for abstract types and interfaces.
    std::function<const void*()> prototype;

    const FieldInfo* OwnField(std::string_view fieldName) const;
    const MethodInfo* OwnMethod(std::string_view methodName) const;
    // Enum member by name / name of a value; false / null when there is none.
    bool EnumValueOf(std::string_view member, int& value) const;
    const char* EnumNameOf(int value) const;
};

// How a type describes itself, in `static void Describe(TypeBuilder<T>& type)` next to its class
// (TypeRegistry::Add calls it):
//   type.Setting("mass", &RigidBody::Mass, &RigidBody::SetMass).Unit("kg").Min(0);
//   type.Setting("useGravity", &RigidBody::useGravity);   // a data member, private is fine
//   type.State("isSleeping", &RigidBody::IsSleeping);     // read-only run-time state
//   type.Method("AddForce", &RigidBody::AddForce);
// Defaults are read from one default instance of the class; Unit/Range/Min annotate the field
// just added and every write path checks them.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

    // An interface (or further base) this type implements, by registered name.
    TypeBuilder& Implements(std::string interfaceName);

    // A public data member.
    template <class C, class V>
    requires(!std::is_function_v<V> && std::is_base_of_v<C, T>) TypeBuilder& Field(std::string name,
                                                                                   V C::*member) {
        TypeRegistry* reg = registry_;
        FieldInfo field;
        field.name = std::move(name);
        field.type = FieldTraits<V>::Type();
        field.get = [reg, member](const void* self) {
            return FieldTraits<V>::To(*reg, static_cast<const T*>(self)->*member);
        };
        field.set = [reg, member](void* self, const FieldValue& value) {
            V v{};
            if (!FieldTraits<V>::From(*reg, value, v))
                return false;
            static_cast<T*>(self)->*member = std::move(v);
            return true;
        };
        return Add(std::move(field));
    }

    // A Get/Set accessor pair (also the overloaded pair `Flag()` / `Flag(bool)`).
    template <class C, class G, class S>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, G (C::*get)() const,
                                                        void (C::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>,
                      "getter and setter must agree on the field type");
        return Accessor<V>(
            std::move(name), [get](const T& self) -> V { return (self.*get)(); },
            [set](T& self, V v) { (self.*set)(std::move(v)); });
    }

    // Accessors written as callables: get(const T&) -> V and set(T&, V).
    template <class V, class Get, class Set>
    TypeBuilder& Accessor(std::string name, Get get, Set set) {
        TypeRegistry* reg = registry_;
        FieldInfo field;
        field.name = std::move(name);
        field.type = FieldTraits<V>::Type();
        field.get = [reg, get](const void* self) {
            return FieldTraits<V>::To(*reg, get(*static_cast<const T*>(self)));
        };
        field.set = [reg, set](void* self, const FieldValue& value) {
            V v{};
            if (!FieldTraits<V>::From(*reg, value, v))
                return false;
            set(*static_cast<T*>(self), std::move(v));
            return true;
        };
        return Add(std::move(field));
    }

    // A setting: scene files, `set` events and the inspector write it; probes read it. Takes the
    // same forms as Field (a data member, a Get/Set pair).
    template <class C, class V>
    requires(!std::is_function_v<V> &&
             std::is_base_of_v<C, T>) TypeBuilder& Setting(std::string name, V C::*member) {
        return Field(std::move(name), member);
    }
    // Spelled out (not forwarded) so that an overloaded pair `Flag()` / `Flag(bool)` resolves.
    template <class C, class G, class S>
    requires std::is_base_of_v<C, T> TypeBuilder& Setting(std::string name, G (C::*get)() const,
                                                          void (C::*set)(S)) {
        return Field(std::move(name), get, set);
    }
    // A setting reached through callables: get(const T&) -> V and set(T&, V) (a setting kept in
    // an owned part, a conversion).
    template <class Get, class Set>
    requires(!std::is_member_pointer_v<Get> &&
             std::is_invocable_v<Get, const T&>) TypeBuilder& Setting(std::string name, Get get,
                                                                      Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        return Accessor<V>(std::move(name), get, set);
    }

    // Run-time state read through a data member or a const getter: probes and the inspector
    // read it; writing it from a scene file or a `set` event is an error naming the field.
    template <class C, class V>
    requires(!std::is_function_v<V> && std::is_base_of_v<C, T>) TypeBuilder& State(std::string name,
                                                                                   V C::*member) {
        Field(std::move(name), member);
        return ReadOnly();
    }
    template <class C, class G>
    requires std::is_base_of_v<C, T> TypeBuilder& State(std::string name, G (C::*get)() const) {
        using V = std::remove_cvref_t<G>;
        Accessor<V>(
            std::move(name), [get](const T& self) -> V { return (self.*get)(); }, [](T&, V) {});
        return ReadOnly();
    }

    // State computed by a callable get(const T&) -> V (what the component finds or makes
    // itself, a constant).
    template <class Get>
    requires(!std::is_member_pointer_v<Get> &&
             std::is_invocable_v<Get, const T&>) TypeBuilder& State(std::string name, Get get) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        Accessor<V>(std::move(name), get, [](T&, V) {});
        return ReadOnly();
    }

    // Unit of the last field added, for the inspector and messages.
    TypeBuilder& Unit(std::string unit) {
        assert(!info_->fields.empty());
        info_->fields.back().unit = std::move(unit);
        return *this;
    }

    // Inclusive valid range of the last field added (a number).
    TypeBuilder& Range(double minValue, double maxValue) {
        assert(!info_->fields.empty() && minValue <= maxValue);
        FieldInfo& field = info_->fields.back();
        field.hasRange = true;
        field.minValue = minValue;
        field.maxValue = maxValue;
        return *this;
    }

    // Lower bound only (inclusive): Min(0) for "not negative".
    TypeBuilder& Min(double minValue) {
        return Range(minValue, std::numeric_limits<double>::infinity());
    }

    // Sets the default shown for the last field added, where the type has no default instance
    // to read it from (abstract bases).
    TypeBuilder& Default(FieldValue value) {
        assert(!info_->fields.empty());
        info_->fields.back().defaultValue = [value]() { return value; };
        return *this;
    }

    // An invokable member function, or a callable taking (T&, args...).
    template <class F>
    TypeBuilder& Method(std::string name, F fn) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            AddMethod(std::move(name), fn, Signature(fn));
        } else {
            AddMethod(std::move(name), fn, CallableSignature(&F::operator()));
        }
        return *this;
    }

    TypeInfo& Info() { return *info_; }

private:
    TypeRegistry* registry_;
    TypeInfo* info_;

    template <class R, class... A>
    struct Sig {};
    template <class C, class R, class... A>
    static Sig<R, A...> Signature(R (C::*)(A...)) {
        return {};
    }
    template <class C, class R, class... A>
    static Sig<R, A...> Signature(R (C::*)(A...) const) {
        return {};
    }
    // Callables: the first parameter is the instance.
    template <class L, class R, class Self, class... A>
    static Sig<R, A...> CallableSignature(R (L::*)(Self, A...) const) {
        return {};
    }
    template <class L, class R, class Self, class... A>
    static Sig<R, A...> CallableSignature(R (L::*)(Self, A...)) {
        return {};
    }

    template <class F, class R, class... A>
    void AddMethod(std::string name, F fn, Sig<R, A...>) {
        TypeRegistry* reg = registry_;
        MethodInfo method;
        method.name = std::move(name);
        method.owner = info_;
        method.args = {FieldTraits<std::remove_cvref_t<A>>::Type()...};
        method.call = [reg, fn](void* self, std::span<const FieldValue> args, FieldValue& result) {
            if (args.size() != sizeof...(A))
                return false;
            return Call<F, R, A...>(*reg, fn, *static_cast<T*>(self), args, result,
                                    std::index_sequence_for<A...>{});
        };
        info_->methods.push_back(std::move(method));
    }

    template <class F, class R, class... A, std::size_t... I>
    static bool Call(const TypeRegistry& reg, const F& fn, T& self,
                     std::span<const FieldValue> args, FieldValue& result,
                     std::index_sequence<I...>) {
        (void)reg;
        (void)args;
        std::tuple<std::remove_cvref_t<A>...> values;
        if (!(FieldTraits<std::remove_cvref_t<A>>::From(reg, args[I], std::get<I>(values)) && ...))
            return false;
        result = FieldValue();
        if constexpr (std::is_member_function_pointer_v<F>) {
            if constexpr (std::is_void_v<R> || std::is_pointer_v<R> || std::is_reference_v<R>)
                (self.*fn)(std::get<I>(values)...);
            else
                result = FieldTraits<std::remove_cvref_t<R>>::To(
                    reg, (self.*fn)(std::get<I>(values)...));
        } else {
            if constexpr (std::is_void_v<R> || std::is_pointer_v<R> || std::is_reference_v<R>)
                fn(self, std::get<I>(values)...);
            else
                result =
                    FieldTraits<std::remove_cvref_t<R>>::To(reg, fn(self, std::get<I>(values)...));
        }
        return true;
    }

    TypeBuilder& ReadOnly() {
        info_->fields.back().writable = false;
        return *this;
    }

    TypeBuilder& Add(FieldInfo field) {
        assert(info_->OwnField(field.name) == nullptr && "field registered twice");
        field.owner = info_;
        if (info_->prototype) {
            // Read from the type's cached default instance: the class states its defaults once.
            field.defaultValue = [owner = info_, get = field.get]() {
                return get(owner->prototype());
            };
        }
        info_->fields.push_back(std::move(field));
        return *this;
    }
};

// Every component, interface, record, enum and asset kind the scene files, templates, the
// inspector and scenarios can name. Filled once at start-up by the modules'
// Register<Module>Types functions; read-only afterwards. Nothing on the per-frame path uses it.
class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The registry the game runs with (filled by the app); tests usually make their own.
    static TypeRegistry& Global();

    // A component type: `base` is the registered name of its base class ("Component" for a
    // direct subclass). Types that can be default-constructed get a factory.
    template <class T>
    TypeBuilder<T> Add(std::string name, std::string base = "Component") {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        TypeInfo& info = NewType(std::move(name), TypeCategory::Component, typeid(T));
        if (!base.empty())
            AddBase(info, std::move(base));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      !std::is_same_v<T, Transform>) {
            info.create = [](SceneObject& object) -> Component& {
                return object.AddComponent<T>();
            };
        }
        SetPrototype<T>(info);
        info.cast = [](Object& instance) -> void* { return dynamic_cast<T*>(&instance); };
        return Described(TypeBuilder<T>(*this, info));
    }

    // A component base that is never attached on its own (no factory).
    template <class T>
    TypeBuilder<T> AddAbstract(std::string name, std::string base = "Component") {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        TypeInfo& info = NewType(std::move(name), TypeCategory::Component, typeid(T));
        if (!base.empty())
            AddBase(info, std::move(base));
        info.cast = [](Object& instance) -> void* { return dynamic_cast<T*>(&instance); };
        return Described(TypeBuilder<T>(*this, info));
    }

    // SceneObject itself (registered by RegisterCoreTypes).
    template <class T>
    TypeBuilder<T> AddObjectType(std::string name) {
        static_assert(std::is_base_of_v<Object, T>);
        TypeInfo& info = NewType(std::move(name), TypeCategory::Object, typeid(T));
        info.cast = [](Object& instance) -> void* { return dynamic_cast<T*>(&instance); };
        return Described(TypeBuilder<T>(*this, info));
    }

    // A contract that components implement (Ref<T> fields may point at any implementer).
    template <class T>
    TypeBuilder<T> AddInterface(std::string name) {
        static_assert(std::is_polymorphic_v<T>);
        TypeInfo& info = NewType(std::move(name), TypeCategory::Interface, typeid(T));
        info.cast = [](Object& instance) -> void* { return dynamic_cast<T*>(&instance); };
        return Described(TypeBuilder<T>(*this, info));
    }

    // A small settings struct held by value in components (and in lists).
    template <class T>
    TypeBuilder<T> AddRecord(std::string name) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
        TypeInfo& info = NewType(std::move(name), TypeCategory::Record, typeid(T));
        info.make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        SetPrototype<T>(info);
        return Described(TypeBuilder<T>(*this, info));
    }

    // An asset kind: scene files list assets of it in their "assets" table and set its fields;
    // components hold them as std::shared_ptr<T>.
    template <class T>
    TypeBuilder<T> AddAsset(std::string name) {
        TypeInfo& info = NewType(std::move(name), TypeCategory::Asset, typeid(T));
        if constexpr (std::is_default_constructible_v<T>)
            info.make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        SetPrototype<T>(info);
        return Described(TypeBuilder<T>(*this, info));
    }

    // An enum with its members by name: AddEnum<ForceMode>("ForceMode", {{"Force",
    // ForceMode::Force}, {"Impulse", ForceMode::Impulse}}).
    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
        static_assert(std::is_enum_v<E>);
        TypeInfo& info = NewType(std::move(name), TypeCategory::Enum, typeid(E));
        for (const auto& [member, value] : members)
            info.enumMembers.emplace_back(member, static_cast<int>(value));
    }

    // An enum declared with TARNWICK_ENUM: its members come from the declaration.
    template <NamedEnum E>
    void AddEnum(std::string name) {
        TypeInfo& info = NewType(std::move(name), TypeCategory::Enum, typeid(E));
        info.enumMembers = EnumMembers<E>();
    }

    // Builder for more fields or methods on a type already registered (SceneObject, or a base
    // registered by another module).
    template <class T>
    TypeBuilder<T> Extend() {
        TypeInfo* info = FindMutable(typeid(T));
        assert(info && "Extend of an unregistered type");
        return TypeBuilder<T>(*this, *info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registered type of an instance's exact class; null when that class is not registered.
    const TypeInfo* TypeOf(const Object& instance) const;
    // True when `type` is `baseName` or derives from / implements it, through registered bases.
    bool IsA(const TypeInfo& type, std::string_view baseName) const;
    // Field or method of `type` or of its registered bases (the type's own first).
    const FieldInfo* FindField(const TypeInfo& type, std::string_view fieldName) const;
    const MethodInfo* FindMethod(const TypeInfo& type, std::string_view methodName) const;
    // Every field of `type`, bases first.
    void AllFields(const TypeInfo& type, std::vector<const FieldInfo*>& out) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    // Assets made in code (sprites by resource path, synthesised clips, content generators),
    // found by name when a scene's own table has no asset of that name.
    template <class T>
    void AddGlobalAsset(std::string name, std::shared_ptr<T> asset) {
        AddGlobalAsset(std::move(name), AssetValue{std::move(asset), typeid(T), {}});
    }
    void AddGlobalAsset(std::string name, AssetValue asset);
    // An asset made the first time it is looked up (a scene names it, code finds it), for content
    // that is costly to make and that many scenes never use. `make` runs at most once and must
    // give the same asset whenever it runs (no dependence on global random state); a null result
    // reads as "none".
    template <class T>
    void AddLazyGlobalAsset(std::string name, std::function<std::shared_ptr<T>()> make) {
        AddLazyGlobalAsset(std::move(name), typeid(T),
                           [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
    }
    void AddLazyGlobalAsset(std::string name, std::type_index type,
                            std::function<std::shared_ptr<void>()> make);
    // Null when absent, or when `type` is given and the asset is of another kind.
    const AssetValue* FindGlobalAsset(std::string_view name,
                                      std::type_index type = typeid(void)) const;
    // Name of a global asset (for printing values); empty when it is not one.
    std::string GlobalAssetName(const std::shared_ptr<void>& asset) const;

    // Generic access by names, for the scenario runner and the inspector. `typeName` may be a
    // base or interface of the instance's type. False with `error` set on unknown names or a
    // value of the wrong kind.
    bool GetField(Object& instance, std::string_view typeName, std::string_view fieldName,
                  FieldValue& out, std::string& error) const;
    bool SetField(Object& instance, std::string_view typeName, std::string_view fieldName,
                  const FieldValue& value, std::string& error) const;
    bool Invoke(Object& instance, std::string_view typeName, std::string_view methodName,
                std::span<const FieldValue> args, FieldValue& result, std::string& error) const;

    // Checks `value` against what `field` describes: numbers (also inside vectors, colours,
    // rotations, records and lists) finite, and inside the field's Range. False with `reason`
    // saying what is wrong ("is not a finite number", "is outside 0 to 20 m").
    bool CheckValue(const FieldInfo& field, const FieldValue& value, std::string& reason) const;
    // Writes a setting of `instance` (`self` is the instance cast to field.owner): refuses
    // run-time state and values CheckValue refuses, with `error` naming the object, the
    // component, the field and the value. The one write path of SetField, the scene loader,
    // `set` events and the inspector.
    bool WriteField(Object& instance, void* self, const FieldInfo& field, const FieldValue& value,
                    std::string& error) const;
    // "Player: TPController.jumpHeight" for messages: object name, the instance's registered
    // type (the field's owner when unregistered) and the field.
    std::string FieldLabel(const Object& instance, const FieldInfo& field) const;

    // Adds a direct base (by registered name) to a type being registered.
    void AddBase(TypeInfo& type, std::string baseName);

private:
    // The type's default instance, made once on first use (never for abstract types or ones that
    // cannot be default-constructed).
    template <class T>
    static void SetPrototype(TypeInfo& info) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            struct Holder {
                std::once_flag once;
                std::unique_ptr<const T> instance;
            };
            auto holder = std::make_shared<Holder>();
            info.prototype = [holder]() -> const void* {
                std::call_once(holder->once,
                               [&] { holder->instance = std::make_unique<const T>(); });
                return holder->instance.get();
            };
        }
    }

    // A type that describes itself, with `static void Describe(TypeBuilder<T>&)` next to its
    // class, gets its fields and methods from there; one registration line per type.
    template <class T>
    static TypeBuilder<T> Described(TypeBuilder<T> builder) {
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); })
            T::Describe(builder);
        return builder;
    }

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    struct GlobalAsset {
        std::string name;
        AssetValue value;
        std::function<std::shared_ptr<void>()> make;  // set until a lazy asset is made
    };
    // Mutable: a lookup makes a lazy asset on the spot (not thread-safe, like the rest of the
    // registry's lookups during loading).
    mutable std::vector<GlobalAsset> globalAssets_;

    TypeInfo& NewType(std::string name, TypeCategory category, std::type_index type);
    // Whether a set of `field` could take a value of this kind at all (plain kinds only).
    bool CheckKind(const FieldInfo& field, const FieldValue& value) const;
    TypeInfo* FindMutable(std::type_index type);
    const FieldInfo* ResolveField(Object& instance, std::string_view typeName,
                                  std::string_view fieldName, void*& self,
                                  std::string& error) const;
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Implements(std::string interfaceName) {
    registry_->AddBase(*info_, std::move(interfaceName));
    return *this;
}

}  // namespace engine
