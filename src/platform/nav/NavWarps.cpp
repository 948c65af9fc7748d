// Room for a warp: a free spot near the one asked for, clear of the crowd and of the spots that
// warps since the last step took.
#include "platform/nav/NavWarps.h"

#include <algorithm>
#include <cmath>

namespace platform::nav {
namespace {

constexpr float kMoveMargin = 0.25f;  // farther than an agent moves in a frame
// Agents of radius 0.4 a square unit from which a warp finds no room without looking: four
// fifths of a pack standing side by side (1.68).
constexpr float kPackedDensity = 1.35f;

}  // namespace

NavWarps::NavWarps()
    : roomOffsets([] {
          std::vector<RoomOffset> t;
          for (int dz = -kRoomRings; dz <= kRoomRings; ++dz)
              for (int dx = -kRoomRings; dx <= kRoomRings; ++dx)
                  if ((dx != 0 || dz != 0) && dx * dx + dz * dz <= kRoomRings * kRoomRings)
                      t.push_back(RoomOffset{dx, dz, dx * dx + dz * dz});
          std::sort(t.begin(), t.end(), [](const RoomOffset& a, const RoomOffset& b) {
              return a.dd != b.dd ? a.dd < b.dd : (a.dz != b.dz ? a.dz < b.dz : a.dx < b.dx);
          });
          return t;
      }()) {
    claims.reserve(kMostClaims);
}

void NavWarps::beginStep(const NeighbourGrid& g) {
    dropClaims();
    if (g.w <= 0) return;
    const std::size_t cells = static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h);
    if (packedStamp.size() < cells) {
        packedStamp.assign(static_cast<std::size_t>(kMaxGridCells), 0u);
        packedReach.assign(static_cast<std::size_t>(kMaxGridCells), 0.f);
    }
    // The grid's stamp came round past its highest value: no cell keeps an old one.
    if (g.stamp < lastStamp) std::fill(packedStamp.begin(), packedStamp.end(), 0u);
    lastStamp = g.stamp;
}

// The nearest spot within reach of p where an agent of the given radius stands clear of every
// other agent (as the crowd left them, and of the spots warps took since): p itself when it is
// free, else the nearest free point of a lattice round p, each checked exactly (in a pack the
// first agent looked at is usually in the way, so a miss costs little).
bool NavWarps::roomNear(Vec2 p, float radius, float reach, int self, const NavAgent* by,
                        const NavCrowd& crowd, const navgrid::Grid& walls, Vec2& out) {
    const NeighbourGrid& g = crowd.neighbours();
    if (claims.size() >= kMostClaims) return false;
    // The spot asked for, when it is free.
    if (clearAt(p, radius, self, by, crowd)) {
        out = p;
        return true;
    }
    // A cell round which no room was found stays so until the next step: a packed crowd
    // costs one search per cell, not one per warp.
    const bool inside = g.w > 0 && (p.x - g.x0) >= 0.f && (p.y - g.z0) >= 0.f &&
                        static_cast<int>((p.x - g.x0) * g.inv) < g.w &&
                        static_cast<int>((p.y - g.z0) * g.inv) < g.h;
    const std::size_t pc = inside ? static_cast<std::size_t>(static_cast<int>((p.y - g.z0) * g.inv) * g.w +
                                                             static_cast<int>((p.x - g.x0) * g.inv))
                                  : 0;
    if (inside && packedStamp[pc] == g.stamp && packedReach[pc] >= reach) return false;
    // A square round p as crowded as a pack standing side by side has no room worth a search
    // (a row of cells is one run of slots, so counting it is one subtraction).
    if (g.w > 0) {
        const int x0 = static_cast<int>(std::floor((p.x - reach - g.x0) * g.inv)),
                  x1 = static_cast<int>(std::floor((p.x + reach - g.x0) * g.inv));
        const int z0 = static_cast<int>(std::floor((p.y - reach - g.z0) * g.inv)),
                  z1 = static_cast<int>(std::floor((p.y + reach - g.z0) * g.inv));
        const int cx0 = std::max(x0, 0), cx1 = std::min(x1, g.w - 1), cz0 = std::max(z0, 0),
                  cz1 = std::min(z1, g.h - 1);
        uint32_t count = 0;
        if (cx0 <= cx1)
            for (int cz = cz0; cz <= cz1; ++cz)
                count += g.cellStart[static_cast<std::size_t>(cz * g.w + cx1 + 1)] -
                         g.cellStart[static_cast<std::size_t>(cz * g.w + cx0)];
        const float area = static_cast<float>((x1 - x0 + 1) * (z1 - z0 + 1)) * g.cell * g.cell;
        const float full = kPackedDensity * (0.4f * 0.4f) / (radius * radius);
        if (static_cast<float>(count) >= full * area) {
            if (inside) {
                packedStamp[pc] = g.stamp;
                packedReach[pc] = reach;
            }
            return false;
        }
    }
    // Points on a lattice round p, nearest first: half a unit apart, or reach / 8 for a wide reach.
    const float step = std::max(0.5f, reach / static_cast<float>(kRoomRings));
    const int rings = std::min(kRoomRings, static_cast<int>(reach / step));
    for (const RoomOffset& o : roomOffsets) {
        if (o.dd > rings * rings) break;
        const Vec2 q{p.x + static_cast<float>(o.dx) * step, p.y + static_cast<float>(o.dz) * step};
        if (walls.walkable(q.x, q.y) && clearAt(q, radius, self, by, crowd)) {
            out = q;
            return true;
        }
    }
    if (inside) {
        packedStamp[pc] = g.stamp;
        packedReach[pc] = reach;
    }
    return false;
}

// Whether an agent of the given radius at q stands clear of the others and of the claims.
bool NavWarps::clearAt(Vec2 q, float radius, int self, const NavAgent* by, const NavCrowd& crowd) const {
    const NeighbourGrid& g = crowd.neighbours();
    const CrowdSlots& sl = crowd.slots();
    if (!claims.empty()) {
        const float reach = radius + maxAgentRadius_ + kRestGap;
        const int x0 = claimCell(q.x - reach), x1 = claimCell(q.x + reach);
        const int z0 = claimCell(q.y - reach), z1 = claimCell(q.y + reach);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx)
                for (int32_t k = claimHead[claimBucket(cx, cz)]; k >= 0;
                     k = claims[static_cast<std::size_t>(k)].next) {
                    const Claim& c = claims[static_cast<std::size_t>(k)];
                    if (!c.by || c.by == by) continue;
                    const float ex = c.x - q.x, ez = c.z - q.y;
                    const float touch = radius + c.r + kRestGap;
                    if (ex * ex + ez * ez < touch * touch) return false;
                }
    }
    if (g.w <= 0) return true;
    auto hits = [&](uint32_t from, uint32_t to) {
        for (uint32_t j = from; j < to; ++j) {
            if (static_cast<int>(sl.body[j]) == self) continue;
            const float ex = sl.x[j] - q.x, ez = sl.z[j] - q.y;
            const float touch = radius + sl.radius[j] + kRestGap;
            if (ex * ex + ez * ez < touch * touch) return true;
        }
        return false;
    };
    // Its own cell first: in a pack, that is where the agent in the way stands.
    const int qcx = static_cast<int>(std::floor((q.x - g.x0) * g.inv)),
              qcz = static_cast<int>(std::floor((q.y - g.z0) * g.inv));
    const bool own = qcx >= 0 && qcz >= 0 && qcx < g.w && qcz < g.h;
    if (own) {
        const std::size_t c = static_cast<std::size_t>(qcz * g.w + qcx);
        if (hits(g.cellStart[c], g.cellStart[c + 1])) return false;
    }
    const float reach = radius + g.maxRadius + kRestGap + kMoveMargin;
    const int x0 = std::max(0, static_cast<int>(std::floor((q.x - reach - g.x0) * g.inv)));
    const int x1 = std::min(g.w - 1, static_cast<int>(std::floor((q.x + reach - g.x0) * g.inv)));
    const int z0 = std::max(0, static_cast<int>(std::floor((q.y - reach - g.z0) * g.inv)));
    const int z1 = std::min(g.h - 1, static_cast<int>(std::floor((q.y + reach - g.z0) * g.inv)));
    for (int cz = z0; cz <= z1; ++cz) {
        if (x0 > x1) break;
        const uint32_t from = g.cellStart[static_cast<std::size_t>(cz * g.w + x0)];
        const uint32_t to = g.cellStart[static_cast<std::size_t>(cz * g.w + x1 + 1)];
        if (own && cz == qcz && qcx >= x0 && qcx <= x1) {
            // Round the cell already looked at.
            const std::size_t c = static_cast<std::size_t>(qcz * g.w + qcx);
            if (hits(from, g.cellStart[c]) || hits(g.cellStart[c + 1], to)) return false;
        } else if (hits(from, to)) {
            return false;
        }
    }
    return true;
}

int NavWarps::claimCell(float v) {
    return static_cast<int>(std::floor(v * (1.f / kClaimCell)));
}
uint32_t NavWarps::claimBucket(int cx, int cz) {
    return (static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u) &
           (kClaimBuckets - 1);
}

void NavWarps::claim(Vec2 p, float radius, const NavAgent* by, int32_t& slot, uint32_t& stamp) {
    // A later warp of the same agent leaves the spot it took before.
    if (stamp == claimsStamp && slot >= 0) claims[static_cast<std::size_t>(slot)].by = nullptr;
    if (claims.size() >= kMostClaims) return;
    const uint32_t b = claimBucket(claimCell(p.x), claimCell(p.y));
    slot = static_cast<int32_t>(claims.size());
    stamp = claimsStamp;
    claims.push_back(Claim{p.x, p.y, radius, by, claimHead[b]});
    claimHead[b] = slot;
}

void NavWarps::dropClaims() {
    if (claims.empty()) return;
    for (const Claim& c : claims) claimHead[claimBucket(claimCell(c.x), claimCell(c.z))] = -1;
    claims.clear();
    ++claimsStamp;
}

}  // namespace platform::nav
