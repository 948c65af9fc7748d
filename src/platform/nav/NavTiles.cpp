// The walkable grid's tiles and the obstacles that cut holes in them.
#include "platform/nav/NavTiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform::nav {
namespace {

// Milliseconds from a steady clock, so only differences between two readings mean anything, and
// setting the system time can't disturb a build budget.
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Heading from +z towards +x, taken from the turned forward vector's x-z part alone: a forward
// along +x gives a quarter turn.
float yawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return std::atan2(f.x, f.z);
}

}  // namespace

// Obstacles added earlier stay registered, so tiles built on the new grid still leave out their
// footprints.
void NavTiles::create(int gridSide) {
    grid_.init(gridSide, s.tileSize, s.cellSize, s.maxTiles);
    queued.assign(static_cast<std::size_t>(gridSide * gridSide), 0);
    queue.clear();
    queueHead = 0;
    box_ = Vec2{0.f};
    warnedGrid = warnedFullMesh = false;
    installed = true;
}

// Obstacles and the warning flags survive. The version still moves on, because walkable ground has
// gone.
void NavTiles::clear() {
    if (!ready()) return;
    grid_.clearTiles();
    std::fill(queued.begin(), queued.end(), 0);
    queue.clear();
    queueHead = 0;
    box_ = Vec2{0.f};
    ++gridVersion;
}

void NavTiles::enqueue(int tile) {
    if (queued[tile]) return;
    // The limit holds for new places only: a tile already built may always queue to build again.
    // Waiting tiles count too, so with a most of 4096, 4000 built and 96 waiting refuse the next
    // new one.
    if (!grid_.hasTile(tile) && grid_.tileCount() + pending() >= s.maxTiles) {
        if (!warnedFullMesh)
            logWarn("navigation grid holds {} tiles, its most; the walkable area stops growing", s.maxTiles);
        warnedFullMesh = true;
        return;
    }
    queued[tile] = 1;
    queue.push_back(tile);
}

void NavTiles::growBox(float sx, float sz) {
    if (!ready()) return;
    // Written as a negated comparison so that NaN is refused along with negative sizes.
    if (!(sx >= 0.f) || !(sz >= 0.f) || !std::isfinite(sx) || !std::isfinite(sz)) {
        logWarn("navigation box size {} x {} is not a size; ignored", sx, sz);
        return;
    }
    // The box never shrinks here: 100 x 40 followed by 60 x 80 gives 100 x 80.
    box_ = glm::max(box_, Vec2{sx, sz});
    const int side = grid_.side;
    // Keeps an edge lying exactly on a tile border from claiming the tile beyond. With 24-unit
    // tiles and an origin of -48, a box 48 wide ends at 24, which is tile 3; a hair less is tile
    // 2.
    const float eps = 1e-3f;
    int x0 = grid_.tileOf(-0.5f * box_.x + eps), x1 = grid_.tileOf(0.5f * box_.x - eps);
    int z0 = grid_.tileOf(-0.5f * box_.y + eps), z1 = grid_.tileOf(0.5f * box_.y - eps);
    if (x0 < 0 || z0 < 0 || x1 >= side || z1 >= side) {
        if (!warnedGrid)
            logWarn("navigation box {} x {} reaches past the grid of {} units; the walkable area stops there",
                    box_.x, box_.y, static_cast<float>(side) * s.tileSize);
        warnedGrid = true;
        x0 = std::max(x0, 0), z0 = std::max(z0, 0);
        x1 = std::min(x1, side - 1), z1 = std::min(z1, side - 1);
    }
    // New tiles nearest the centre first: that is where the game is (and what a full grid keeps).
    auto dist = [&](int i) {
        const float cx = grid_.origin + (static_cast<float>(i % side) + 0.5f) * s.tileSize;
        const float cz = grid_.origin + (static_cast<float>(i / side) + 0.5f) * s.tileSize;
        return cx * cx + cz * cz;
    };
    fresh.clear();
    for (int gz = z0; gz <= z1; ++gz)
        for (int gx = x0; gx <= x1; ++gx) {
            const int t = gz * side + gx;
            // Built tiles must be left out here, since enqueue would take them as rebuilds each
            // time the box grows.
            if (!grid_.hasTile(t) && !queued[t]) fresh.push_back(t);
        }
    // Tiles equally far from the centre keep their row order, so the build order is repeatable.
    std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) { return dist(a) < dist(b); });
    for (int t : fresh) enqueue(t);
}

// Entries of -1 were built early by buildWithin and no longer count.
int NavTiles::pending() const {
    int n = 0;
    for (std::size_t k = queueHead; k < queue.size(); ++k) n += queue[k] >= 0;
    return n;
}

// The list is emptied only once wholly consumed; until then served entries stay in front of
// queueHead.
void NavTiles::compactQueue() {
    if (queueHead == queue.size()) {
        queue.clear();
        queueHead = 0;
    }
}

int NavTiles::buildPending(double budgetMs) {
    if (!ready()) return 0;
    const double start = nowMs();
    int count = 0;
    while (queueHead < queue.size()) {
        const int t = queue[queueHead++];
        if (t < 0) continue;  // built ahead of its turn
        // Cleared as the tile leaves the queue, so that a later obstacle change can queue it
        // again.
        queued[t] = 0;
        buildTile(t);
        ++count;
        // Checked after a build, so even a budget of zero builds one tile.
        if (nowMs() - start >= budgetMs) break;
    }
    compactQueue();
    return count;
}

// Bounded by count instead of time, so the work done doesn't depend on the machine's speed;
// skipped entries don't use up the count.
int NavTiles::buildCount(int most) {
    int count = 0;
    while (queueHead < queue.size() && count < most) {
        const int t = queue[queueHead++];
        if (t < 0) continue;
        queued[t] = 0;
        buildTile(t);
        ++count;
    }
    compactQueue();
    return count;
}

// Builds the waiting tiles that come within radius of the origin now.
int NavTiles::buildWithin(float radius) {
    int count = 0;
    const int side = grid_.side;
    for (std::size_t k = queueHead; k < queue.size(); ++k) {
        const int t = queue[k];
        if (t < 0) continue;
        const float x0 = grid_.origin + static_cast<float>(t % side) * s.tileSize;
        const float z0 = grid_.origin + static_cast<float>(t / side) * s.tileSize;
        // Distance from the origin to the tile's nearest edge, zero when its span holds the
        // origin. For 24-unit tiles, x0 = 24 and x0 = -48 both give 24, and x0 = -24 gives 0.
        const float dx = std::max({x0, 0.f, -(x0 + s.tileSize)}),
                    dz = std::max({z0, 0.f, -(z0 + s.tileSize)});
        if (dx * dx + dz * dz > radius * radius) continue;
        // Marked instead of erased, so the other entries keep their order and queueHead stays
        // valid.
        queue[k] = -1;
        queued[t] = 0;
        buildTile(t);
        ++count;
    }
    return count;
}

void NavTiles::buildTile(int tile) {
    const double start = nowMs();
    // Widening by the agent radius lets agents be tested as points: a centre on a walkable cell
    // already has its clearance.
    grid_.buildTile(tile, obstacles, s.agentRadius);
    ++gridVersion;
    const double ms = nowMs() - start;
    ++stats_.tilesBuilt;
    stats_.lastMs = ms;
    stats_.maxMs = std::max(stats_.maxMs, ms);
    stats_.totalMs += ms;
}

// ---- obstacles ---------------------------------------------------------------------

// The footprint of an obstacle where its object stands now; the pose it was read from is
// kept with the obstacle, so that a later move of the object is seen.
navgrid::Footprint NavTiles::footprintOf(NavObstacle& n) const {
    const Transform& t = n.transform();
    n.placedAt_ = t.position();
    n.placedTurn_ = t.rotation();
    n.placedScale_ = t.lossyScale();
    // A mirrored object has negative scale, which would turn the extents negative.
    const Vec3 sc = glm::abs(n.placedScale_);
    navgrid::Footprint o;
    o.active = true;
    o.cylinder = n.shape_.cylinder;
    const float yaw = yawOf(n.placedTurn_);
    // At yaw 0 these are z = (0, 1) and x = (1, 0); at a quarter turn, z = (1, 0) and x = (0, -1).
    o.axisZ = Vec2{std::sin(yaw), std::cos(yaw)};
    o.axisX = Vec2{o.axisZ.y, -o.axisZ.x};
    const Vec3 p = t.transformPoint(n.shape_.center);
    o.pos = Vec2{p.x, p.z};
    // A cylinder stays round under uneven scale, so the larger horizontal scale is used to cover
    // it.
    o.radius = n.shape_.radius * std::max(sc.x, sc.z);
    o.half = Vec2{n.shape_.halfExtents.x * sc.x, n.shape_.halfExtents.z * sc.z};
    // A box's half diagonal bounds it at any yaw: half sizes 3 and 4 reach 5.
    const float reach = o.cylinder ? o.radius : glm::length(o.half);
    o.lo = o.pos - Vec2{reach};
    o.hi = o.pos + Vec2{reach};
    return o;
}

// A second add does nothing. The pointer is kept and read by followObstacles, so the obstacle must
// be removed before it is destroyed.
void NavTiles::addObstacle(NavObstacle& n) {
    if (n.slot_ >= 0) return;
    const navgrid::Footprint o = footprintOf(n);
    if (!freeObstacles.empty()) {
        n.slot_ = freeObstacles.back();
        freeObstacles.pop_back();
        obstacles[n.slot_] = o;
        obstacleOwners[n.slot_] = &n;
    } else {
        n.slot_ = static_cast<int32_t>(obstacles.size());
        obstacles.push_back(o);
        obstacleOwners.push_back(&n);
    }
    touchTiles(o);
}

void NavTiles::removeObstacle(NavObstacle& n) {
    if (n.slot_ < 0) return;
    // Copied before the slot is reset, because touchTiles needs the place being freed.
    const navgrid::Footprint o = obstacles[n.slot_];
    obstacles[n.slot_] = navgrid::Footprint{};
    obstacleOwners[n.slot_] = nullptr;
    freeObstacles.push_back(n.slot_);
    n.slot_ = -1;
    touchTiles(o);
}

// Obstacles whose objects were moved, turned or scaled since their footprint was taken (a
// decoration is made where its template puts it and then placed) block their new place and
// free the old one.
void NavTiles::followObstacles() {
    for (std::size_t k = 0; k < obstacleOwners.size(); ++k) {
        NavObstacle* n = obstacleOwners[k];
        if (!n) continue;
        const Transform& t = n->transform();
        if (t.position() == n->placedAt_ && t.rotation() == n->placedTurn_ &&
            t.lossyScale() == n->placedScale_)
            continue;
        // Both places are touched; a tile under both is queued once, thanks to its queued flag.
        const navgrid::Footprint old = obstacles[k];
        obstacles[k] = footprintOf(*n);
        touchTiles(old);
        touchTiles(obstacles[k]);
    }
}

// Built tiles under an obstacle's footprint (widened by the agent radius) build again.
void NavTiles::touchTiles(const navgrid::Footprint& o) {
    if (!ready()) return;
    // One cell more than the widening used in buildTile, so tiles just past the border are
    // included.
    const float margin = s.agentRadius + s.cellSize;
    const int side = grid_.side;
    const int x0 = std::max(0, grid_.tileOf(o.lo.x - margin)),
              x1 = std::min(side - 1, grid_.tileOf(o.hi.x + margin));
    const int z0 = std::max(0, grid_.tileOf(o.lo.y - margin)),
              z1 = std::min(side - 1, grid_.tileOf(o.hi.y + margin));
    // Places not built yet are passed over, as they read the current obstacles when their turn
    // comes. A footprint wholly off the grid leaves an empty range.
    for (int gz = z0; gz <= z1; ++gz)
        for (int gx = x0; gx <= x1; ++gx)
            if (grid_.hasTile(gz * side + gx)) enqueue(gz * side + gx);
}

}  // namespace platform::nav
