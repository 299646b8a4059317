#pragma once
#include <string_view>

namespace Tarnwick::Utility {

// The unqualified name of T ("ShakeCamera" for Tarnwick::Runtime::ShakeCamera), read from the
// compiler's description of this function, so no type has to spell its own name.
template <class T>
constexpr std::string_view ShortTypeName() {
    std::string_view text = __PRETTY_FUNCTION__;
    // GCC: "... [with T = A::B; std::string_view = ...]"; Clang: "... [T = A::B]".
    std::size_t start = text.find("T = ");
    if (start == std::string_view::npos)
        return text;
    start += 4;
    std::size_t end = text.find_first_of(";]", start);
    std::string_view name = text.substr(start, end - start);
    // Drop namespaces, but not inside template arguments.
    std::size_t depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace Tarnwick::Utility
