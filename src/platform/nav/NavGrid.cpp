#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace platform::navgrid {

// ---- Grid -------------------------------------------------------------------------------

void Grid::init(int sideTiles, float tileSz, float cellSize, int most) {
    side = sideTiles;
    tileSize = tileSz;
    n = std::max(1, static_cast<int>(std::lround(tileSize / cellSize)));
    cell = tileSize / static_cast<float>(n);  // tile edges fall on cell edges
    invCell = 1.f / cell;
    tileOfCell_.resize(static_cast<std::size_t>(side * n));
    inTile_.resize(static_cast<std::size_t>(side * n));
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
    std::vector<uint8_t>& cells = blocks_[static_cast<std::size_t>(slot)];
    std::fill(cells.begin(), cells.end(), uint8_t{1});
    const int cx0 = (tile % side) * n, cz0 = (tile / side) * n;
    for (const Footprint& o : obstacles) {
        if (!o.active) continue;
        const int x0 = std::max(cx0, cellOf(o.lo.x - widen)), x1 = std::min(cx0 + n - 1, cellOf(o.hi.x + widen));
        const int z0 = std::max(cz0, cellOf(o.lo.y - widen)), z1 = std::min(cz0 + n - 1, cellOf(o.hi.y + widen));
        const float r = o.radius + widen;
        const Vec2 h = o.half + Vec2{widen};
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                const Vec2 d = cellCentre(cx, cz) - o.pos;
                bool inside;
                if (o.cylinder) {
                    inside = glm::dot(d, d) <= r * r;
                } else {
                    inside = std::abs(glm::dot(d, o.axisX)) <= h.x && std::abs(glm::dot(d, o.axisZ)) <= h.y;
                }
                if (inside) cells[static_cast<std::size_t>((cz - cz0) * n + (cx - cx0))] = 0;
            }
    }
    buildId_[static_cast<std::size_t>(tile)] = nextBuild_++;
}

bool Grid::nearest(Vec2 p, float across, Vec2& out) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(across >= 0.f)) return false;
    const int cx = cellOf(p.x), cz = cellOf(p.y);
    if (cellWalkable(cx, cz)) {
        out = p;
        return true;
    }
    const int reach = static_cast<int>(std::ceil(across / cell)) + 1;
    float best = -1.f;
    Vec2 bestAt{0.f};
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
            const float ringNear = static_cast<float>(r - 1) * cell;
            if (ringNear * ringNear > best) break;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            consider(x, cz - r);
            consider(x, cz + r);
        }
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
            consider(cx - r, z);
            consider(cx + r, z);
        }
    }
    if (best < 0.f || std::abs(bestAt.x - p.x) > across || std::abs(bestAt.y - p.y) > across) return false;
    out = bestAt;
    return true;
}

bool Grid::lineWalkable(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (0.5f * cell))));
    for (int k = 0; k <= steps; ++k) {
        const Vec2 q = a + d * (static_cast<float>(k) / static_cast<float>(steps));
        if (!walkable(q.x, q.y)) return false;
    }
    return true;
}

void Grid::copyWindow(int ox, int oz, int w, uint8_t* open, int row0, int row1) const {
    for (int z = row0; z < row1; ++z) {
        uint8_t* row = open + static_cast<std::ptrdiff_t>(z) * w;
        if (z == 0 || z == w - 1) {
            std::fill(row, row + w, uint8_t{0});
            continue;
        }
        row[0] = row[w - 1] = 0;
        for (int x = 1; x < w - 1; ++x) row[x] = cellWalkable(ox + x, oz + z) ? 1 : 0;
    }
}

// ---- Dijkstra ---------------------------------------------------------------------------

void Dijkstra::init(int capacitySide) {
    side = capacitySide;
    const auto cells = static_cast<std::size_t>(side * side);
    open.assign(cells, 0);
    dist.assign(cells, kUnreached);
}

void Dijkstra::begin(int windowSide) {
    side = windowSide;
    std::fill(dist.begin(), dist.begin() + static_cast<std::ptrdiff_t>(side * side), kUnreached);
    for (auto& b : buckets_) b.clear();
    cur_ = 0;
    queued_ = 0;
}

void Dijkstra::seed(int c) {
    dist[static_cast<std::size_t>(c)] = 0;
    buckets_[0].push_back(c);
    ++queued_;
}

bool Dijkstra::run(int budget, int stopAt) {
    const int w = side;
    while (budget > 0) {
        if (queued_ == 0) return true;
        std::vector<int32_t>& bucket = buckets_[static_cast<std::size_t>(cur_ & 15)];
        if (bucket.empty()) {
            ++cur_;
            continue;
        }
        const int c = bucket.back();
        bucket.pop_back();
        --queued_;
        const int d = dist[static_cast<std::size_t>(c)];
        if (d != cur_) continue;  // reached again at less since it was queued
        --budget;
        if (c == stopAt) return true;
        // Every neighbour of a cell that was reached lies inside the window: its border is closed.
        const bool e = open[static_cast<std::size_t>(c + 1)], wst = open[static_cast<std::size_t>(c - 1)];
        const bool nth = open[static_cast<std::size_t>(c + w)], sth = open[static_cast<std::size_t>(c - w)];
        if (e) relax(c + 1, d + 10);
        if (wst) relax(c - 1, d + 10);
        if (nth) relax(c + w, d + 10);
        if (sth) relax(c - w, d + 10);
        if (e && nth) relax(c + 1 + w, d + 14);
        if (e && sth) relax(c + 1 - w, d + 14);
        if (wst && nth) relax(c - 1 + w, d + 14);
        if (wst && sth) relax(c - 1 - w, d + 14);
    }
    return queued_ == 0;
}

int Dijkstra::downhill(int cell) const { return navgrid::downhill(dist.data(), side, cell); }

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
    if (e && nth) consider(c + 1 + w);
    if (e && sth) consider(c + 1 - w);
    if (wst && nth) consider(c - 1 + w);
    if (wst && sth) consider(c - 1 - w);
    return best;
}

}  // namespace platform::navgrid
