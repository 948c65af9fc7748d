#pragma once
// Internal to navigation: the walkable grid (cells kept in tiles that appear as the ground
// grows), obstacle footprints, and the distance search that flow fields and own paths use.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace platform::navgrid {

inline constexpr uint16_t kUnreached = 0xFFFF;

// An obstacle's footprint on the ground: a cylinder, or a box turned about y.
struct Footprint {
    bool active = false;
    bool cylinder = false;
    Vec2 pos{0.f};  // x, z
    float radius = 0.f;
    Vec2 half{0.f};                         // along the box's own x and z
    Vec2 axisX{1.f, 0.f}, axisZ{0.f, 1.f};  // the box's x and z axes in world x-z
    Vec2 lo{0.f}, hi{0.f};                  // bounds in x-z
};

class Grid {
public:
    int side = 0;  // tile places across, centred on the origin
    float tileSize = 24.f;
    float cell = 0.5f;
    float invCell = 2.f;
    int n = 48;          // cells across a tile
    float origin = 0.f;  // x and z of the lower corner of the first tile place
    int maxTiles = 4096;

    void init(int sideTiles, float tileSize, float cellSize, int maxTiles);
    void clearTiles();

    int tileOf(float v) const { return static_cast<int>(std::floor((v - origin) / tileSize)); }
    int cellOf(float v) const { return static_cast<int>(std::floor((v - origin) * invCell)); }
    Vec2 cellCentre(int cx, int cz) const {
        return Vec2{origin + (static_cast<float>(cx) + 0.5f) * cell,
                    origin + (static_cast<float>(cz) + 0.5f) * cell};
    }
    bool hasTile(int tile) const { return slotOf_[static_cast<std::size_t>(tile)] >= 0; }
    int tileCount() const { return static_cast<int>(built_.size()); }

    // The cells of the tile a run of walkable tests last found: tests near each other in a row
    // (the crowd step goes over its agents sorted by place) skip the tile lookup. Valid while no
    // tile is built or dropped, so a run starts with a fresh one.
    struct TileCursor {
        const uint8_t* cells = nullptr;
        unsigned cx0 = 0, cz0 = 0;  // the tile's first cell
    };
    bool walkable(float x, float z, TileCursor& at) const {
        const int cx = cellOf(x), cz = cellOf(z);
        const unsigned lx = static_cast<unsigned>(cx) - at.cx0, lz = static_cast<unsigned>(cz) - at.cz0;
        const unsigned across = static_cast<unsigned>(n);
        if (at.cells && lx < across && lz < across) return at.cells[lz * across + lx] != 0;
        return cellWalkable(cx, cz, at);
    }
    bool cellWalkable(int cx, int cz, TileCursor& at) const {
        const int across = side * n;
        if (static_cast<unsigned>(cx) >= static_cast<unsigned>(across) ||
            static_cast<unsigned>(cz) >= static_cast<unsigned>(across))
            return false;
        const auto ux = static_cast<std::size_t>(cx), uz = static_cast<std::size_t>(cz);
        const int slot = slotOf_[static_cast<std::size_t>(tileOfCell_[uz] * side + tileOfCell_[ux])];
        if (slot < 0) return false;
        at.cells = blocks_[static_cast<std::size_t>(slot)].data();
        at.cx0 = static_cast<unsigned>(cx - inTile_[ux]);
        at.cz0 = static_cast<unsigned>(cz - inTile_[uz]);
        return at.cells[static_cast<std::size_t>(inTile_[uz] * n + inTile_[ux])] != 0;
    }
    bool cellWalkable(int cx, int cz) const {
        TileCursor once;
        return cellWalkable(cx, cz, once);
    }
    bool walkable(float x, float z) const { return cellWalkable(cellOf(x), cellOf(z)); }
    uint32_t buildIdAt(float x, float z) const;

    // Marks the cells of a tile walkable except those whose centre lies within widen of an
    // obstacle's footprint; the tile gets a new build id.
    void buildTile(int tile, const std::vector<Footprint>& obstacles, float widen);

    // The walkable point nearest to p within across (in x and in z), false if none. A walkable p
    // is its own answer (the usual case, found inline); otherwise the rings of cells round it.
    bool nearest(Vec2 p, float across, Vec2& out) const {
        if (across >= 0.f && std::isfinite(p.x) && std::isfinite(p.y) && walkable(p.x, p.y)) {
            out = p;
            return true;
        }
        return nearestAround(p, across, out);
    }
    // Whether every point of the segment lies on walkable cells.
    bool lineWalkable(Vec2 a, Vec2 b) const;
    // Rows [row0, row1) of a window of side cells whose lower corner is cell (ox, oz): 1 for a
    // walkable cell, 0 otherwise and along the window's border.
    void copyWindow(int ox, int oz, int windowSide, uint8_t* open, int row0, int row1) const;

private:
    bool nearestAround(Vec2 p, float across, Vec2& out) const;
    // Per cell column (or row) across the grid: its tile column and its place in the tile, so
    // that a walkable test needs no division.
    std::vector<int32_t> tileOfCell_;
    std::vector<int32_t> inTile_;
    std::vector<int32_t> slotOf_;  // per tile place: its cell block, -1 if not built
    std::vector<uint32_t> buildId_;
    std::vector<std::vector<uint8_t>> blocks_;
    std::vector<int32_t> freeSlots_;
    std::vector<int> built_;
    uint32_t nextBuild_ = 1;
};

// Distances (10 a side step, 14 a diagonal one, no cutting corners) over a square window from
// seed cells, in rising order with a bucket queue. The search can stop after a number of cells
// and go on later, so that a big window costs a slice per frame.
class Dijkstra {
public:
    int side = 0;               // of the window in use, at most the capacity given to init
    std::vector<uint8_t> open;  // filled by the caller before seeding
    std::vector<uint16_t> dist;

    void init(int capacitySide);
    void begin(int windowSide);
    void seed(int cell);
    // Settles up to budget cells; true once done (every reachable cell, or stopAt settled).
    bool run(int budget, int stopAt);
    int downhill(int cell) const;
    // Cells settled since begin, and stale entries taken from the queue since the last one.
    int settled() const { return settled_; }
    int staleAtEnd() const { return staleSince_; }

private:
    // Room for `more` entries past the end of a bucket.
    void makeRoom(int bucket, int more);
    // Buckets by distance modulo 16, each filled to len_; stale entries are skipped when met.
    std::array<std::vector<int32_t>, 16> buckets_;
    std::array<int32_t, 16> len_{};
    int cur_ = 0;
    int queued_ = 0;
    int settled_ = 0;
    int staleSince_ = 0;
};

// A flow field's distances built over frames. The window is copied on the first frame and
// searched at most share() cells a frame from then on; the distances are ready on the frame on
// which a search of a quarter of the window a frame, started after a frame for each half of
// the copy, would end. So when a field turns ready depends on its window alone, while the work
// is spread evenly over those frames. A tile built between the first two frames starts the
// search over on that schedule.
class FieldBuild {
public:
    Dijkstra search;  // distances in search.dist once step() returned true

    void init(int capacitySide) { search.init(capacitySide); }
    void start(int ox, int oz, int windowSide, int seedCell);
    // One frame of the build; true on the frame the distances are ready.
    bool step(const Grid& grid, uint32_t gridVersion);
    int share() const;
    int quarter() const { return search.side * search.side / 4; }

private:
    int ox_ = 0, oz_ = 0, seed_ = 0;
    int frame_ = 0;
    int readyAt_ = -1;
    bool byQuarters_ = false;
    uint32_t copiedVersion_ = 0;
};

// The neighbour of an interior cell with the least distance below its own, -1 if none.
int downhill(const uint16_t* dist, int side, int cell);

}  // namespace platform::navgrid
