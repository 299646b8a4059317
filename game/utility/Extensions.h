#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/utility/ArgumentError.h"

namespace engine {
class SceneObject;
}

namespace Tarnwick::Utility {

// Scene and geometry helpers.
struct Extensions {
    Extensions() = delete;

    // A new array: the elements of arrayInitial followed by those of arrayToAppend.
    // Throws ArgumentNullError "The appended object cannot be null" when arrayToAppend is null.
    template <class T>
    static std::vector<T> Append(const std::vector<T>& arrayInitial,
                                 const std::vector<T>* arrayToAppend) {
        if (arrayToAppend == nullptr)
            throw ArgumentNullError("The appended object cannot be null");
        std::vector<T> result;
        result.reserve(arrayInitial.size() + arrayToAppend->size());
        result.insert(result.end(), arrayInitial.begin(), arrayInitial.end());
        result.insert(result.end(), arrayToAppend->begin(), arrayToAppend->end());
        return result;
    }
    // Texts are not arrays of elements: always throws ArgumentError "The argument must be an
    // enumerable".
    static std::vector<char> Append(std::string_view arrayInitial, std::string_view arrayToAppend);

    // Each component (degrees) brought towards (-180, 180] by one correction of 360 at most:
    // 190 -> -170, but 540 -> 180 and 900 -> 540.
    static engine::Vector3 NormalizeAngle(engine::Vector3 eulerAngle);
    // otherVector - vector.
    static engine::Vector3 Difference(engine::Vector3 vector, engine::Vector3 otherVector);
    // Sets the active flag of every direct child (not the object, not deeper descendants).
    static void SetActiveChildren(engine::SceneObject& gameObject, bool value);
    // Sets the layer (0..31) of the object and of all its descendants.
    static void SetLayerRecursively(engine::SceneObject& gameObject, int layer);
    // Wraps the angle (degrees) into [-360, 360] by whole turns, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // True when the two flag values share a set bit. Throws ArgumentError "Type Mismatch" when
    // they are values of different enumerations.
    template <class Keys, class Flag>
    requires std::is_enum_v<Keys> && std::is_enum_v<Flag>
    static bool Contains(Keys keys, Flag flag) {
        if constexpr (!std::is_same_v<Keys, Flag>) {
            throw ArgumentError("Type Mismatch");
        } else {
            const auto a =
                static_cast<std::uint64_t>(static_cast<std::underlying_type_t<Keys>>(keys));
            const auto b =
                static_cast<std::uint64_t>(static_cast<std::underlying_type_t<Flag>>(flag));
            return (a & b) != 0;
        }
    }

    // Inserts a blank before every upper-case letter that is not the first character and does not
    // follow a blank: "AddSpaces" -> "Add Spaces". Latin and Cyrillic capitals count (UTF-8).
    static std::string AddSpaces(std::string_view text);
    // Component-wise mean; the zero vector for no vectors.
    static engine::Vector3 CenterOfVectors(const std::vector<engine::Vector3>& vectors);
};

}  // namespace Tarnwick::Utility
