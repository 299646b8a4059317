#pragma once
#include <stdexcept>
#include <string>

namespace Tarnwick::Utility {

// A caller passed an argument the operation cannot work with.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message) : std::invalid_argument(message) {}
};

// A required argument was missing (null).
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(const std::string& message) : ArgumentError(message) {}
};

}  // namespace Tarnwick::Utility
