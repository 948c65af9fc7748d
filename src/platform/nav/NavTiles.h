#pragma once
// Internal to navigation: the walkable grid's tiles as the build box grows (a queue of tiles
// waiting to be built, nearest the origin first, a few built a frame) and the obstacles whose
// footprints the tiles leave unwalkable. An obstacle follows its object: moved, turned or scaled,
// the tiles it left and the ones it entered build again.
#include <cstdint>
#include <vector>

#include "platform/nav/Nav.h"
#include "platform/nav/NavGrid.h"

namespace platform::nav {

class NavTiles {
public:
    // The settings are the navigation world's; they outlive the tiles.
    explicit NavTiles(const NavMeshSettings& settings) : s(settings) {}

    // A grid of gridSide tile places across for the settings (made anew), and no tile.
    void create(int gridSide);
    // Drops every tile and waiting tile; the box goes back to zero.
    void clear();
    bool ready() const { return installed; }

    void growBox(float sx, float sz);
    Vec2 box() const { return box_; }
    int pending() const;
    // Builds waiting tiles: for up to budgetMs (at least one), at most `most`, or those that
    // come within radius of the origin now. Each returns how many were built.
    int buildPending(double budgetMs);
    int buildCount(int most);
    int buildWithin(float radius);
    bool anyPending() const { return queueHead < queue.size(); }

    void addObstacle(NavObstacle& n);
    void removeObstacle(NavObstacle& n);
    // Obstacles whose objects were moved, turned or scaled since their footprint was taken.
    void followObstacles();

    const navgrid::Grid& grid() const { return grid_; }
    // Changes whenever a tile is built: flow fields see new walls.
    uint32_t version() const { return gridVersion; }
    const NavBuildStats& stats() const { return stats_; }

private:
    void enqueue(int tile);
    void compactQueue();
    void buildTile(int tile);
    navgrid::Footprint footprintOf(NavObstacle& n) const;
    void touchTiles(const navgrid::Footprint& o);

    const NavMeshSettings& s;
    bool installed = false;
    navgrid::Grid grid_;
    NavBuildStats stats_;
    Vec2 box_{0.f};
    std::vector<uint8_t> queued;  // per tile place
    std::vector<int> queue;
    std::size_t queueHead = 0;
    std::vector<int> fresh;  // scratch of growBox
    bool warnedGrid = false;
    bool warnedFullMesh = false;
    uint32_t gridVersion = 1;

    std::vector<navgrid::Footprint> obstacles;  // by slot; free slots are inactive
    std::vector<NavObstacle*> obstacleOwners;   // by slot; null for a free slot
    std::vector<int32_t> freeObstacles;
};

}  // namespace platform::nav
