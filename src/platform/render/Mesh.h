#pragma once
// The primitive meshes. Every shape fits the unit cube around its origin (a 1 x 1 x 1 box,
// a sphere of diameter 1, cylinder and cone of diameter 1 and height 1 with the cone's tip up,
// a plane of 1 x 1 facing up), except the capsule, which is 1 wide and 2 tall like a standing
// character. Triangles wind counter-clockwise seen from outside.
//
// Each shape comes in kDetails levels of detail, from the coarsest (0) to the finest
// (kDetails - 1); a box and a plane are the same at every level. Every mesh has exactly
// detailTriangles(n) triangles for some n (the box's 12 are level 0's, the plane's 2 fewer), so
// the renderer draws all meshes of one size in one call whatever their shape.
// Only the finest level reaches the bounds above exactly; the coarser ones are polygons inside
// them that reach at least 85 % of the way.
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

inline constexpr int kDetails = 4;
// The most triangles a mesh of the level has [level 0 .. kDetails - 1].
int detailTriangles(int level);

// The finest mesh of the shape.
MeshData makeMesh(Shape shape);
// The mesh of the shape at a level of detail (clamped to 0 .. kDetails - 1). The capsule's and
// the cylinder's coarsest level is as fine as level 1.
MeshData makeMesh(Shape shape, int level);
// A flat disc of radius 0.5 facing up, of detailTriangles(0) triangles: ground shadows.
MeshData makeDisc();

}  // namespace platform
