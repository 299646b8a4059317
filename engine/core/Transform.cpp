/*
 * Keeps each object's pose relative to its parent and works out world values by walking up the
 * parent chain. World setters first convert their input to the parent's frame; setters refuse bad
 * values, store the local one and call Touch, which raises the version and drops the cached world
 * pose of the whole subtree. Rotation and Position fill those caches again on demand. SetParent
 * and Unlink keep parent_ and the parent's children_ in step, and both must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// An axis scaled to zero has no inverse. Answering 0 keeps infinities and NaN out of the result,
// and points on that axis map back to 0.
float SafeInverse(float s) {
    return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f;
}
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
}  // namespace

Vector3 Transform::Position() const {
    if (!parent_)
        return localPosition_;
    // The position must not be marked valid while the rotation is invalid: InvalidateWorld looks
    // at worldValid_ alone and would return early, leaving a stale position behind.
    if (!worldValid_)
        (void)Rotation();  // validates the chain above: keeps the cache rule of InvalidateWorld
    if (!worldPositionValid_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldPositionValid_ = true;
    }
    return worldPosition_;
}

// The flags fall before the descent, and children that are already invalid end it early. Moving a
// parent ten times with no read in between therefore walks the subtree once.
void Transform::InvalidateWorldTree() {
    worldValid_ = false;
    worldPositionValid_ = false;
    for (Transform* child : children_)
        child->InvalidateWorld();
}

bool Transform::Refused(const Vector3& value, const char* what) {
    if (Finite(value) && std::fabs(value.x) <= MAX_EXTENT && std::fabs(value.y) <= MAX_EXTENT &&
        std::fabs(value.z) <= MAX_EXTENT)
        return false;
    // Handed to the other overload so that the log speaks of NaN or infinity and not of the range.
    // Both share reportedRefusal_, so an object logs one refusal in total.
    if (!Finite(value))
        return Refused(false, what);
    // Past a million metres a float keeps less than 6 cm of precision, and nothing of the game
    // goes there on purpose: a setting far out of its range is pushing the object.
    if (!reportedRefusal_) {
        reportedRefusal_ = true;
        char limit[64];
        std::snprintf(limit, sizeof limit, "%.0f%s", static_cast<double>(MAX_EXTENT),
                      std::string_view(what) == "position" ? " m from the origin" : "");
        DebugLog::Error("Transform of \"" + GetSceneObject().Path() + "\": a " + what +
                        " of more than " + limit +
                        " on an axis was refused; the object keeps its last pose");
    }
    return true;
}

bool Transform::Refused(bool finite, const char* what) {
    if (finite)
        return false;
    // Once per object: a broken value upstream tends to arrive every frame.
    if (!reportedRefusal_) {
        reportedRefusal_ = true;
        DebugLog::Error("Transform of \"" + GetSceneObject().Path() + "\": a non-finite " + what +
                        " (NaN or infinity) was refused; the object keeps its last pose");
    }
    return true;
}

void Transform::SetPosition(const Vector3& position) {
    // The version rises only once both the world and the local value have passed, so a refused
    // call leaves pose, caches and version as they were.
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(position) : position;
    // The local value is only checked for finiteness: under a parent scaled very small it may
    // lie far out while the world position is sound.
    if (Refused(position, "position") || Refused(Finite(local), "position"))
        return;
    localPosition_ = local;
    Touch();
}

Quaternion Transform::Rotation() const {
    if (!worldValid_) {
        // The recursive call makes every ancestor's rotation valid before this one is marked,
        // which is the rule that lets an invalidation stop early.
        worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
        worldValid_ = true;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so the local one is inverse(parent) * world. Normalising
    // keeps rounding errors from building up over repeated calls.
    const Quaternion local =
        (parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation.Normalized())
            .Normalized();
    // The input is checked as well as the result, so a broken quaternion is refused whatever
    // normalising makes of it.
    if (Refused(Finite(rotation) && Finite(local), "rotation"))
        return;
    localRotation_ = local;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::EulerAngles() const {
    return Rotation().EulerAngles();
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetLocalPosition(const Vector3& position) {
    if (Refused(position, "position"))
        return;
    localPosition_ = position;
    Touch();
}

// Does not use Touch, which would raise the version and look like a move. The caches still have to
// go, since they may hold the pose being replaced. Scale is not part of the saved state, so a
// scale changed in between stays changed.
void Transform::RestoreLocalPose(const LocalPoseState& state) {
    localPosition_ = state.position;
    localRotation_ = state.rotation;  // as saved: normalising again could change its last bits
    version_ = state.version;
    InvalidateWorld();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    const Quaternion local = rotation.Normalized();
    if (Refused(Finite(rotation) && Finite(local), "rotation"))
        return;
    localRotation_ = local;
    Touch();
}

Vector3 Transform::LocalEulerAngles() const {
    return localRotation_.EulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (Refused(scale, "scale"))
        return;
    localScale_ = scale;
    Touch();
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::forward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::up;
}

void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scale first, then rotation, then offset, and then the same in each parent. Unrotated, with
    // scale 2 and local position 5 on x, a point at 1 lands at 1 * 2 + 5 = 7.
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, point) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Undoes TransformPoint in reverse, starting at the root: the 7 of that example becomes (7 -
    // 5) / 2 = 1.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                        localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    // Like TransformPoint without the offset, as a vector has length and direction but no place.
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, vector);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
    return InverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so the local one acts on a point first.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - Position();
    // Less than a micrometre away there is no usable direction, so the rotation stays.
    if (direction.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the world
        // case, about the fixed world axes.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::Translate(const Vector3& offset, Space space) {
    // TransformDirection ignores scale, so an offset of 1 along an own axis moves the object one
    // world metre even when it is scaled.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return true;
    // Climbs from the new parent to its root; meeting this transform on the way would close a
    // loop. This runs before anything changes, so a refusal has no effect. A null parent skips the
    // loop and makes the object a root.
    for (Transform* p = parent; p != nullptr; p = p->parent_) {
        if (p == this)
            return false;
    }
    // Read while the old parent is still linked, because the local values mean something else
    // under the new one.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    Unlink();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    // Needed even after Unlink, which returns at once for a root and so leaves its caches valid.
    InvalidateWorld();
    GetSceneObject().UpdateActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // With a world scale of 1 under a parent of scale 2 the local scale becomes 0.5. Where the
        // parent's scale is zero the local one becomes 0.
        localScale_ = parent_ ? InverseScale(scale, parent_->LossyScale()) : scale;
    }
    // Covers the scale written directly above, and raises the version when the local pose was kept
    // and only the parent changed.
    Touch();
    GetSceneObject().OnParentChanged();
    return true;
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    Unlink();
    GetSceneObject().UpdateActiveInHierarchy();
}

void Transform::Unlink() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // Removes without reordering, so the other siblings keep their sequence for GetChild and
    // SiblingIndex.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    InvalidateWorld();
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    // Each part of the path is matched against direct children only, so a single name does not
    // reach grandchildren; FindDeep does that. The first child with a matching name is followed
    // and its namesakes are not tried. An empty path returns this transform.
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->Name() == part) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    // All direct children are compared before any is entered, so a near match wins over one deeper
    // in an earlier branch.
    for (Transform* child : children_) {
        if (child->Name() == name)
            return child;
    }
    for (Transform* child : children_) {
        if (Transform* found = child->FindDeep(name))
            return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
