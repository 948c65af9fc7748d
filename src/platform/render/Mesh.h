#pragma once
// The primitive meshes. Every shape fits the unit cube around its origin (a 1 x 1 x 1 box,
// a sphere of diameter 1, cylinder and cone of diameter 1 and height 1 with the cone's tip up,
// a plane of 1 x 1 facing up), except the capsule, which is 1 wide and 2 tall like a standing
// character. Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

enum class Shape { Box, Sphere, Cylinder, Cone, Capsule, Plane, Count };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData makeMesh(Shape shape);

}  // namespace platform
