#pragma once
// Internal to navigation: the Recast build of one tile of flat ground with obstacle holes.
#include <Recast.h>

#include <vector>

#include "platform/nav/Nav.h"

namespace platform::navtile {

inline constexpr unsigned short kWalkableFlag = 1;  // the default query filter needs a non-zero flag
inline constexpr int kMaxPolysPerTile = 1024;       // 10 poly bits + 12 tile bits leave 10 salt bits

// An obstacle's hole: a cylinder, or a box turned by yaw (radians) about y.
struct Footprint {
    bool active = false;
    bool cylinder = false;
    Vec3 pos{0.f};
    float radius = 0.f;
    Vec3 half{0.f};
    float yaw = 0.f;
    Vec2 lo{0.f}, hi{0.f};  // bounds in x-z
};

struct Result {
    unsigned char* data = nullptr;  // Detour tile data (dtAlloc), for dtNavMesh::addTile
    int size = 0;
    bool ok = false;  // false: the build failed (an empty tile is ok with no data)
};

// Builds grid tile (gx, gz), whose lower corner lies at origin + (gx, gz) * tileSize in x-z.
Result build(rcContext& ctx, const NavMeshSettings& s, float origin, int gx, int gz,
             const std::vector<Footprint>& obstacles);

}  // namespace platform::navtile
