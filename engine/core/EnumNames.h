#pragma once
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Enums whose member names scene files, probes and the inspector use, declared once:
//
//     TARNWICK_ENUM(ForceMode, int, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)
//
// declares `enum class ForceMode : int {...}` and, found by argument-dependent lookup,
// `EnumMemberList(ForceMode)`: the member list as written. TypeRegistry::AddEnum<E>(name) reads the
// names and values from it, so they are never typed a second time. Members take an optional
// whole-number value (`= 5`, `= -1`, `= 0x10`); members without one follow the previous by one.
// Inside a class use TARNWICK_MEMBER_ENUM (the list function is a hidden friend there).
#define TARNWICK_ENUM(Name, Underlying, ...)                   \
    enum class Name : Underlying { __VA_ARGS__ };              \
    constexpr std::string_view EnumMemberList(Name) noexcept { \
        return #__VA_ARGS__;                                   \
    }
#define TARNWICK_MEMBER_ENUM(Name, Underlying, ...)                   \
    enum class Name : Underlying { __VA_ARGS__ };                     \
    friend constexpr std::string_view EnumMemberList(Name) noexcept { \
        return #__VA_ARGS__;                                          \
    }

namespace engine {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMemberList(e) } -> std::convertible_to<std::string_view>;
};

// The members of a TARNWICK_ENUM as (name, value) pairs, in declaration order.
inline std::vector<std::pair<std::string, int>> ParseEnumMembers(std::string_view list) {
    std::vector<std::pair<std::string, int>> members;
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    };
    int next = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (item.empty())
            continue;  // a trailing comma
        const std::size_t eq = item.find('=');
        std::string name(trim(item.substr(0, eq)));
        if (eq != std::string_view::npos) {
            const std::string value(trim(item.substr(eq + 1)));
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 0);
            assert(end && *end == '\0' && "TARNWICK_ENUM values must be whole-number literals");
            next = static_cast<int>(v);
        }
        members.emplace_back(std::move(name), next);
        ++next;
    }
    return members;
}

template <NamedEnum E>
std::vector<std::pair<std::string, int>> EnumMembers() {
    return ParseEnumMembers(EnumMemberList(E{}));
}

}  // namespace engine
