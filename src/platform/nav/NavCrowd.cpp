// The crowd step: separation, moves that slide along the walls, one pass of overlap resolution.
#include "platform/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::nav {
namespace {

constexpr float kSeparationGap = 0.3f;  // separation acts this far beyond touching
constexpr float kContactSlack = 0.05f;
constexpr float kSlideShare = 0.7f;  // of its move an agent blocked by a step of an outline slides sideways

}  // namespace

void NavCrowd::growSlots(std::size_t n) {
    if (slots_.x.size() >= n) return;
    const std::size_t m = std::max<std::size_t>(n, 2 * slots_.x.size());
    CrowdSlots& t = slots_;
    for (auto* v : {&t.x, &t.z, &t.vx, &t.vz, &t.wantX, &t.wantZ, &t.pushX, &t.pushZ, &t.radius, &t.speed,
                    &t.accel, &t.separation, &t.movedX, &t.movedZ})
        v->resize(m);
    slots_.body.resize(m);
    slots_.cell.resize(m);
    slots_.flags.resize(m);
    slots_.pushed.resize(m);
    grid_.cellOfBody.resize(m);
    if (pairs.size() < 24 * m) pairs.resize(24 * m);
}

void NavCrowd::buildGrid(const std::vector<CrowdBody>& bodies) {
    const uint32_t n = static_cast<uint32_t>(bodies.size());
    const CrowdBody* __restrict B = bodies.data();
    float minx = 1e30f, minz = 1e30f, maxx = -1e30f, maxz = -1e30f;
    float widest = 0.f;
    for (uint32_t i = 0; i < n; ++i) {
        minx = std::min(minx, B[i].x), maxx = std::max(maxx, B[i].x);
        minz = std::min(minz, B[i].z), maxz = std::max(maxz, B[i].z);
        widest = std::max(widest, B[i].radius);
    }
    grid_.maxRadius = widest;
    grid_.cell = std::max(kNeighbourCell, 2.f * grid_.maxRadius + kSeparationGap);
    for (;;) {
        grid_.w = static_cast<int>((maxx - minx) / grid_.cell) + 1;
        grid_.h = static_cast<int>((maxz - minz) / grid_.cell) + 1;
        if (static_cast<int64_t>(grid_.w) * grid_.h <= kMaxGridCells) break;
        grid_.cell *= 2.f;
    }
    grid_.inv = 1.f / grid_.cell;
    grid_.x0 = minx;
    grid_.z0 = minz;
    const std::size_t cells = static_cast<std::size_t>(grid_.w) * static_cast<std::size_t>(grid_.h);
    // The widest grid at once: a pack spreading further never grows it in the middle of play.
    if (grid_.cellStart.size() < cells + 1)
        grid_.cellStart.resize(static_cast<std::size_t>(kMaxGridCells) + 1);
    if (grid_.cursor.size() < cells) grid_.cursor.resize(static_cast<std::size_t>(kMaxGridCells));
    if (++grid_.stamp == 0) grid_.stamp = 1;
    growSlots(n);
    uint32_t* __restrict start = grid_.cellStart.data();
    uint32_t* __restrict cursor = grid_.cursor.data();
    uint32_t* __restrict cellOf = grid_.cellOfBody.data();
    std::memset(start, 0, (cells + 1) * sizeof(uint32_t));
    const float x0 = grid_.x0, z0 = grid_.z0, inv = grid_.inv;
    const int w = grid_.w, h = grid_.h;
    for (uint32_t i = 0; i < n; ++i) {
        const int cx = std::min(w - 1, static_cast<int>((B[i].x - x0) * inv));
        const int cz = std::min(h - 1, static_cast<int>((B[i].z - z0) * inv));
        cellOf[i] = static_cast<uint32_t>(cz * w + cx);
        ++start[cellOf[i] + 1];
    }
    // Where each cell's run of slots begins (and the cursor filling it).
    uint32_t sum = 0;
    for (std::size_t k = 0; k < cells; ++k) {
        cursor[k] = sum;
        sum += start[k + 1];
        start[k + 1] = sum;
    }
    float* __restrict X = slots_.x.data();
    float* __restrict Z = slots_.z.data();
    float* __restrict VX = slots_.vx.data();
    float* __restrict VZ = slots_.vz.data();
    float* __restrict DX = slots_.wantX.data();
    float* __restrict DZ = slots_.wantZ.data();
    float* __restrict PX = slots_.pushX.data();
    float* __restrict PZ = slots_.pushZ.data();
    float* __restrict R = slots_.radius.data();
    float* __restrict SP = slots_.speed.data();
    float* __restrict AC = slots_.accel.data();
    float* __restrict SK = slots_.separation.data();
    uint32_t* __restrict SB = slots_.body.data();
    uint32_t* __restrict SC = slots_.cell.data();
    uint8_t* __restrict F = slots_.flags.data();
    for (uint32_t i = 0; i < n; ++i) {
        const CrowdBody& b = B[i];
        const uint32_t k = cursor[cellOf[i]]++;
        X[k] = b.x, Z[k] = b.z, VX[k] = b.vx, VZ[k] = b.vz, DX[k] = b.dvx, DZ[k] = b.dvz;
        PX[k] = PZ[k] = 0.f;
        R[k] = b.radius;
        SP[k] = b.speed;
        AC[k] = b.accel;
        SK[k] = b.sepK;
        SB[k] = i;
        SC[k] = cellOf[i];
        F[k] = b.flags;
    }
}

// The pairs of the grid: within a cell, and with the cells east, north-west, north and
// north-east of it; only occupied cells are visited. Every candidate is written to the list
// and the count moves on only for one within separation range: most candidates are out of
// reach, and which is which cannot be guessed, so the search does not branch on it.
uint32_t NavCrowd::collect(const float* __restrict X, const float* __restrict Z, const float* __restrict R,
                           uint32_t i, uint32_t b0, uint32_t b1, Pair* __restrict out, uint32_t count) {
    const float xi = X[i], zi = Z[i], ri = R[i];
    for (uint32_t j = b0; j < b1; ++j) {
        const float dx = X[j] - xi, dz = Z[j] - zi;
        const float dd = dx * dx + dz * dz;
        const float range = ri + R[j] + kSeparationGap;
        out[count] = Pair{i, j};
        count += dd < range * range ? 1u : 0u;
    }
    return count;
}

// Room in the pair list for more candidates after count (it only ever grows).
NavCrowd::Pair* NavCrowd::pairRoom(uint32_t count, uint32_t more) {
    const std::size_t need = static_cast<std::size_t>(count) + more;
    if (need > pairs.size()) pairs.resize(std::max(need, 2 * pairs.size()));
    return pairs.data();
}

void NavCrowd::findPairs(uint32_t n) {
    const float* X = slots_.x.data();
    const float* Z = slots_.z.data();
    const float* R = slots_.radius.data();
    const uint32_t* start = grid_.cellStart.data();
    const uint32_t* SC = slots_.cell.data();
    const uint32_t w = static_cast<uint32_t>(grid_.w), h = static_cast<uint32_t>(grid_.h);
    Pair* out = pairRoom(0, 0);
    uint32_t count = 0;
    uint32_t from = 0;
    uint32_t cz = 0, rowStart = 0;  // the row of the cell at hand and its first cell (cells come in order)
    while (from < n) {
        const uint32_t c = SC[from];
        const uint32_t to = start[c + 1];
        while (c - rowStart >= w) ++cz, rowStart += w;
        const uint32_t cx = c - rowStart;
        // The cell with the one east of it, and the three north of it, lie together in the slots.
        const uint32_t east = cx + 1 < w ? start[c + 2] : to;
        for (uint32_t i = from; i < to; ++i) {
            if (count + (east - i) > pairs.size()) out = pairRoom(count, east - i);
            count = collect(X, Z, R, i, i + 1, east, out, count);
        }
        if (cz + 1 < h) {
            const std::size_t row = static_cast<std::size_t>(c) + w;
            const uint32_t b0 = start[cx > 0 ? row - 1 : row];
            const uint32_t b1 = start[cx + 1 < w ? row + 2 : row + 1];
            if (b0 != b1)
                for (uint32_t i = from; i < to; ++i) {
                    if (count + (b1 - b0) > pairs.size()) out = pairRoom(count, b1 - b0);
                    count = collect(X, Z, R, i, b0, b1, out, count);
                }
        }
        from = to;
    }
    pairCount = count;
}

// Separation over the pairs, in the order they were found: each movable side is pushed off
// the other (weighted by nearness) and stops pressing into a neighbour it touches.
void NavCrowd::separate() {
    const float* __restrict X = slots_.x.data();
    const float* __restrict Z = slots_.z.data();
    const float* __restrict R = slots_.radius.data();
    const uint8_t* __restrict F = slots_.flags.data();
    float* __restrict PX = slots_.pushX.data();
    float* __restrict PZ = slots_.pushZ.data();
    float* __restrict DX = slots_.wantX.data();
    float* __restrict DZ = slots_.wantZ.data();
    const Pair* __restrict P = pairs.data();
    const uint32_t count = pairCount;
    for (uint32_t p = 0; p < count; ++p) {
        const uint32_t i = P[p].a, j = P[p].b;
        const float dx = X[j] - X[i], dz = Z[j] - Z[i];
        const float dd = dx * dx + dz * dz;
        if (dd < 1e-12f) continue;
        const float touch = R[i] + R[j];
        const float range = touch + kSeparationGap;
        const float d = std::sqrt(dd);
        const float inv = 1.f / d;
        const float nx = dx * inv, nz = dz * inv;
        const float wgt = 1.f - d / range;
        const bool touching = d < touch + kContactSlack;
        if (F[i] & kMovable) {
            PX[i] -= nx * wgt;
            PZ[i] -= nz * wgt;
            const float vx = DX[i], vz = DZ[i];
            const float into = vx * nx + vz * nz;
            // Pressing into a neighbour it touches (which goes either way at random, so no branch).
            const float press = static_cast<float>(touching & (into > 0.f)) * into;
            DX[i] = vx - press * nx;
            DZ[i] = vz - press * nz;
        }
        if (F[j] & kMovable) {
            PX[j] += nx * wgt;
            PZ[j] += nz * wgt;
            const float vx = DX[j], vz = DZ[j];
            const float into = -(vx * nx + vz * nz);
            // Pressing into a neighbour it touches (which goes either way at random, so no branch).
            const float press = static_cast<float>(touching & (into > 0.f)) * into;
            DX[j] = vx + press * nx;
            DZ[j] = vz + press * nz;
        }
    }
}

// Moves slot k by (dx, dz), sliding along cells that are not walkable; a blocked axis loses
// its speed when asked.
void NavCrowd::moveBy(float* __restrict X, float* __restrict Z, float* __restrict VX, float* __restrict VZ,
                      uint32_t k, float dx, float dz, bool zeroBlocked, const navgrid::Grid& walls,
                      navgrid::Grid::TileCursor& at) {
    const float x = X[k], z = Z[k];
    const float nx = x + dx, nz = z + dz;
    // An axis that carries less than a tenth of the move is no way to slide along.
    const float least = 0.01f * (dx * dx + dz * dz);
    if (walls.walkable(nx, nz, at)) {
        X[k] = nx;
        Z[k] = nz;
    } else if (dx * dx > least && walls.walkable(nx, z, at)) {
        X[k] = nx;
        if (zeroBlocked) VZ[k] = 0.f;
    } else if (dz * dz > least && walls.walkable(x, nz, at)) {
        Z[k] = nz;
        if (zeroBlocked) VX[k] = 0.f;
    } else {
        // Blocked ahead and along both axes: the agent stands against a step of an
        // obstacle's outline. It slides sideways, at part of its speed, to the side where
        // the cell beside it and the one diagonally ahead are open, and so works round a
        // rock or a tree; pressed straight into a wall or a round obstacle's middle (both
        // sides alike) it stops.
        const float len = std::sqrt(dx * dx + dz * dz);
        const float ux = len > 0.f ? dx / len : 0.f, uz = len > 0.f ? dz / len : 0.f;
        const float c = walls.cell;
        const auto open = [&](float px, float pz) {
            return len > 0.f && walls.walkable(x + px * c, z + pz * c, at) &&
                   walls.walkable(x + (ux + px) * c, z + (uz + pz) * c, at);
        };
        const bool left = open(-uz, ux), right = open(uz, -ux);
        const float px = left ? -uz : uz, pz = left ? ux : -ux;
        const float step = kSlideShare * len;
        if (left != right && walls.walkable(x + px * step, z + pz * step, at)) {
            // (Its velocity stays: the next frame presses on the same way.)
            X[k] = x + px * step;
            Z[k] = z + pz * step;
        } else if (zeroBlocked) {
            VX[k] = VZ[k] = 0.f;
        }
    }
}

// The direction two agents standing on the same spot move apart along, fixed by the pair (out
// of line: the overlap pass keeps its registers for the common case).
Vec2 NavCrowd::apartDirection(uint32_t bodyA, uint32_t bodyB) {
    const float a = static_cast<float>((bodyA * 7 + bodyB * 13) % 64) * (6.2831853f / 64.f);
    return Vec2{std::cos(a), std::sin(a)};
}

// One pass of overlap resolution over the pairs (the moves already set movedX, movedZ and
// cleared pushed); the walls are checked afterwards, once per moved agent.
void NavCrowd::resolveOverlaps() {
    float* __restrict X = slots_.x.data();
    float* __restrict Z = slots_.z.data();
    const float* __restrict R = slots_.radius.data();
    const uint8_t* __restrict F = slots_.flags.data();
    const uint32_t* __restrict SB = slots_.body.data();
    uint8_t* __restrict M = slots_.pushed.data();
    const Pair* __restrict P = pairs.data();
    const uint32_t count = pairCount;
    for (uint32_t p = 0; p < count; ++p) {
        const uint32_t i = P[p].a, j = P[p].b;
        const bool pm = F[i] & kMovable, qm = F[j] & kMovable;
        if (!pm && !qm) continue;
        float dx = X[j] - X[i], dz = Z[j] - Z[i];
        // Apart to a hair beyond touching, so that a pack at rest does not stand just inside.
        const float touch = R[i] + R[j] + kRestGap;
        const float dd = dx * dx + dz * dz;
        if (dd >= touch * touch) continue;
        float d = std::sqrt(dd);
        const float pen = touch - d;
        if (d < 1e-4f) [[unlikely]] {
            // Exactly on top of each other: apart along a direction fixed by the pair.
            const Vec2 apart = apartDirection(SB[i], SB[j]);
            dx = apart.x;
            dz = apart.y;
            d = 1.f;
        }
        const float nx = dx / d, nz = dz / d;
        const float sp = pm && qm ? 0.5f : (pm ? 1.f : 0.f);
        const float sq = 1.f - sp;
        X[i] -= nx * pen * sp, Z[i] -= nz * pen * sp;
        X[j] += nx * pen * sq, Z[j] += nz * pen * sq;
        M[i] = M[j] = 1;
    }
}

void NavCrowd::step(std::vector<CrowdBody>& bodies, const navgrid::Grid& walls, float dt) {
    const uint32_t n = static_cast<uint32_t>(bodies.size());
    if (n == 0) {
        grid_.w = grid_.h = 0;
        pairCount = 0;
        return;
    }
    buildGrid(bodies);
    findPairs(n);
    separate();
    float* __restrict X = slots_.x.data();
    float* __restrict Z = slots_.z.data();
    float* __restrict VX = slots_.vx.data();
    float* __restrict VZ = slots_.vz.data();
    float* __restrict DX = slots_.wantX.data();
    float* __restrict DZ = slots_.wantZ.data();
    float* __restrict X0 = slots_.movedX.data();
    float* __restrict Z0 = slots_.movedZ.data();
    uint8_t* __restrict M = slots_.pushed.data();
    navgrid::Grid::TileCursor at;  // the agents come in order of place: mostly on the tile of the one before
    {
        const float* __restrict PX = slots_.pushX.data();
        const float* __restrict PZ = slots_.pushZ.data();
        const float* __restrict SP = slots_.speed.data();
        const float* __restrict AC = slots_.accel.data();
        const float* __restrict SK = slots_.separation.data();
        const uint8_t* __restrict F = slots_.flags.data();
        for (uint32_t k = 0; k < n; ++k) {
            if (F[k] & kMovable) {
                float dvx = DX[k] + PX[k] * SK[k];
                float dvz = DZ[k] + PZ[k] * SK[k];
                const float len = std::sqrt(dvx * dvx + dvz * dvz);
                if (len > SP[k] && len > 0.f) {
                    dvx *= SP[k] / len;
                    dvz *= SP[k] / len;
                }
                DX[k] = dvx;
                DZ[k] = dvz;
            }
            if (F[k] & kFree) {
                const float ax = DX[k] - VX[k], az = DZ[k] - VZ[k];
                const float len = std::sqrt(ax * ax + az * az);
                const float most = AC[k] * dt;
                const float f = len > most ? most / len : 1.f;
                VX[k] += ax * f;
                VZ[k] += az * f;
            }
            moveBy(X, Z, VX, VZ, k, VX[k] * dt, VZ[k] * dt, true, walls, at);
            X0[k] = X[k];
            Z0[k] = Z[k];
            M[k] = 0;
        }
    }
    resolveOverlaps();
    // The walls once per pushed agent, from where its move left it by the whole push
    // (sliding); then the bodies take the slots' results.
    const uint32_t* __restrict SB = slots_.body.data();
    CrowdBody* __restrict B = bodies.data();
    for (uint32_t k = 0; k < n; ++k) {
        if (M[k]) {
            const float tx = X[k], tz = Z[k];
            if (!walls.walkable(tx, tz, at)) {
                X[k] = X0[k];
                Z[k] = Z0[k];
                moveBy(X, Z, VX, VZ, k, tx - X0[k], tz - Z0[k], false, walls, at);
            }
        }
        CrowdBody& b = B[SB[k]];
        b.x = X[k], b.z = Z[k], b.vx = VX[k], b.vz = VZ[k];
    }
}

}  // namespace platform::nav
