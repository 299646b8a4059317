/*
 * Computes the world-space box of a mesh under its object's transform, scale included, and
 * registers the renderer's four fields by name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    // Without a mesh the box shrinks to the object's origin with zero extents.
    if (!mesh)
        return Bounds(m.MultiplyPoint3x4(Vector3::zero), Vector3::zero);
    const Bounds& local = mesh->GetBounds();
    const Vector3 centre = m.MultiplyPoint3x4(local.center);
    // Extents of a turned box: each world axis gathers |M| times the local extents.
    Vector3 ext;
    for (int row = 0; row < 3; ++row) {
        // Absolute values keep opposite signs from cancelling: extents of 0.5 turned 45 degrees
        // about Y give 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along x.
        ext[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                   std::fabs(m(row, 2)) * local.extents.z;
    }
    Bounds b;
    b.center = centre;
    b.extents = ext;
    return b;
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Setting("mesh", &MeshRenderer::mesh);
    type.Setting("material", &MeshRenderer::material);
    type.Setting("castShadows", &MeshRenderer::castShadows);
    type.Setting("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
