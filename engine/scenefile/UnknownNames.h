#pragma once

#include <string>
#include <string_view>

namespace engine {

class TypeRegistry;
struct TypeInfo;

// The messages for a name the type registry does not know, the same wherever the name was
// written (scene files, scenario events and probes): the closest known name as "did you mean",
// and for fields the list of valid ones.

// unknown type "TPControler" (did you mean "TPController"?)
std::string UnknownTypeMessage(const TypeRegistry& registry, std::string_view name);
// type TPController has no field "jumpHigth" (did you mean "jumpHeight"?); its fields: ...
std::string UnknownFieldMessage(const TypeRegistry& registry, const TypeInfo& type,
                                std::string_view name);
// type TPController has no method "jmp" (did you mean "Jump"?); its methods: ...
std::string UnknownMethodMessage(const TypeRegistry& registry, const TypeInfo& type,
                                 std::string_view name);
// The tail of such a field message, for messages worded otherwise:
// " (did you mean \"jumpHeight\"?); its fields: ..."
std::string FieldSuggestion(const TypeRegistry& registry, const TypeInfo& type,
                            std::string_view name);
// The same for a record's own fields (records have no bases).
std::string RecordFieldSuggestion(const TypeInfo& record, std::string_view name);
// " (did you mean \"Idle\"?)" for an enum member of `type`, or empty.
std::string EnumMemberSuggestion(const TypeInfo& type, std::string_view name);

}  // namespace engine
