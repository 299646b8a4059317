/*
 * Names the field kinds for display and defines equality for field types and values. Comparing two
 * FieldValues descends through records and lists item by item, and into the contents of callback
 * lists.
 */
#include "engine/scenefile/FieldValue.h"

#include "engine/scenefile/CallbackList.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "Color";
        case FieldKind::LayerMask:
            return "layer mask";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::Record:
            return "record";
        case FieldKind::List:
            return "list";
        case FieldKind::Callbacks:
            return "callback list";
    }
    // The switch has no default label; a number outside the enumerators, as from a cast, ends
    // here.
    return "?";
}

bool FieldType::operator==(const FieldType& o) const {
    if (kind != o.kind || cppType != o.cppType)
        return false;
    // Without an element on both sides there is nothing to dereference: two nulls are equal, a
    // null and a non-null are not.
    if (!element || !o.element)
        return element == o.element;
    // Compares what the pointers hold, since each Type() call for a list allocates a new element.
    return *element == *o.element;
}

bool RecordValue::operator==(const RecordValue& o) const {
    return cppType == o.cppType && fields == o.fields;
}
bool ListValue::operator==(const ListValue& o) const {
    return items == o.items;
}
bool CallbacksValue::operator==(const CallbacksValue& o) const {
    if (!list || !o.list)
        return list == o.list;
    return *list == *o.list;
}
bool FieldValue::operator==(const FieldValue& o) const {
    // Variants are equal only when they hold the same alternative, so int 1 differs from float
    // 1.0; two empty values are equal.
    return data == o.data;
}

}  // namespace engine
