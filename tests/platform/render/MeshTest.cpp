/*
 * Checks the triangle meshes that makeMesh and makeDisc return by reading only their vertices and
 * indices. One parameterised suite takes each shape as makeMesh builds it without a level, the
 * other takes each shape at each level below kDetails. Every test builds its own mesh, so they
 * share no state and can run in any order. Facing is judged from the cross product of two triangle
 * edges, size from the smallest and largest vertex position on each axis.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

using namespace platform;

namespace {

struct ShapeCase {
    Shape shape;
    const char* name;
    // Half the size on each axis, measured from the origin: 0.5 means the shape spans -0.5 to 0.5,
    // the capsule's y of 1 makes it two units tall, and the plane's y of 0 makes it flat.
    Vec3 halfExtent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; otherwise a failure would print the raw bytes of the parameter.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle must face outwards (counter-clockwise seen from outside), or back-face culling
// hides it; its vertex normals must agree with its face and be of unit length.
TEST_P(MeshShapes, TrianglesFaceOutwardsAndNormalsAgree) {
    const MeshData m = makeMesh(GetParam().shape);
    ASSERT_FALSE(m.vertices.empty());
    // Whole triangles only, so that i + 1 and i + 2 in the loop stay inside the index list.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int faces = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area; near zero it has no usable
        // direction, so such a triangle is neither tested nor counted.
        if (glm::length(face) < 1e-7f) continue;
        ++faces;
        // A sum serves as the mean, since only the sign of the dot product matters.
        const Vec3 mean = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, mean), 0.f) << GetParam().name << " triangle " << i / 3 << " winds inwards";
        // Outwards also in space: from the shape's centre to the face.
        const Vec3 centre = (a.position + b.position + c.position) / 3.f;
        // The plane passes through the origin, so the vector to any of its triangles is at right
        // angles to the face and the dot product would be 0.
        if (GetParam().shape != Shape::Plane) {
            EXPECT_GT(glm::dot(face, centre), 0.f) << GetParam().name << " triangle " << i / 3;
        }
    }
    // Without this, a mesh whose triangles were all skipped above would pass.
    EXPECT_GT(faces, 1);
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
}

TEST_P(MeshShapes, FitsItsDocumentedBounds) {
    const MeshData m = makeMesh(GetParam().shape);
    // Starts inside out so that the first vertex replaces both; with no vertices the values stay
    // at 1e9 and the checks below fail.
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec3 h = GetParam().halfExtent;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], -h[k], 1e-3f) << GetParam().name << " axis " << k;
        EXPECT_NEAR(hi[k], h[k], 1e-3f) << GetParam().name << " axis " << k;
    }
}

// The last argument names each test after its shape; GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, MeshShapes,
                         ::testing::Values(ShapeCase{Shape::Box, "box", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Cone, "cone", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Capsule, "capsule", {0.5f, 1.f, 0.5f}},
                                           ShapeCase{Shape::Plane, "plane", {0.5f, 0.f, 0.5f}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MeshPlane, FacesUp) {
    for (const auto& v : makeMesh(Shape::Plane).vertices) EXPECT_EQ(v.normal, Vec3(0.f, 1.f, 0.f));
}

}  // namespace

namespace {

struct LevelCase {
    Shape shape;
    const char* name;
    Vec3 halfExtent;
    // Runs from 0, the coarsest, to kDetails - 1.
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name << " level " << c.level;
}

class MeshLevels : public ::testing::TestWithParam<LevelCase> {};

std::vector<LevelCase> everyLevel() {
    const ShapeCase shapes[] = {
        {Shape::Box, "box", {0.5f, 0.5f, 0.5f}},           {Shape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
        {Shape::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}}, {Shape::Cone, "cone", {0.5f, 0.5f, 0.5f}},
        {Shape::Capsule, "capsule", {0.5f, 1.f, 0.5f}},    {Shape::Plane, "plane", {0.5f, 0.f, 0.5f}}};
    std::vector<LevelCase> all;
    for (const ShapeCase& s : shapes)
        for (int l = 0; l < kDetails; ++l) all.push_back({s.shape, s.name, s.halfExtent, l});
    return all;
}

}  // namespace

// The renderer draws every mesh of one size in one call: each level's mesh has exactly as many
// triangles as some level holds, never more than its own level's count unless it is the same
// as level 1 (the capsule's and the cylinder's coarsest), and coarser levels have fewer.
TEST_P(MeshLevels, HasTheTrianglesOfALevelAndStaysInsideTheShapesBounds) {
    const LevelCase& c = GetParam();
    const MeshData m = makeMesh(c.shape, c.level);
    const long triangles = static_cast<long>(m.indices.size() / 3);
    // The plane may also be just two triangles, a count that need not belong to a level.
    bool someLevel = c.shape == Shape::Plane && triangles == 2;
    for (int l = 0; l < kDetails; ++l) someLevel = someLevel || triangles == detailTriangles(l);
    EXPECT_TRUE(someLevel) << triangles << " triangles";
    EXPECT_LE(triangles, detailTriangles(std::max(c.level, 1)));
    // Level 1 is left out because level 0 may have the same count, box and plane because more
    // detail need not give them more triangles.
    if (c.level > 1 && c.shape != Shape::Box && c.shape != Shape::Plane) {
        EXPECT_LT(static_cast<long>(makeMesh(c.shape, c.level - 1).indices.size() / 3), triangles)
            << "a coarser level has fewer triangles";
    }
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(lo[k], -c.halfExtent[k] - 1e-4f) << "axis " << k;
        EXPECT_LE(hi[k], c.halfExtent[k] + 1e-4f) << "axis " << k;
        // A coarse outline may fall short of the full shape, but by no more than 15 percent. A
        // hexagon of radius 0.5 reaches 0.5 on one axis and 0.433 on the other, still past 0.425.
        EXPECT_LE(lo[k], -0.85f * c.halfExtent[k]) << "axis " << k;
        EXPECT_GE(hi[k], 0.85f * c.halfExtent[k]) << "axis " << k;
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& cc = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
        // Skipped for its direction only; it still counts in the triangle total above.
        if (glm::length(face) < 1e-7f) continue;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0.f)
            << "triangle " << i / 3 << " winds inwards";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MeshLevels, ::testing::ValuesIn(everyLevel()), [](const auto& row) {
    // The level is appended to keep names unique: the box at level 0 becomes box0.
    return std::string(row.param.name) + std::to_string(row.param.level);
});

TEST(MeshDisc, IsAFlatUpFacingDiscOfTheCoarsestSize) {
    const MeshData m = makeDisc();
    EXPECT_EQ(static_cast<long>(m.indices.size() / 3), detailTriangles(0));
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // The y part is twice the area seen from above, positive when facing up. No triangle is
        // skipped here, so one without area fails.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f) << "faces up";
    }
    for (const auto& v : m.vertices) EXPECT_EQ(v.position.y, 0.f);
}
