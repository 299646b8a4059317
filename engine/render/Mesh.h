#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuHandle.h"

namespace engine {

// The built-in shapes, sized as level designers expect: a 1 m cube, a sphere 1 m across, a
// capsule and a cylinder 2 m tall and 1 m across (standing along Y), a 10 x 10 m plane facing up
// and a 1 x 1 m quad facing -Z (towards a camera looking down +Z).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Triangle geometry in object space. Triangles are index triples wound so that
// Cross(b - a, c - a) points out of the surface (clockwise when seen from outside in this
// left-handed frame). Normals, uv and colours are optional per-vertex arrays: empty, or as long
// as `vertices`. Call MarkChanged() after editing so that bounds and the GPU copy follow.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> triangles;

    // Recomputes bounds and bumps the version. Indices past the vertex array are a bug in the
    // producer; they are reported by Validate().
    void MarkChanged();
    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    const Bounds& GetBounds() const { return bounds_; }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Empty when the arrays are consistent, else what is wrong.
    std::string Validate() const;

    std::uint32_t Version() const { return version_; }
    GpuHandle& Gpu() const { return gpu_; }

    // New meshes of the given shape and size (metres).
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size);
    static std::shared_ptr<Mesh> CreateSphere(float radius, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> CreateCapsule(float radius, float height, int segments = 24,
                                               int capRings = 8);
    static std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int segments = 24);
    // A grid in the XZ plane facing +Y, centred on the origin; uv 0..1 over the whole plane.
    static std::shared_ptr<Mesh> CreatePlane(float sizeX, float sizeZ, int cellsX = 10,
                                             int cellsZ = 10);
    static std::shared_ptr<Mesh> CreateQuad(float width, float height);
    // A wedge (ramp) rising along +Z: `size.y` high at z = +size.z/2, 0 at -size.z/2.
    static std::shared_ptr<Mesh> CreateRamp(const Vector3& size);

    // The shared built-in primitive of each type (one instance each; do not edit it).
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    // Name as scene files write it ("Cube", "Sphere", ...); false when unknown.
    static bool PrimitiveFromName(const std::string& name, PrimitiveType& out);

    // Wavefront OBJ (v, vt, vn, f with polygons fanned into triangles). Faces wound
    // counter-clockwise in the file's right-handed frame are mirrored into this left-handed one by
    // negating z. Returns null and fills `error` (file, line, reason) on bad input.
    static std::shared_ptr<Mesh> LoadObj(const std::string& path, std::string& error);

private:
    Bounds bounds_;
    std::uint32_t version_ = 1;
    mutable GpuHandle gpu_;
};

}  // namespace engine
