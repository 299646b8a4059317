#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/utility/ArgumentError.h"
#include "game/utility/BoxPoint.h"
#include "game/utility/ClipPlanePoints.h"
#include "game/utility/HitBarPoints.h"

namespace engine {
class BoxCollider;
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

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
    // The corners of the camera's near plane as if the camera stood at `pos`, each pushed out
    // from the plane's centre by the factor 1 + clipPlaneMargin.
    static ClipPlanePoints NearClipPlanePoints(const engine::Camera& camera, engine::Vector3 pos,
                                               float clipPlaneMargin);
    // Which of three probes from the torso towards the box's top, centre and bottom are blocked
    // by something on `mask`; each hit's object name goes to the debug log.
    static HitBarPoints GetBoundPoint(const engine::BoxCollider& boxCollider,
                                      const engine::Transform& torso, engine::LayerMask mask);
    // World positions of the box's centre and of the middles of its top and bottom faces.
    static BoxPoint GetBoxPoint(const engine::BoxCollider& boxCollider);
    // The box's size scaled by its object's world scale, m.
    static engine::Vector3 BoxSize(const engine::BoxCollider& boxCollider);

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
    // Makes every rigid body below the root of `transform`'s hierarchy kinematic (value true) or
    // dynamic, and sets the collider at the same position in the hierarchy's collider list
    // enabled when dynamic. The root's own body and collider (position 0) are left alone; bodies
    // without a matching collider only change their body.
    static void SetKinematic(engine::Transform& transform, bool value);
    // Component-wise mean; the zero vector for no vectors.
    static engine::Vector3 CenterOfVectors(const std::vector<engine::Vector3>& vectors);
};

}  // namespace Tarnwick::Utility
