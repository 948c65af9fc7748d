#pragma once
// Internal to navigation: the crowd step on a uniform grid of agents.
//
// The agents are sorted by grid cell into slots (one array per quantity, CrowdSlots), so that
// the agents of a row of cells lie side by side in memory. A cell is at least as wide as two
// agents act on each other (both radii and the separation gap), so every pair comes from an
// agent's own cell and four neighbour cells, each pair once. Separation adds up over the pairs
// in the order they were found; the overlap pass goes over the same list after the moves and
// checks the walls once per agent at its end. A move that meets a wall slides along it: along
// the open axis, or sideways round a step of an obstacle's outline.
#include <cstdint>
#include <vector>

#include "platform/nav/NavGrid.h"
#include "platform/scene/Math.h"

namespace platform {
class NavAgent;
class Transform;
}  // namespace platform

namespace platform::nav {

inline constexpr uint8_t kMovable = 1;  // pushed by others and separating (not the player)
inline constexpr uint8_t kFree = 2;     // steered by desired velocity (not by a velocity set from outside)
inline constexpr float kNeighbourCell = 1.f;       // the least cell of the grid of agents
inline constexpr int64_t kMaxGridCells = 1 << 18;  // a wider spread doubles the cell instead
inline constexpr float kRestGap = 0.03f;           // agents at rest stand this far apart beyond touching

// An agent of the crowd, in the dense list that NavAgent::index_ points into.
struct CrowdBody {
    NavAgent* agent = nullptr;
    Transform* tf = nullptr;  // its object's
    float x = 0.f, z = 0.f;
    float vx = 0.f, vz = 0.f;
    float dvx = 0.f, dvz = 0.f;  // desired velocity of this step
    float radius = 0.4f;
    int field = -1;  // the shared field it follows
    uint32_t fieldGen = 0;
    int path = -1;  // own path slot
    bool pushable = true;
    uint8_t flags = 0;                             // kMovable and kFree as the last steer found them
    float speed = 0.f, accel = 0.01f, sepK = 0.f;  // the agent's settings as the crowd step uses them
    Quat turned{0.f, 0.f, 0.f, 0.f};  // the rotation the last turn left and its heading on the ground
    float hx = 0.f, hz = 0.f;
    double plannedAt = 0.0;  // navigation time its own way was last planned
};

// The agents of the last step by slot, sorted by neighbour-grid cell: one array per quantity.
struct CrowdSlots {
    std::vector<float> x, z;          // place
    std::vector<float> vx, vz;        // velocity
    std::vector<float> wantX, wantZ;  // desired velocity, then as separation and contacts left it
    std::vector<float> pushX, pushZ;  // separation push, summed over the pairs
    std::vector<float> radius, speed, accel;
    std::vector<float> separation;      // separation weight times half the speed
    std::vector<float> movedX, movedZ;  // where the move left it, before the overlap pass
    std::vector<uint32_t> body;         // its index among the crowd bodies
    std::vector<uint32_t> cell;         // its neighbour-grid cell
    std::vector<uint8_t> flags;         // kMovable, kFree
    std::vector<uint8_t> pushed;        // moved by the overlap pass
};

// The uniform grid of agents over their bounds at the last step: the slots of cell c are
// [cellStart[c], cellStart[c + 1]).
struct NeighbourGrid {
    float x0 = 0.f, z0 = 0.f;
    float cell = kNeighbourCell, inv = 1.f / kNeighbourCell;
    int w = 0, h = 0;  // 0 when the crowd was empty
    float maxRadius = 0.f;
    uint32_t stamp = 0;  // changes (never to 0) whenever the grid is built
    std::vector<uint32_t> cellStart, cursor, cellOfBody;
};

class NavCrowd {
public:
    // Desired velocities (in the bodies) to separation, moves over the walkable grid and one
    // pass of overlap resolution; the bodies take the results.
    void step(std::vector<CrowdBody>& bodies, const navgrid::Grid& walls, float dt);

    const CrowdSlots& slots() const { return slots_; }
    const NeighbourGrid& neighbours() const { return grid_; }

private:
    struct Pair {
        uint32_t a, b;
    };
    inline void growSlots(std::size_t n);
    inline void buildGrid(const std::vector<CrowdBody>& bodies);
    static inline uint32_t collect(const float* __restrict X, const float* __restrict Z,
                                   const float* __restrict R, uint32_t i, uint32_t b0, uint32_t b1,
                                   Pair* __restrict out, uint32_t count);
    inline Pair* pairRoom(uint32_t count, uint32_t more);
    inline void findPairs(uint32_t n);
    inline void separate();
    [[gnu::always_inline]] inline void moveBy(float* __restrict X, float* __restrict Z, float* __restrict VX,
                                              float* __restrict VZ, uint32_t k, float dx, float dz,
                                              bool zeroBlocked, const navgrid::Grid& walls,
                                              navgrid::Grid::TileCursor& at);
    [[gnu::noinline, gnu::cold]] static Vec2 apartDirection(uint32_t bodyA, uint32_t bodyB);
    inline void resolveOverlaps();

    CrowdSlots slots_;
    NeighbourGrid grid_;
    std::vector<Pair> pairs;  // the first pairCount are the pairs of the last step
    uint32_t pairCount = 0;
};

}  // namespace platform::nav
