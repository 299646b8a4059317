/*
 * Keeps the triangle mesh of a collider and reports a shape change once new data is in place.
 * SetMesh checks its whole input before touching the members, so vertices and indices are replaced
 * together or not at all.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/scenefile/TypeRegistry.h"

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    // Two empty lists pass, since 0 % 3 is 0 and both loops are skipped; that clears the mesh.
    bool ok = indices.size() % 3 == 0;
    for (std::uint32_t i : indices)
        ok = ok && i < vertices.size();
    for (const Vector3& v : vertices)
        ok = ok && detail::IsFinite(v);
    if (!ok) {
        detail::ReportRejected(*this, "MeshCollider",
                               "SetMesh: indices must come in threes and name existing vertices, "
                               "vertices must be finite; the old mesh is kept");
        return;
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    ShapeChanged();
}

engine::Bounds MeshCollider::LocalBounds() const {
    if (vertices_.empty())
        return {};
    // Starts at a real vertex, not at a default box, so a mesh far from the local origin does not
    // get bounds stretched to reach it.
    engine::Bounds b(vertices_.front(), Vector3::zero);
    for (const Vector3& v : vertices_)
        b.Encapsulate(v);
    return b;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Setting("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);
}

}  // namespace engine
