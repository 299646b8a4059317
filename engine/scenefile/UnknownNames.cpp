/*
 * Builds the tail of an error message by collecting the known names as string views and passing
 * them to DidYouMean for the closest match. Field and method messages also go through Suggest,
 * which appends the whole list, while type and enum messages stop at the closest match. The views
 * borrow strings owned by the registry or the TypeInfo, so those must stay unchanged until the
 * message is built.
 */
#include "engine/scenefile/UnknownNames.h"

#include <vector>

#include "engine/core/Suggestion.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

std::string UnknownTypeMessage(const TypeRegistry& registry, std::string_view name) {
    std::vector<std::string_view> names;
    for (const auto& type : registry.Types())
        names.push_back(type->name);
    return "unknown type \"" + std::string(name) + "\"" + DidYouMean(name, names);
}

namespace {
std::string Suggest(std::string_view name, const std::vector<std::string_view>& names,
                    const char* what) {
    // With no names to list, a type without fields ends in "; it has no fields" rather than an
    // empty list.
    return DidYouMean(name, names) + (names.empty()
                                          ? std::string("; it has no ") + what
                                          : std::string("; its ") + what + ": " + ListNames(names));
}
}  // namespace

std::string FieldSuggestion(const TypeRegistry& registry, const TypeInfo& type,
                            std::string_view name) {
    std::vector<const FieldInfo*> fields;
    // AllFields puts bases first, so inherited fields lead the printed list.
    registry.AllFields(type, fields);
    std::vector<std::string_view> names;
    for (const FieldInfo* field : fields)
        names.push_back(field->name);
    return Suggest(name, names, "fields");
}

std::string RecordFieldSuggestion(const TypeInfo& record, std::string_view name) {
    std::vector<std::string_view> names;
    for (const FieldInfo& field : record.fields)
        names.push_back(field.name);
    return Suggest(name, names, "fields");
}

std::string UnknownFieldMessage(const TypeRegistry& registry, const TypeInfo& type,
                                std::string_view name) {
    return "type " + type.name + " has no field \"" + std::string(name) + "\"" +
           FieldSuggestion(registry, type, name);
}

std::string UnknownMethodMessage(const TypeRegistry& registry, const TypeInfo& type,
                                 std::string_view name) {
    std::vector<std::string_view> names;
    // Own methods come first, then those of the first base at each step; a type without bases, or
    // a base name Find does not know, ends the walk.
    for (const TypeInfo* t = &type; t;) {
        for (const MethodInfo& method : t->methods)
            names.push_back(method.name);
        t = t->bases.empty() ? nullptr : registry.Find(t->bases.front());
    }
    return "type " + type.name + " has no method \"" + std::string(name) + "\"" +
           Suggest(name, names, "methods");
}

std::string EnumMemberSuggestion(const TypeInfo& type, std::string_view name) {
    std::vector<std::string_view> names;
    for (const auto& member : type.enumMembers)
        names.push_back(member.first);
    return DidYouMean(name, names);
}

}  // namespace engine
