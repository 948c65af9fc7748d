#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kLevelTriangles[kDetails] = {12, 24, 64, 160};

// Segments around and stacks (rings from pole to pole) of each level, chosen so each fills its
// level's triangles: sphere 2 * segments * (stacks - 1), capsule 4 * segments * stacks per half,
// cylinder 4 * segments, cone 2 * segments. The finest level's segments are multiples of four
// and its sphere has an equator, so it reaches the shape's bounds on every axis.
struct Detail {
    int sphereSegments, sphereStacks;
    int capsuleSegments, capsuleHalfStacks;
    int cylinderSegments;
    int coneSegments;
};
constexpr Detail kDetail[kDetails] = {
    {6, 2, 6, 1, 6, 6},     // 12 (the capsule and the cylinder have 24 at their coarsest)
    {4, 4, 6, 1, 6, 12},    // 24
    {8, 5, 8, 2, 16, 32},   // 64
    {16, 6, 20, 2, 40, 80}  // 160
};

void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.vertices.push_back({d, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// A surface of revolution around y: rings of (radius, height, normal radial part, normal y)
// from the bottom up; each ring has `segments` + 1 vertices so the seam can carry its normals.
struct Ring {
    float radius, y, nr, ny;
};

void lathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back(
                {{r.radius * c, r.y, r.radius * sn}, glm::normalize(Vec3{r.nr * c, r.ny, r.nr * sn})});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Angle grows from +x towards +z, so (a, c, b) faces outwards.
            if (rings[i].radius > 0.f) m.indices.insert(m.indices.end(), {a, c, b});
            if (rings[i + 1].radius > 0.f) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

// A flat disc at height y facing up (up = true) or down.
void disc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const Vec3 n{0.f, up ? 1.f : -1.f, 0.f};
    m.vertices.push_back({{0.f, y, 0.f}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

// Half-sphere rings for the sphere and the capsule: from the pole at angle `from` to `to`.
void sphereRings(std::vector<Ring>& rings, float radius, float yOffset, int stacks, float from, float to) {
    for (int i = 0; i <= stacks; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(stacks);
        const float r = std::sin(phi), y = -std::cos(phi);
        rings.push_back({radius * (r < 1e-6f ? 0.f : r), yOffset + radius * y, r, y});
    }
}

MeshData sphere(const Detail& d) {
    MeshData m;
    std::vector<Ring> rings;
    sphereRings(rings, 0.5f, 0.f, d.sphereStacks, 0.f, kPi);
    lathe(m, rings, d.sphereSegments);
    return m;
}

MeshData cylinder(const Detail& d) {
    MeshData m;
    lathe(m, {{0.5f, -0.5f, 1.f, 0.f}, {0.5f, 0.5f, 1.f, 0.f}}, d.cylinderSegments);
    disc(m, 0.5f, 0.5f, true, d.cylinderSegments);
    disc(m, -0.5f, 0.5f, false, d.cylinderSegments);
    return m;
}

MeshData cone(const Detail& d) {
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float nr = 1.f, ny = 0.5f;
    lathe(m, {{0.5f, -0.5f, nr, ny}, {0.f, 0.5f, nr, ny}}, d.coneSegments);
    disc(m, -0.5f, 0.5f, false, d.coneSegments);
    return m;
}

MeshData capsule(const Detail& d) {
    MeshData m;
    std::vector<Ring> rings;
    sphereRings(rings, 0.5f, -0.5f, d.capsuleHalfStacks, 0.f, kPi / 2.f);
    sphereRings(rings, 0.5f, 0.5f, d.capsuleHalfStacks, kPi / 2.f, kPi);
    lathe(m, rings, d.capsuleSegments);
    return m;
}

}  // namespace

int detailTriangles(int level) {
    return kLevelTriangles[std::clamp(level, 0, kDetails - 1)];
}

MeshData makeDisc() {
    MeshData m;
    disc(m, 0.f, 0.5f, true, kLevelTriangles[0]);
    return m;
}

MeshData makeMesh(Shape shape) {
    return makeMesh(shape, kDetails - 1);
}

MeshData makeMesh(Shape shape, int level) {
    const Detail& d = kDetail[std::clamp(level, 0, kDetails - 1)];
    switch (shape) {
        case Shape::Box:
            return box();
        case Shape::Sphere:
            return sphere(d);
        case Shape::Cylinder:
            return cylinder(d);
        case Shape::Cone:
            return cone(d);
        case Shape::Capsule:
            return capsule(d);
        case Shape::Plane:
            return plane();
        case Shape::Count:
            break;
    }
    return {};
}

}  // namespace platform
