#pragma once
// Internal to navigation: own paths. An agent with a destination of its own walks straight at
// it when nothing stands between; otherwise it follows a path planned on the grid (the corners
// of a shortest way that its line of sight needs), kept in one of a fixed number of slots.
#include <array>
#include <vector>

#include "platform/nav/NavGrid.h"

namespace platform::nav {

inline constexpr int kPathSlots = 64;
inline constexpr int kPathPoints = 32;

struct OwnPath {
    int owner = -1;         // the crowd body that follows it
    int count = 0, at = 0;  // points, and the one it walks to
    std::array<Vec2, kPathPoints> points;
};

class NavPaths {
public:
    NavPaths() { cellTrail.reserve(4096); }

    // Every slot free.
    void reset();
    // Frees the slot (if any) and clears it.
    void drop(int& slot);
    // The body that follows the path in slot moved to index owner.
    void moved(int slot, int owner) { paths[static_cast<std::size_t>(slot)].owner = owner; }
    // Plans the way of body owner (path slot in slot, -1 if none) from from to goal: no slot when
    // the line is open, when no slot is free, or when the grid has no way there (it walks straight
    // and slides).
    void plan(int owner, int& slot, Vec2 from, Vec2 goal, const navgrid::Grid& grid);

    OwnPath& operator[](int slot) { return paths[static_cast<std::size_t>(slot)]; }
    const OwnPath& operator[](int slot) const { return paths[static_cast<std::size_t>(slot)]; }

private:
    std::array<OwnPath, kPathSlots> paths;
    navgrid::Dijkstra planner;
    std::vector<Vec2> cellTrail;
};

}  // namespace platform::nav
