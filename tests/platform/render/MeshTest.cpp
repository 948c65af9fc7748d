/*
 * Runs the same geometric checks over each primitive shape and one extra check on the plane. Each
 * row of the table pairs a shape with its expected half size. The tests build the mesh afresh from
 * that row and inspect its raw vertices and indices, so no renderer is needed.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

using namespace platform;

namespace {

// The half extent is measured from the origin, so the bounds test also proves that the shape is
// centred there.
struct ShapeCase {
    Shape shape;
    const char* name;
    Vec3 halfExtent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type; without it, failures print the row as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle must face outwards (counter-clockwise seen from outside), or back-face culling
// hides it; its vertex normals must agree with its face and be of unit length.
TEST_P(MeshShapes, TrianglesFaceOutwardsAndNormalsAgree) {
    const MeshData m = makeMesh(GetParam().shape);
    ASSERT_FALSE(m.vertices.empty());
    // The loop reads three indices at a time, so an incomplete last triangle would read past the
    // end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int faces = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) gives (0,0,1).
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction to test, so it is passed over and not counted.
        if (glm::length(face) < 1e-7f) continue;
        ++faces;
        const Vec3 mean = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, mean), 0.f) << GetParam().name << " triangle " << i / 3 << " winds inwards";
        // Outwards also in space: from the shape's centre to the face.
        const Vec3 centre = (a.position + b.position + c.position) / 3.f;
        // The plane lies through the origin, so its face direction is perpendicular to the centre
        // and the product would be 0.
        if (GetParam().shape != Shape::Plane) {
            EXPECT_GT(glm::dot(face, centre), 0.f) << GetParam().name << " triangle " << i / 3;
        }
    }
    EXPECT_GT(faces, 1);
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
}

TEST_P(MeshShapes, FitsItsDocumentedBounds) {
    const MeshData m = makeMesh(GetParam().shape);
    // Starts inverted so that the first vertex replaces both corners.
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

// The last argument turns each name into a test suffix, so names must be unique and limited to
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Primitives, MeshShapes,
                         ::testing::Values(ShapeCase{Shape::Box, "box", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Cone, "cone", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{Shape::Capsule, "capsule", {0.5f, 1.f, 0.5f}},
                                           ShapeCase{Shape::Plane, "plane", {0.5f, 0.f, 0.5f}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The outward check in space skips the plane, so its upward side is pinned down here.
TEST(MeshPlane, FacesUp) {
    for (const auto& v : makeMesh(Shape::Plane).vertices) EXPECT_EQ(v.normal, Vec3(0.f, 1.f, 0.f));
}

}  // namespace
