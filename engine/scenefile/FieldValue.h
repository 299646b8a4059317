#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct TypeInfo;
class CallbackList;

// What a registered field holds. Scene files, the inspector and scenarios read and write fields
// through these kinds only.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,  // member names, see TypeInfo::enumMembers
    Vector2,
    Vector3,
    Rotation,  // a Quaternion, written as Euler degrees
    Color,
    LayerMask,     // a number or a list of layer names
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<T>, T a registered component or interface type
    Asset,         // std::shared_ptr<T>, T a registered asset kind (materials, clips, templates...)
    Curve,         // AnimationCurve, inline keys or the name of a curve asset
    Record,        // a registered value record (small settings struct) held by value
    List,          // std::vector of any of these
    Callbacks,     // CallbackList
};
const char* FieldKindName(FieldKind kind);

// The full type of a field: its kind plus, for enums, references, assets and records, the C++
// type it names (looked up in the registry when needed, so registration order does not matter),
// and for lists the element type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::type_index cppType = typeid(void);
    std::shared_ptr<const FieldType> element;  // lists only

    bool operator==(const FieldType& o) const;
};

// Values of the kinds above, as they travel between files, the registry and the scenario runner.
struct EnumValue {
    int value = 0;
    bool operator==(const EnumValue&) const = default;
};
struct ObjectValue {
    Ref<Object> target;  // a SceneObject or a Component; null for "none"
    bool operator==(const ObjectValue&) const = default;
};
struct AssetValue {
    std::shared_ptr<void> asset;  // null for "none"
    std::type_index cppType = typeid(void);
    std::string name;  // as written in the file; may be empty for assets made in code
    bool operator==(const AssetValue& o) const { return asset == o.asset; }
};
struct FieldValue;
struct RecordValue {
    std::type_index cppType = typeid(void);
    std::vector<FieldValue> fields;  // in the record type's field order
    bool operator==(const RecordValue& o) const;
};
struct ListValue {
    std::vector<FieldValue> items;
    bool operator==(const ListValue& o) const;
};
struct CallbacksValue {
    std::shared_ptr<const CallbackList> list;
    bool operator==(const CallbacksValue& o) const;
};

struct FieldValue {
    using Data = std::variant<std::monostate, bool, int, float, std::string, EnumValue, Vector2,
                              Vector3, Quaternion, Color, LayerMask, ObjectValue, AssetValue,
                              AnimationCurve, RecordValue, ListValue, CallbacksValue>;
    Data data;

    FieldValue() = default;
    template <class T>
    requires std::is_constructible_v<Data, T&&> &&
        (!std::is_same_v<std::remove_cvref_t<T>, FieldValue>)FieldValue(T&& v)
        : data(std::forward<T>(v)) {}
    FieldValue(const char* text) : data(std::string(text)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&data);
    }
    bool operator==(const FieldValue& o) const;
};

}  // namespace engine
