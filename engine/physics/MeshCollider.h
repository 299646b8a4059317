#pragma once
#include <cstdint>
#include <vector>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh in the object's local frame. Non-convex meshes are for static and kinematic
// objects only and are one-sided for casts (the side the triangles' winding faces); on a
// dynamic body the mesh is used as its convex hull whatever `convex` says.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    // Vertices in metres; three indices per triangle. Indices outside the vertex list or
    // non-finite vertices are reported and the old mesh is kept, like every other setter.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // Use the convex hull of the vertices instead of the triangles.
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    engine::Bounds LocalBounds() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<MeshCollider>& type);
};

}  // namespace engine
