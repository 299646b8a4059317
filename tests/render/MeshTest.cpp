/*
 * Checks mesh geometry from three sides: the built-in shapes, the validator and the OBJ loader.
 * Facing is worked out from the index order through cross products, so the tests catch wrong
 * winding even where the stored normals look right. Validate returns an empty string for a sound
 * mesh and otherwise a text naming the fault. The loader tests write a small model to the temp
 * directory, load it back and leave the removal to the fixture.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // Full extents along each axis, not half extents, since it is compared with the size of the
    // bounds.
    Vector3 size;
};

// Every triangle of a closed convex shape must face away from its centre: the renderer culls by
// winding, so a flipped triangle is a hole in the picture.
TEST(Mesh, PrimitivesHaveTheirSizeAndFaceOutwards) {
    const Shape shapes[] = {
        {"cube", Mesh::Primitive(PrimitiveType::Cube), {1, 1, 1}},
        {"sphere", Mesh::Primitive(PrimitiveType::Sphere), {1, 1, 1}},
        {"capsule", Mesh::Primitive(PrimitiveType::Capsule), {1, 2, 1}},
        {"cylinder", Mesh::Primitive(PrimitiveType::Cylinder), {1, 2, 1}},
        {"box", Mesh::CreateBox({2, 3, 4}), {2, 3, 4}},
        {"ramp", Mesh::CreateRamp({2, 1, 4}), {2, 1, 4}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        EXPECT_EQ(m.Validate(), "");
        EXPECT_GT(m.TriangleCount(), 0);
        const Vector3 size = m.GetBounds().size();
        EXPECT_NEAR(size.x, s.size.x, 1e-3f);
        EXPECT_NEAR(size.y, s.size.y, 1e-3f);
        EXPECT_NEAR(size.z, s.size.z, 1e-3f);
        // The ramp is a wedge: its centroid is inside, which is all the test needs.
        Vector3 inside;
        // Shared corners may be stored several times and pull this average to one side, but an
        // average of points of a convex body still lies within it.
        for (const Vector3& v : m.vertices)
            inside += v;
        inside /= static_cast<float>(m.vertices.size());
        for (std::size_t i = 0; i < m.triangles.size(); i += 3) {
            const Vector3& a = m.vertices[m.triangles[i]];
            const Vector3& b = m.vertices[m.triangles[i + 1]];
            const Vector3& c = m.vertices[m.triangles[i + 2]];
            // The direction depends on the order a, b, c: swapping two indices flips its sign. A
            // triangle with no area gives a zero vector, which the strict comparison below rejects
            // too.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            const Vector3 centre = (a + b + c) / 3.0f;
            ASSERT_GT(Vector3::Dot(n, centre - inside), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(Mesh, PlaneAndQuadFaceTheirDocumentedWay) {
    const Mesh& plane = *Mesh::Primitive(PrimitiveType::Plane);
    const Mesh& quad = *Mesh::Primitive(PrimitiveType::Quad);
    // Looks at the first triangle only, which is enough to tell which way a flat shape faces.
    auto faceNormal = [](const Mesh& m) {
        return Vector3::Cross(m.vertices[m.triangles[1]] - m.vertices[m.triangles[0]],
                              m.vertices[m.triangles[2]] - m.vertices[m.triangles[0]])
            .Normalized();
    };
    EXPECT_NEAR(faceNormal(plane).y, 1.0f, 1e-5f);
    EXPECT_NEAR(plane.GetBounds().size().x, 10.0f, 1e-4f);
    EXPECT_NEAR(faceNormal(quad).z, -1.0f, 1e-5f);
}

TEST(Mesh, ValidateNamesTheBrokenArray) {
    Mesh m("broken");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so 5 is out of range.
    m.triangles = {0, 1, 5};
    EXPECT_NE(m.Validate().find("index 5"), std::string::npos);
    // The indices are made valid first, so that the one normal for three vertices is the only
    // fault left to report.
    m.triangles = {0, 1, 2};
    m.normals = {{0, 0, 1}};
    EXPECT_NE(m.Validate().find("normals"), std::string::npos);
}

class ObjFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // A file of its own per test: the tests of this fixture run at the same time under ctest.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = (std::filesystem::temp_directory_path() /
                ("tarnwick-mesh-" + std::string(test->name()) + ".obj"))
                   .string();
        std::ofstream(path) << text;
        return path;
    }
    // Runs after a failed assertion as well, so a failing test leaves no file behind.
    void TearDown() override { std::filesystem::remove(path); }
    std::string path;
};

TEST_F(ObjFile, LoadsAQuadMirroredIntoTheLeftHandedFrame) {
    // A right-handed quad facing +z (towards a viewer at +z): after the mirror it faces -z.
    const std::string file = Write(
        "# quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "f 1/1 2/2 3/3 4/4\n");
    std::string error;
    std::shared_ptr<Mesh> m = Mesh::LoadObj(file, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->TriangleCount(), 2);
    EXPECT_EQ(m->Validate(), "");
    const Vector3 n = Vector3::Cross(m->vertices[m->triangles[1]] - m->vertices[m->triangles[0]],
                                     m->vertices[m->triangles[2]] - m->vertices[m->triangles[0]]);
    // In the file's order the first three corners give (1,0,0) x (1,1,0) = (0,0,1); the loaded
    // triangle must have the opposite sign. The file has no vn lines, so the normal checked next
    // comes from the loader and must agree with the winding.
    EXPECT_LT(n.z, 0.0f);
    EXPECT_NEAR(m->normals[0].z, -1.0f, 1e-5f);
}

TEST_F(ObjFile, BadFacesAreReportedWithFileAndLine) {
    std::string error;
    // OBJ indices count from 1 and only two vertices exist, so vertex 7 is missing. The face
    // stands on the third line, hence the ":3" expected in the error.
    EXPECT_FALSE(Mesh::LoadObj(Write("v 0 0 0\nv 1 0 0\nf 1 2 7\n"), error));
    EXPECT_NE(error.find(path + ":3"), std::string::npos) << error;
    EXPECT_FALSE(Mesh::LoadObj("/nonexistent/model.obj", error));
    EXPECT_NE(error.find("/nonexistent/model.obj"), std::string::npos);
}

}  // namespace
}  // namespace engine
