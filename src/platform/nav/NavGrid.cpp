/*
 * Keeps walkability as square tiles of cells, built one at a time from obstacle footprints, and
 * searches it for distances. A tile's cells live in a reusable block found through its slot; 1 is
 * open and 0 closed. Searches don't read the tiles directly: copyWindow() flattens a window into
 * the search's own array, with a closed border that stands in for bounds checks. Dijkstra then
 * spreads from a seed in slices, so begin(), the copy and seed() must come before run().
 * FieldBuild paces those slices over frames, and downhill() turns the finished distances into
 * steps towards the seed.
 */
#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace platform::navgrid {

// ---- Grid -------------------------------------------------------------------------------

void Grid::init(int sideTiles, float tileSz, float cellSize, int most) {
    side = sideTiles;
    tileSize = tileSz;
    // Rounds to a whole number of cells per tile and then adjusts the cell: a tile of 16 with
    // cells of 0.3 gives 53 cells of about 0.302.
    n = std::max(1, static_cast<int>(std::lround(tileSize / cellSize)));
    cell = tileSize / static_cast<float>(n);  // tile edges fall on cell edges
    invCell = 1.f / cell;
    tileOfCell_.resize(static_cast<std::size_t>(side * n));
    inTile_.resize(static_cast<std::size_t>(side * n));
    // Tables from a grid cell to its tile and its place in it, so that copyWindow() needs no
    // division.
    for (int c = 0; c < side * n; ++c) {
        tileOfCell_[static_cast<std::size_t>(c)] = c / n;
        inTile_[static_cast<std::size_t>(c)] = c % n;
    }
    origin = -0.5f * static_cast<float>(side) * tileSize;
    maxTiles = most;
    slotOf_.assign(static_cast<std::size_t>(side * side), -1);
    buildId_.assign(static_cast<std::size_t>(side * side), 0);
    blocks_.clear();
    freeSlots_.clear();
    built_.clear();
}

// Visits only the tiles that were built and keeps their blocks for reuse. The build counter runs
// on, so a tile built again gets a new id.
void Grid::clearTiles() {
    for (int t : built_) {
        freeSlots_.push_back(slotOf_[static_cast<std::size_t>(t)]);
        slotOf_[static_cast<std::size_t>(t)] = -1;
        buildId_[static_cast<std::size_t>(t)] = 0;
    }
    built_.clear();
}

uint32_t Grid::buildIdAt(float x, float z) const {
    const int tx = tileOf(x), tz = tileOf(z);
    if (tx < 0 || tz < 0 || tx >= side || tz >= side) return 0;
    return buildId_[static_cast<std::size_t>(tz * side + tx)];
}

void Grid::buildTile(int tile, const std::vector<Footprint>& obstacles, float widen) {
    int32_t& slot = slotOf_[static_cast<std::size_t>(tile)];
    // A tile built before keeps its block and is not listed again; a second entry in built_ would
    // make clearTiles() free its slot twice.
    if (slot < 0) {
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<int32_t>(blocks_.size());
            blocks_.emplace_back(static_cast<std::size_t>(n * n));
        }
        built_.push_back(tile);
    }
    // Taken only now, because growing blocks_ above may move its elements.
    std::vector<uint8_t>& cells = blocks_[static_cast<std::size_t>(slot)];
    std::fill(cells.begin(), cells.end(), uint8_t{1});
    const int cx0 = (tile % side) * n, cz0 = (tile / side) * n;
    for (const Footprint& o : obstacles) {
        if (!o.active) continue;
        // The footprint's widened bounds, cut to this tile. An obstacle that misses the tile gives
        // an empty range, and the loops do nothing.
        const int x0 = std::max(cx0, cellOf(o.lo.x - widen)),
                  x1 = std::min(cx0 + n - 1, cellOf(o.hi.x + widen));
        const int z0 = std::max(cz0, cellOf(o.lo.y - widen)),
                  z1 = std::min(cz0 + n - 1, cellOf(o.hi.y + widen));
        const float r = o.radius + widen;
        const Vec2 h = o.half + Vec2{widen};
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                // A cell closes when its centre lies in the widened shape; with a radius of 0.5
                // and a widening of 0.4, that is a centre within 0.9.
                const Vec2 d = cellCentre(cx, cz) - o.pos;
                bool inside;
                if (o.cylinder) {
                    inside = glm::dot(d, d) <= r * r;
                } else {
                    // Projecting onto the box's axes tests it in its own frame, whatever its
                    // rotation; the axes must have unit length.
                    inside = std::abs(glm::dot(d, o.axisX)) <= h.x && std::abs(glm::dot(d, o.axisZ)) <= h.y;
                }
                if (inside) cells[static_cast<std::size_t>((cz - cz0) * n + (cx - cx0))] = 0;
            }
    }
    buildId_[static_cast<std::size_t>(tile)] = nextBuild_++;
}

// Gives back p itself when its cell is open, otherwise the nearest point found in an open cell by
// searching square rings outwards. On failure out is left as it was.
bool Grid::nearestAround(Vec2 p, float across, Vec2& out) const {
    // Written as a negation so that a NaN across is refused too.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(across >= 0.f)) return false;
    const int cx = cellOf(p.x), cz = cellOf(p.y);
    if (cellWalkable(cx, cz)) {
        out = p;
        return true;
    }
    const int reach = static_cast<int>(std::ceil(across / cell)) + 1;
    float best = -1.f;
    Vec2 bestAt{0.f};
    // Keeps the result just inside its cell; on the shared edge, rounding could place it in the
    // closed neighbour.
    const float inset = cell * 1e-3f;
    auto consider = [&](int x, int z) {
        if (!cellWalkable(x, z)) return;
        const Vec2 lo = cellCentre(x, z) - Vec2{0.5f * cell - inset};
        const Vec2 hi = cellCentre(x, z) + Vec2{0.5f * cell - inset};
        const Vec2 q = glm::clamp(p, lo, hi);
        const float d = glm::dot(q - p, q - p);
        if (best < 0.f || d < best) best = d, bestAt = q;
    };
    for (int r = 1; r <= reach; ++r) {
        // Ring r can be no nearer than r - 1 cells.
        if (best >= 0.f) {
            // With cells of 0.25 and a best distance of 0.3, ring 2 may still hold something
            // nearer (0.25), but ring 3 starts at 0.5 and ends the search.
            const float ringNear = static_cast<float>(r - 1) * cell;
            if (ringNear * ringNear > best) break;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            consider(x, cz - r);
            consider(x, cz + r);
        }
        // Leaves out the corners, which the two rows above already covered.
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
            consider(cx - r, z);
            consider(cx + r, z);
        }
    }
    // The limit holds for each axis on its own, so the result may lie farther than across in a
    // straight line.
    if (best < 0.f || std::abs(bestAt.x - p.x) > across || std::abs(bestAt.y - p.y) > across) return false;
    out = bestAt;
    return true;
}

bool Grid::lineWalkable(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // Samples at most half a cell apart, both ends included: a length of 1 with cells of 0.3 gives
    // 7 steps and 8 samples. The minimum of 1 avoids dividing by zero when a equals b.
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (0.5f * cell))));
    for (int k = 0; k <= steps; ++k) {
        const Vec2 q = a + d * (static_cast<float>(k) / static_cast<float>(steps));
        if (!walkable(q.x, q.y)) return false;
    }
    return true;
}

// Fills only rows row0 to row1 - 1, so part of a window can be taken again. Places off the grid or
// in tiles that are not built stay closed.
void Grid::copyWindow(int ox, int oz, int w, uint8_t* open, int row0, int row1) const {
    const int across = side * n;
    for (int z = row0; z < row1; ++z) {
        uint8_t* row = open + static_cast<std::ptrdiff_t>(z) * w;
        std::fill(row, row + w, uint8_t{0});
        const int gz = oz + z;
        if (z == 0 || z == w - 1 || gz < 0 || gz >= across) continue;
        // The interior of the row, a run of cells per tile it crosses.
        const auto uz = static_cast<std::size_t>(gz);
        const int tileRow = tileOfCell_[uz] * side;
        const std::size_t inRow = static_cast<std::size_t>(inTile_[uz] * n);
        int gx = std::max(ox + 1, 0);
        const int end = std::min(ox + w - 1, across);
        while (gx < end) {
            const int tx = tileOfCell_[static_cast<std::size_t>(gx)];
            // With 10 cells per tile, a window of 30 at ox = 3 copies runs of 6, 10, 10 and 2
            // cells, the 28 between its border columns.
            const int run = std::min(end, (tx + 1) * n) - gx;
            const int slot = slotOf_[static_cast<std::size_t>(tileRow + tx)];
            if (slot >= 0) {
                const uint8_t* from = blocks_[static_cast<std::size_t>(slot)].data() + inRow +
                                      static_cast<std::size_t>(gx - tx * n);
                std::copy(from, from + run, row + (gx - ox));
            }
            gx += run;
        }
    }
}

// ---- Dijkstra ---------------------------------------------------------------------------

void Dijkstra::init(int capacitySide) {
    side = capacitySide;
    const auto cells = static_cast<std::size_t>(side * side);
    open.assign(cells, 0);
    dist.assign(cells, kUnreached);
}

// Resets distances and queue but leaves open alone. windowSide must not exceed the capacity given
// to init(), and the buckets keep their memory.
void Dijkstra::begin(int windowSide) {
    side = windowSide;
    std::fill(dist.begin(), dist.begin() + static_cast<std::ptrdiff_t>(side * side), kUnreached);
    len_.fill(0);
    cur_ = 0;
    queued_ = 0;
    settled_ = 0;
    staleSince_ = 0;
}

// A bucket's vector size is only its room; len_ counts the entries. This may move the memory, so
// run() calls it before taking pointers.
void Dijkstra::makeRoom(int bucket, int more) {
    std::vector<int32_t>& b = buckets_[static_cast<std::size_t>(bucket)];
    const auto need = static_cast<std::size_t>(len_[static_cast<std::size_t>(bucket)] + more);
    if (b.size() < need) b.resize(std::max(need, std::max<std::size_t>(2 * b.size(), 256)));
}

// The cell must not lie on the window's border, because settling it reads all eight neighbours
// unchecked. Its own openness is not tested.
void Dijkstra::seed(int c) {
    dist[static_cast<std::size_t>(c)] = 0;
    makeRoom(0, 1);
    buckets_[0][static_cast<std::size_t>(len_[0]++)] = c;
    ++queued_;
}

namespace {

// Settles the cells queued at distance cur, last queued first, until the bucket is empty, the
// budget runs out or (with kStop) stopAt is settled. Side steps go to q10, diagonal ones to
// q14. Returns the bucket's new length; lastSettle is the length it had after the last cell
// settled here (its length at the start if none).
template <bool kStop>
int settleLevel(const int32_t* from, int left, int& budget, int cur, uint16_t* ds, const uint8_t* op,
                std::ptrdiff_t row, int32_t*& q10, int32_t*& q14, int stopAt, int& lastSettle,
                bool& stopped) {
    // A side step costs 10 and a diagonal 14, close to 10 times the square root of 2.
    const auto d10 = static_cast<unsigned>(cur + 10), d14 = static_cast<unsigned>(cur + 14);
    int32_t* p10 = q10;
    int32_t* p14 = q14;
    int spent = 0;
    const int most = budget;
    lastSettle = left;
    while (left > 0 && spent < most) {
        const int c = from[--left];
        uint16_t* const dc = ds + c;
        // Skipped entries cost no budget. A cell is queued only when its distance strictly drops,
        // so it can't settle twice at one distance.
        if (*dc != cur) continue;  // reached again at less since it was queued
        ++spent;
        lastSettle = left;
        if constexpr (kStop) {
            if (c == stopAt) {
                stopped = true;
                break;
            }
        }
        // Every neighbour of a cell that was reached lies inside the window: its border is
        // closed. Each is written without a branch and kept in its bucket only when the step
        // shortened its distance.
        const uint8_t* const oc = op + c;
        const unsigned e = oc[1], wst = oc[-1], nth = oc[row], sth = oc[-row];
        auto relax = [dc, c](std::ptrdiff_t k, unsigned nd, unsigned may, int32_t*& p) {
            const unsigned old = dc[k];
            const unsigned better = may & static_cast<unsigned>(nd < old);
            dc[k] = static_cast<uint16_t>(better ? nd : old);
            *p = c + static_cast<int>(k);
            p += better;
        };
        relax(1, d10, e, p10);
        relax(-1, d10, wst, p10);
        relax(row, d10, nth, p10);
        relax(-row, d10, sth, p10);
        // A diagonal needs both side cells open as well, so a way never cuts a corner.
        relax(row + 1, d14, e & nth & oc[row + 1], p14);
        relax(1 - row, d14, e & sth & oc[1 - row], p14);
        relax(row - 1, d14, wst & nth & oc[row - 1], p14);
        relax(-1 - row, d14, wst & sth & oc[-1 - row], p14);
    }
    budget -= spent;
    q10 = p10;
    q14 = p14;
    return left;
}

}  // namespace

bool Dijkstra::run(int budget, int stopAt) {
    const std::ptrdiff_t row = side;
    const uint8_t* const op = open.data();
    uint16_t* const ds = dist.data();
    const int budgetIn = budget;
    bool stopped = false;
    while (budget > 0 && queued_ > 0 && !stopped) {
        // Sixteen buckets in a ring are enough because no step exceeds 14. At distance 20 the
        // bucket is 4, side steps go to 30 & 15 = 14 and diagonals to 34 & 15 = 2.
        const auto at = static_cast<std::size_t>(cur_ & 15);
        const int left = len_[at];
        if (left == 0) {
            ++cur_;
            continue;
        }
        // The cells at distance cur_: each sends at most four side steps to one bucket and four
        // diagonal ones to another, and neither is the bucket being emptied.
        const auto b10 = static_cast<std::size_t>((cur_ + 10) & 15),
                   b14 = static_cast<std::size_t>((cur_ + 14) & 15);
        makeRoom(static_cast<int>(b10), 4 * left);
        makeRoom(static_cast<int>(b14), 4 * left);
        int32_t* const start10 = buckets_[b10].data() + len_[b10];
        int32_t* const start14 = buckets_[b14].data() + len_[b14];
        int32_t* q10 = start10;
        int32_t* q14 = start14;
        const int budgetBefore = budget;
        int lastSettle = left;
        const int now = stopAt >= 0 ? settleLevel<true>(buckets_[at].data(), left, budget, cur_, ds, op, row,
                                                        q10, q14, stopAt, lastSettle, stopped)
                                    : settleLevel<false>(buckets_[at].data(), left, budget, cur_, ds, op, row,
                                                         q10, q14, stopAt, lastSettle, stopped);
        // Entries taken after the last cell settled were stale.
        staleSince_ = (budget < budgetBefore ? 0 : staleSince_) + (lastSettle - now);
        len_[at] = now;
        const auto more10 = static_cast<int32_t>(q10 - start10), more14 = static_cast<int32_t>(q14 - start14);
        len_[b10] += more10;
        len_[b14] += more14;
        queued_ += more10 + more14 - (left - now);
    }
    settled_ += budgetIn - budget;
    // False means the budget ran out; another call goes on from the same bucket.
    return stopped || queued_ == 0;
}

// ---- FieldBuild -------------------------------------------------------------------------

void FieldBuild::start(int ox, int oz, int windowSide, int seedCell) {
    ox_ = ox;
    oz_ = oz;
    seed_ = seedCell;
    frame_ = 0;
    readyAt_ = -1;
    byQuarters_ = false;
    search.begin(windowSide);
}

int FieldBuild::share() const {
    // Just over two thirds of a quarter, so six slices cover four quarters: a quarter of 1024
    // gives 683, and 6 * 683 = 4098.
    return 2 * quarter() / 3 + 1;
}

bool FieldBuild::step(const Grid& grid, uint32_t gridVersion) {
    const int w = search.side;
    const int frame = frame_++;
    if (frame == 0) {
        grid.copyWindow(ox_, oz_, w, search.open.data(), 0, w);
        copiedVersion_ = gridVersion;
        // Only the second frame looks for changed walls; later changes do not reach this build.
        search.seed(seed_);
    } else if (frame == 1 && gridVersion != copiedVersion_) {
        // A tile was built since the copy: the far half of the window is taken again and the
        // search starts over, a quarter of the window a frame from the next frame on.
        grid.copyWindow(ox_, oz_, w, search.open.data(), w / 2, w);
        search.begin(w);
        search.seed(seed_);
        byQuarters_ = true;
        return false;
    }
    if (byQuarters_) return search.run(quarter(), -1);
    if (readyAt_ < 0 && search.run(share(), -1)) {
        // The frame a quarter a frame would have ended on: a slice settles a quarter, and the
        // one that settles the last cell ends the search unless its budget runs out just then
        // with entries still queued (those are emptied by one more slice).
        const int settled = search.settled(), q = quarter();
        // With 4000 cells settled and a quarter of 1024, this is 1 + 3 + 1 = frame 5. The leading
        // 1 is there because the search by quarters starts on frame 2.
        readyAt_ = 1 + settled / q + (settled % q != 0 || search.staleAtEnd() > 0 ? 1 : 0);
    }
    // A search that finishes early is held back until that frame, so both ways of pacing deliver
    // at the same time.
    return readyAt_ >= 0 && frame >= readyAt_;
}

int Dijkstra::downhill(int cell) const {
    return navgrid::downhill(dist.data(), side, cell);
}

// Returns the neighbour with the lowest distance, or -1 when none is lower, as at the seed. Each
// step strictly lowers the distance, so following it can't loop. c must not be a border cell.
int downhill(const uint16_t* dist, int w, int c) {
    const int here = dist[c];
    int best = -1, bestD = here;
    auto consider = [&](int k) {
        if (dist[k] < bestD) best = k, bestD = dist[k];
    };
    const bool e = dist[c + 1] != kUnreached, wst = dist[c - 1] != kUnreached;
    const bool nth = dist[c + w] != kUnreached, sth = dist[c - w] != kUnreached;
    consider(c + 1);
    consider(c - 1);
    consider(c + w);
    consider(c - w);
    // The same corner rule as in the search. From a cell at 24 with sides at 14 and 20, the
    // diagonal at 10 wins, but only because both sides were reached.
    if (e && nth) consider(c + 1 + w);
    if (e && sth) consider(c + 1 - w);
    if (wst && nth) consider(c - 1 + w);
    if (wst && sth) consider(c - 1 - w);
    return best;
}

}  // namespace platform::navgrid
