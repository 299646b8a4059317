/*
 * Maps C++ field types to FieldType and FieldValue at compile time. Each specialisation offers the
 * same three static functions: Type names the kind, To wraps a C++ value, and From unwraps one,
 * returning false when the value does not fit. Lists recurse into the traits of their element,
 * while records are handed to the registry's conversion functions. In the specialisations that
 * convert by themselves, a failed From leaves its output untouched, so a caller keeps the old
 * field value.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scenefile/CallbackList.h"
#include "engine/scenefile/FieldValue.h"

namespace engine {

class TypeRegistry;

// Records are converted through the fields registered for them (defined in TypeRegistry.cpp).
FieldValue RecordToValue(const TypeRegistry& registry, std::type_index type, const void* record);
bool RecordFromValue(const TypeRegistry& registry, std::type_index type, const FieldValue& value,
                     void* record);

// How a C++ type maps onto a FieldKind and back. Specialised for every supported field type;
// any other class type is taken as a value record that must be registered with AddRecord.
template <class T, class = void>
struct FieldTraits {
    // Reached by types that match no specialisation. A double or a raw pointer is not a class and
    // stops the build here; an unregistered struct passes, since registration is not known at
    // compile time.
    static_assert(std::is_class_v<T>, "this type cannot be a registered field");
    static FieldType Type() { return {FieldKind::Record, typeid(T), nullptr}; }
    static FieldValue To(const TypeRegistry& r, const T& v) {
        return RecordToValue(r, typeid(T), &v);
    }
    static bool From(const TypeRegistry& r, const FieldValue& v, T& out) {
        return RecordFromValue(r, typeid(T), v, &out);
    }
};

// Types held in FieldValue as they are.
template <class T, FieldKind K>
struct PlainFieldTraits {
    static FieldType Type() { return {K, typeid(T), nullptr}; }
    static FieldValue To(const TypeRegistry&, const T& v) { return FieldValue(v); }
    // As<T> matches the held alternative exactly, with no conversion: a FieldValue holding the
    // float 2.0 does not fit an int field.
    static bool From(const TypeRegistry&, const FieldValue& v, T& out) {
        if (const T* p = v.As<T>()) {
            out = *p;
            return true;
        }
        return false;
    }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool, FieldKind::Bool> {};
template <>
struct FieldTraits<int> : PlainFieldTraits<int, FieldKind::Int> {};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string, FieldKind::String> {};
template <>
struct FieldTraits<Vector2> : PlainFieldTraits<Vector2, FieldKind::Vector2> {};
template <>
struct FieldTraits<Vector3> : PlainFieldTraits<Vector3, FieldKind::Vector3> {};
template <>
struct FieldTraits<Quaternion> : PlainFieldTraits<Quaternion, FieldKind::Rotation> {};
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color, FieldKind::Color> {};
template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask, FieldKind::LayerMask> {};
template <>
struct FieldTraits<AnimationCurve> : PlainFieldTraits<AnimationCurve, FieldKind::Curve> {};

// Floats also take whole numbers.
template <>
struct FieldTraits<float> {
    static FieldType Type() { return {FieldKind::Float, typeid(float), nullptr}; }
    static FieldValue To(const TypeRegistry&, float v) { return FieldValue(v); }
    static bool From(const TypeRegistry&, const FieldValue& v, float& out) {
        if (const float* f = v.As<float>()) {
            out = *f;
            return true;
        }
        // A whole number such as 3 is held as an int and becomes 3.0f. Beyond 2^24 not every int
        // has an exact float, so 16777217 is stored as 16777216.
        if (const int* i = v.As<int>()) {
            out = static_cast<float>(*i);
            return true;
        }
        return false;
    }
};

// The enable_if fills the primary template's second parameter with void for enums only, so every
// enum type shares this one mapping.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType Type() { return {FieldKind::Enum, typeid(E), nullptr}; }
    static FieldValue To(const TypeRegistry&, E v) {
        // EnumValue carries just the number; which enum it belongs to is known from the cppType
        // that Type() gives.
        return FieldValue(EnumValue{static_cast<int>(v)});
    }
    static bool From(const TypeRegistry&, const FieldValue& v, E& out) {
        if (const EnumValue* e = v.As<EnumValue>()) {
            out = static_cast<E>(e->value);
            return true;
        }
        return false;
    }
};

// References to objects, components and interfaces. An object given for a component reference
// stands for its first component of that type.
template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Type() {
        // Only Ref<SceneObject> is an object reference. Refs to components and to interfaces share
        // the other kind and are told apart by cppType.
        return {std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                typeid(T), nullptr};
    }
    static FieldValue To(const TypeRegistry&, const Ref<T>& v) {
        Object* object = nullptr;
        // T may be an interface that does not derive from Object, so a dynamic_cast crosses over
        // to the Object side of the same instance. An empty reference gives an ObjectValue with a
        // null target.
        if (T* t = v.Get())
            object = dynamic_cast<Object*>(t);
        return FieldValue(ObjectValue{Ref<Object>(object)});
    }
    static bool From(const TypeRegistry&, const FieldValue& v, Ref<T>& out) {
        const ObjectValue* ov = v.As<ObjectValue>();
        if (!ov)
            return false;
        Object* object = ov->target.Get();
        // No target is a valid value meaning "none": it clears the reference and counts as
        // success, unlike a value of the wrong kind.
        if (!object) {
            out.Reset();
            return true;
        }
        // Tried before the component search, so a target that already is a T is taken directly.
        // Derived classes of T match too.
        if (T* t = dynamic_cast<T*>(object)) {
            out.Reset(t);
            return true;
        }
        // For Ref<SceneObject> the cast above has already decided, so the search is compiled out.
        // For other types the first match in Components() order wins: with two lights on an
        // object, a Ref to the light type gets the earlier one.
        if constexpr (!std::is_same_v<T, SceneObject>) {
            if (auto* so = dynamic_cast<SceneObject*>(object)) {
                for (const auto& c : so->Components()) {
                    if (T* t = dynamic_cast<T*>(c.get())) {
                        out.Reset(t);
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

// Assets are shared: a scene's asset table and every component using one hold it.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static FieldType Type() { return {FieldKind::Asset, typeid(T), nullptr}; }
    static FieldValue To(const TypeRegistry&, const std::shared_ptr<T>& v) {
        // shared_ptr<void> cannot take a pointer to const, so the const is cast away here;
        // ownership stays shared with the field. The name is left empty, which does not affect
        // equality because AssetValue compares the pointer alone.
        return FieldValue(AssetValue{std::const_pointer_cast<std::remove_const_t<T>>(v),
                                     typeid(std::remove_const_t<T>),
                                     {}});
    }
    static bool From(const TypeRegistry&, const FieldValue& v, std::shared_ptr<T>& out) {
        const AssetValue* av = v.As<AssetValue>();
        if (!av)
            return false;
        // A null asset clears the field whatever cppType it carries, so this test comes before the
        // type check.
        if (!av->asset) {
            out.reset();
            return true;
        }
        // The pointer is stored as void, so the static cast below is valid only if it was stored
        // as exactly this type. The typeid comparison ensures that; an asset recorded under a
        // derived type is refused.
        if (av->cppType != typeid(std::remove_const_t<T>))
            return false;
        out = std::static_pointer_cast<T>(av->asset);
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    // The element type is built recursively: std::vector<std::vector<float>> gives List, whose
    // element is List, whose element is Float.
    static FieldType Type() {
        return {FieldKind::List, typeid(std::vector<T>),
                std::make_shared<const FieldType>(FieldTraits<T>::Type())};
    }
    static FieldValue To(const TypeRegistry& r, const std::vector<T>& v) {
        ListValue list;
        list.items.reserve(v.size());
        for (const T& item : v)
            list.items.push_back(FieldTraits<T>::To(r, item));
        return FieldValue(std::move(list));
    }
    static bool From(const TypeRegistry& r, const FieldValue& v, std::vector<T>& out) {
        const ListValue* list = v.As<ListValue>();
        if (!list)
            return false;
        // Items are gathered in a separate vector and moved out at the end. If the third of five
        // does not fit, the field keeps its previous contents.
        std::vector<T> items(list->items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Converting into a local gives From a real T& even for std::vector<bool>, whose
            // elements are proxies. Each item starts from a default value, not from the element
            // previously at that index.
            T item{};
            if (!FieldTraits<T>::From(r, list->items[i], item))
                return false;
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }
};

template <>
struct FieldTraits<CallbackList> {
    static FieldType Type() { return {FieldKind::Callbacks, typeid(CallbackList), nullptr}; }
    static FieldValue To(const TypeRegistry&, const CallbackList& v) {
        // The value holds its own copy of the list, so later changes to the field do not reach it.
        return FieldValue(CallbacksValue{std::make_shared<const CallbackList>(v)});
    }
    static bool From(const TypeRegistry&, const FieldValue& v, CallbackList& out) {
        const CallbacksValue* cv = v.As<CallbacksValue>();
        if (!cv)
            return false;
        // The assignment replaces the whole list, code listeners included; a null pointer stands
        // for an empty list.
        if (cv->list)
            out = *cv->list;
        else
            out = CallbackList();
        return true;
    }
};

}  // namespace engine
