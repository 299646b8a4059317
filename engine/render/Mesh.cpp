/*
 * Builds triangle meshes from formulas or from OBJ text, and keeps bounds and version in step with
 * the geometry. The shape generators add vertices with known normals through the Add helpers and
 * end in Finish, which corrects the winding and calls MarkChanged. LoadObj sets the winding itself
 * while reading. Code that edits the vertex or index arrays directly must call MarkChanged
 * afterwards, because that refreshes the bounds and raises the version.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/math/Mathf.h"

namespace engine {

Mesh::~Mesh() {
    // False marks the handle as a mesh rather than a texture.
    ReleaseGpuHandle(gpu_, false);
}

void Mesh::MarkChanged() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        // Starts from a real vertex rather than zero, so that a mesh far from the origin does not
        // get bounds stretched to include it.
        Vector3 lo = vertices[0];
        Vector3 hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
    // A GPU copy remembers the version it was made from, so without this step an edited mesh would
    // go on being drawn from the old copy.
    ++version_;
}

// Sums the face normals at each vertex. Triangles that share a vertex come out smooth across it;
// those with their own copies of a corner stay faceted. It ends in MarkChanged, so callers need
// not add that.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Triangles with a bad index are skipped, so this can run on a mesh that has not passed
        // Validate.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // Unnormalised: longer for bigger triangles, so the sum is area-weighted.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    MarkChanged();
}

// Returns the first problem found, or an empty string for a consistent mesh. Normals, uv and
// colors are optional: each is either empty or has one entry per vertex.
std::string Mesh::Validate() const {
    const std::size_t n = vertices.size();
    if (triangles.size() % 3 != 0)
        return "triangle index count " + std::to_string(triangles.size()) +
               " is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= n)
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) +
                   " is past the " + std::to_string(n) + " vertices";
    }
    if (!normals.empty() && normals.size() != n)
        return "normals: " + std::to_string(normals.size()) + " for " + std::to_string(n) +
               " vertices";
    if (!uv.empty() && uv.size() != n)
        return "uv: " + std::to_string(uv.size()) + " for " + std::to_string(n) + " vertices";
    if (!colors.empty() && colors.size() != n)
        return "colors: " + std::to_string(colors.size()) + " for " + std::to_string(n) +
               " vertices";
    return {};
}

namespace {

// Generators below only need to get the triangles right as sets of three vertices; this turns
// each one so that its winding agrees with the analytic vertex normals.
void OrientToNormals(Mesh& mesh) {
    // Needs valid indices and a normal for each vertex, since nothing is checked here.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const std::uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1],
                            c = mesh.triangles[i + 2];
        const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a],
                                            mesh.vertices[c] - mesh.vertices[a]);
        const Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        // A negative dot product means the face looks away from its normals; swapping two corners
        // turns it round. In CreateQuad the corners run so that the cross product points to +Z
        // while the normal is -Z, so (0, 1, 2) becomes (0, 2, 1).
        if (Vector3::Dot(face, n) < 0.0f)
            std::swap(mesh.triangles[i + 1], mesh.triangles[i + 2]);
    }
}

// Grows the three arrays together so that one index fits them all, and returns that index for
// building triangles.
std::uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Corners must follow each other around the quad; it is split along the diagonal from a to c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

// A flat face of four corners in order around it.
void AddFace(Mesh& m, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
             const Vector3& normal) {
    // Each face gets four vertices of its own, so neighbouring faces keep separate normals and the
    // edges stay hard.
    const std::uint32_t a = AddVertex(m, p0, normal, {0, 0});
    const std::uint32_t b = AddVertex(m, p1, normal, {1, 0});
    const std::uint32_t c = AddVertex(m, p2, normal, {1, 1});
    const std::uint32_t d = AddVertex(m, p3, normal, {0, 1});
    AddQuad(m, a, b, c, d);
}

// Rings of a surface of revolution about Y: each ring is (y, radius, normal y, normal radial).
struct RingSample {
    // v is the texture coordinate shared by the whole ring.
    float y, radius, ny, nr, v;
};

// Places segments + 1 vertices on each ring. The first and last share a position but have u = 0
// and u = 1, so a texture wraps once around without running backwards through the last cell.
void AddRevolution(Mesh& m, const std::vector<RingSample>& rings, int segments) {
    // Offsets the indices, so the surface can be added to a mesh that already has vertices.
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    for (const RingSample& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float angle = u * 2.0f * Mathf::PI;
            const float cx = std::sin(angle), cz = std::cos(angle);
            AddVertex(m, {cx * r.radius, r.y, cz * r.radius},
                      Vector3(cx * r.nr, r.ny, cz * r.nr).Normalized(), {u, r.v});
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            // With 8 segments the stride is 9: ring 1, segment 2 gives a = 11 and the quad 11, 12,
            // 21, 20.
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + s;
            AddQuad(m, a, a + 1, a + 1 + stride, a + stride);
        }
    }
}

// The rim vertices are separate from those of the side wall, so the cap is lit flat and the edge
// stays sharp. Both caps come out with the same corner order; Finish turns the one that disagrees
// with ny.
void AddCap(Mesh& m, float y, float radius, float ny, int segments) {
    const std::uint32_t centre = AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / segments * 2.0f * Mathf::PI;
        const float cx = std::sin(angle), cz = std::cos(angle);
        AddVertex(m, {cx * radius, y, cz * radius}, {0, ny, 0},
                  {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
    }
    // The last triangle ends at centre + 1 + segments, the rim vertex that repeats the first one
    // with the same position.
    for (int s = 0; s < segments; ++s)
        m.triangles.insert(m.triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Last step of each shape generator. The winding is settled before MarkChanged, so the new version
// describes the final triangles.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    OrientToNormals(*m);
    m->MarkChanged();
    return m;
}

}  // namespace

// Centred on the origin, with 24 vertices instead of 8 because each face needs its own normals and
// uv.
std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vector3 h = size * 0.5f;
    AddFace(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            Vector3::back);
    AddFace(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z},
            Vector3::forward);
    AddFace(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z},
            Vector3::left);
    AddFace(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z},
            Vector3::right);
    AddFace(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z},
            Vector3::up);
    AddFace(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z},
            Vector3::down);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    segments = Mathf::Max(segments, 3);
    // Two rings is the least that puts a circle between the poles; with one, every triangle would
    // collapse.
    rings = Mathf::Max(rings, 2);
    auto m = std::make_shared<Mesh>("Sphere");
    std::vector<RingSample> samples;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the top pole (0) to the bottom pole (PI). With 4 rings, r = 2 is the equator,
        // with the full radius and v = 0.5.
        const float phi = static_cast<float>(r) / rings * Mathf::PI;
        samples.push_back({std::cos(phi) * radius, std::sin(phi) * radius, std::cos(phi),
                           std::sin(phi), 1.0f - static_cast<float>(r) / rings});
    }
    AddRevolution(*m, samples, segments);
    // Degenerate triangles at the poles have zero area; drop them so that normals stay clean.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
        const Vector3& a = m->vertices[m->triangles[i]];
        const Vector3& b = m->vertices[m->triangles[i + 1]];
        const Vector3& c = m->vertices[m->triangles[i + 2]];
        // Compares against a small limit because sin(PI) in float is not exactly 0, so the pole
        // ring is not quite a point. The squared cross product is four times the squared area. At
        // a pole, one triangle of each quad goes and the other stays.
        if (Vector3::Cross(b - a, c - a).SqrMagnitude() > 1e-14f)
            kept.insert(kept.end(), {m->triangles[i], m->triangles[i + 1], m->triangles[i + 2]});
    }
    m->triangles = std::move(kept);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
    segments = Mathf::Max(segments, 3);
    capRings = Mathf::Max(capRings, 1);
    radius = Mathf::Max(radius, 0.0f);
    // A capsule shorter than its diameter is a sphere.
    const float half = Mathf::Max(height * 0.5f - radius, 0.0f);
    auto m = std::make_shared<Mesh>("Capsule");
    std::vector<RingSample> samples;
    // Full height after clamping. For radius 0.5 and height 2, half is 0.5 and total is 2, so
    // v(0.5) = 1.5 / 2 = 0.75. The check in v avoids dividing by zero when radius and height are
    // both 0.
    const float total = 2.0f * half + 2.0f * radius;
    auto v = [&](float y) { return total > 0.0f ? (y + half + radius) / total : 0.0f; };
    for (int r = 0; r <= capRings; ++r) {
        const float phi = static_cast<float>(r) / capRings * Mathf::PI * 0.5f;
        const float y = half + std::cos(phi) * radius;
        samples.push_back({y, std::sin(phi) * radius, std::cos(phi), std::sin(phi), v(y)});
    }
    // The equator is written twice, at +half and at -half. The band between the two rings is the
    // straight wall; when half is 0 the rings coincide and the filter below removes that band.
    for (int r = 0; r <= capRings; ++r) {
        const float phi = Mathf::PI * 0.5f + static_cast<float>(r) / capRings * Mathf::PI * 0.5f;
        const float y = -half + std::cos(phi) * radius;
        samples.push_back({y, std::sin(phi) * radius, std::cos(phi), std::sin(phi), v(y)});
    }
    AddRevolution(*m, samples, segments);
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
        const Vector3& a = m->vertices[m->triangles[i]];
        const Vector3& b = m->vertices[m->triangles[i + 1]];
        const Vector3& c = m->vertices[m->triangles[i + 2]];
        if (Vector3::Cross(b - a, c - a).SqrMagnitude() > 1e-14f)
            kept.insert(kept.end(), {m->triangles[i], m->triangles[i + 1], m->triangles[i + 2]});
    }
    m->triangles = std::move(kept);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = Mathf::Max(segments, 3);
    auto m = std::make_shared<Mesh>("Cylinder");
    const float h = height * 0.5f;
    // Two rings are enough for a straight wall. Their normals are purely radial (ny 0, nr 1), and
    // v runs from 1 at the top to 0 at the bottom.
    AddRevolution(*m, {{h, radius, 0, 1, 1}, {-h, radius, 0, 1, 0}}, segments);
    AddCap(*m, h, radius, 1.0f, segments);
    AddCap(*m, -h, radius, -1.0f, segments);
    return Finish(m);
}

// Lies at y = 0, centred on the origin and facing up. The uv run 0 to 1 over the whole plane, not
// per cell. With 2 by 3 cells there are 3 x 4 = 12 vertices and 12 triangles.
std::shared_ptr<Mesh> Mesh::CreatePlane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    cellsX = Mathf::Max(cellsX, 1);
    cellsZ = Mathf::Max(cellsZ, 1);
    auto m = std::make_shared<Mesh>("Plane");
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            const float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
            AddVertex(*m, {(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, Vector3::up, {u, v});
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z) {
        for (int x = 0; x < cellsX; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z) * stride + x;
            AddQuad(*m, a, a + 1, a + 1 + stride, a + stride);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    const float w = width * 0.5f, h = height * 0.5f;
    // Stands upright around the origin and faces -Z.
    AddFace(*m, {-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, Vector3::back);
    return Finish(m);
}

// Climbs from y = 0 at -Z to size.y at +Z. The origin is the centre of the base, not of the volume
// as in CreateBox.
std::shared_ptr<Mesh> Mesh::CreateRamp(const Vector3& size) {
    auto m = std::make_shared<Mesh>("Ramp");
    const float w = size.x * 0.5f, l = size.z * 0.5f, h = size.y;
    // Perpendicular to the slope direction (0, size.y, size.z), since the products cancel. A ramp
    // 3 high and 4 long gives (0, 0.8, -0.6).
    const Vector3 slopeNormal = Vector3(0, size.z, -size.y).Normalized();
    AddFace(*m, {-w, 0, -l}, {w, 0, -l}, {w, h, l}, {-w, h, l}, slopeNormal);
    AddFace(*m, {-w, 0, l}, {w, 0, l}, {w, 0, -l}, {-w, 0, -l}, Vector3::down);
    AddFace(*m, {w, 0, l}, {-w, 0, l}, {-w, h, l}, {w, h, l}, Vector3::forward);
    // Both side triangles list their corners in the same order; Finish turns the one whose face
    // points inwards.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n = side < 0 ? Vector3::left : Vector3::right;
        const std::uint32_t a = AddVertex(*m, {side * w, 0, -l}, n, {0, 0});
        const std::uint32_t b = AddVertex(*m, {side * w, 0, l}, n, {1, 0});
        const std::uint32_t c = AddVertex(*m, {side * w, h, l}, n, {1, 1});
        m->triangles.insert(m->triangles.end(), {a, b, c});
    }
    return Finish(m);
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    // Made once, on the first call, and shared by all callers, so an edit to one shows wherever it
    // is used. The order must match the values of PrimitiveType, which index the array without a
    // range check.
    static const std::array<std::shared_ptr<Mesh>, 6> shapes = {
        CreateSphere(0.5f),      CreateCapsule(0.5f, 2.0f), CreateCylinder(0.5f, 2.0f),
        CreateBox(Vector3::one), CreatePlane(10.0f, 10.0f), CreateQuad(1.0f, 1.0f),
    };
    return shapes[static_cast<std::size_t>(type)];
}

// Case-sensitive; "Cube" and "Box" give the same shape. On an unknown name, out is left untouched.
bool Mesh::PrimitiveFromName(const std::string& name, PrimitiveType& out) {
    static const std::array<std::pair<const char*, PrimitiveType>, 7> names = {{
        {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder},
        {"Cube", PrimitiveType::Cube},
        {"Box", PrimitiveType::Cube},
        {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},
    }};
    for (const auto& [n, t] : names) {
        if (name == n) {
            out = t;
            return true;
        }
    }
    return false;
}

// Each face corner becomes a vertex of its own, even when the file shares positions. Lines with
// other tags, such as comments and groups, are passed over. On failure it returns null and error
// names the file, plus the line when a line is at fault.
std::shared_ptr<Mesh> Mesh::LoadObj(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return nullptr;
    }
    std::vector<Vector3> positions, fileNormals;
    std::vector<Vector2> texcoords;
    auto mesh = std::make_shared<Mesh>(path);
    bool anyNormals = false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        // Returns nullptr so that "return fail(...)" sets the message and leaves LoadObj in one
        // statement.
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(lineNumber) + ": " + why;
            return nullptr;
        };
        if (tag == "v") {
            Vector3 p;
            if (!(ls >> p.x >> p.y >> p.z))
                return fail("vertex needs three numbers");
            // Z is negated to mirror the model. Positions, normals and the reversed corner order
            // below belong together; changing one alone turns surfaces or lighting inside out.
            positions.push_back({p.x, p.y, -p.z});
        } else if (tag == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y))
                return fail("texture coordinate needs two numbers");
            texcoords.push_back(t);
        } else if (tag == "vn") {
            Vector3 n;
            if (!(ls >> n.x >> n.y >> n.z))
                return fail("normal needs three numbers");
            fileNormals.push_back({n.x, n.y, -n.z});
        } else if (tag == "f") {
            // Corner indices of this face, cut into a fan around the first corner, which suits
            // convex polygons. Four corners give (0, 2, 1) and (0, 3, 2).
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                // Position, uv and normal numbers of the corner. OBJ counts from 1, so 0 can stand
                // for an absent one: "7//3" gives 7, 0, 3.
                int idx[3] = {0, 0, 0};
                int field = 0;
                std::string number;
                // Runs one step past the end so that the last number is stored too.
                for (std::size_t i = 0; i <= corner.size(); ++i) {
                    if (i == corner.size() || corner[i] == '/') {
                        if (field < 3 && !number.empty())
                            idx[field] = std::atoi(number.c_str());
                        number.clear();
                        ++field;
                    } else {
                        number += corner[i];
                    }
                }
                // Turns an OBJ number into an index from 0. Negative numbers count back from the
                // latest entry: -1 with 8 positions gives 7. The count covers only what has been
                // read so far, so a face can refer only to lines above it.
                auto resolve = [](int i, std::size_t count) -> long {
                    return i > 0 ? i - 1 : static_cast<long>(count) + i;
                };
                const long p = resolve(idx[0], positions.size());
                if (idx[0] == 0 || p < 0 || p >= static_cast<long>(positions.size()))
                    return fail("face refers to a missing vertex: " + corner);
                mesh->vertices.push_back(positions[static_cast<std::size_t>(p)]);
                const long t = resolve(idx[1], texcoords.size());
                // A missing or out-of-range uv becomes (0, 0) instead of an error, unlike a bad
                // position, which stops the load.
                mesh->uv.push_back(idx[1] != 0 && t >= 0 && t < static_cast<long>(texcoords.size())
                                       ? texcoords[static_cast<std::size_t>(t)]
                                       : Vector2{});
                const long n = resolve(idx[2], fileNormals.size());
                const bool hasNormal =
                    idx[2] != 0 && n >= 0 && n < static_cast<long>(fileNormals.size());
                anyNormals = anyNormals || hasNormal;
                // Pushed even when absent, so that normals stay as long as vertices.
                mesh->normals.push_back(hasNormal ? fileNormals[static_cast<std::size_t>(n)]
                                                  : Vector3{});
                face.push_back(static_cast<std::uint32_t>(mesh->vertices.size() - 1));
            }
            if (face.size() < 3)
                return fail("face needs at least three corners");
            // A mirror flips the sign of the cross product, so the corner order is reversed to
            // keep Cross(b - a, c - a) pointing out of the surface.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                mesh->triangles.insert(mesh->triangles.end(), {face[0], face[i + 1], face[i]});
        }
    }
    if (mesh->triangles.empty()) {
        error = path + ": no faces";
        return nullptr;
    }
    // Computed only when no corner had a usable normal. As corners are not shared, the result is
    // flat shading.
    if (!anyNormals)
        mesh->RecalculateNormals();
    // Needed when the normals came from the file, as the bounds have not been computed on that
    // path.
    mesh->MarkChanged();
    return mesh;
}

}  // namespace engine
