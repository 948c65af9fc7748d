// Own paths planned on the grid.
#include "platform/nav/NavPaths.h"

namespace platform::nav {
namespace {

constexpr int kWindow = 192;  // cells across the planning window round both ends

}  // namespace

void NavPaths::reset() {
    for (OwnPath& p : paths) p.owner = -1;
}

void NavPaths::drop(int& slot) {
    if (slot < 0) return;
    paths[static_cast<std::size_t>(slot)].owner = -1;
    slot = -1;
}

void NavPaths::plan(int owner, int& slot, Vec2 from, Vec2 goal, const navgrid::Grid& grid) {
    if (grid.lineWalkable(from, goal)) {
        drop(slot);
        return;
    }
    if (slot < 0) {
        for (int k = 0; k < kPathSlots; ++k)
            if (paths[static_cast<std::size_t>(k)].owner < 0) {
                slot = k;
                paths[static_cast<std::size_t>(k)].owner = owner;
                break;
            }
        if (slot < 0) return;  // every slot taken: it walks straight and slides
    }
    OwnPath& p = paths[static_cast<std::size_t>(slot)];
    p.count = p.at = 0;
    // Distances from the goal over a window round both ends, until the start is reached.
    const int sx = grid.cellOf(from.x), sz = grid.cellOf(from.y);
    const int gx = grid.cellOf(goal.x), gz = grid.cellOf(goal.y);
    const int ox = (sx + gx) / 2 - kWindow / 2, oz = (sz + gz) / 2 - kWindow / 2;
    const auto inside = [&](int x, int z) {
        return x - ox > 0 && z - oz > 0 && x - ox < kWindow - 1 && z - oz < kWindow - 1;
    };
    if (!inside(sx, sz) || !inside(gx, gz)) {
        drop(slot);
        return;
    }
    if (planner.side == 0) planner.init(kWindow);
    grid.copyWindow(ox, oz, kWindow, planner.open.data(), 0, kWindow);
    planner.begin(kWindow);
    planner.seed((gz - oz) * kWindow + (gx - ox));
    const int start = (sz - oz) * kWindow + (sx - ox);
    planner.run(1 << 30, start);
    if (planner.dist[static_cast<std::size_t>(start)] == navgrid::kUnreached) {
        drop(slot);  // no way there: straight, sliding
        return;
    }
    // Down the distances to the goal, keeping only the corners the line of sight needs.
    cellTrail.clear();
    int c = start;
    while (planner.dist[static_cast<std::size_t>(c)] != 0 && cellTrail.size() < 4096) {
        c = planner.downhill(c);
        if (c < 0) break;
        cellTrail.push_back(grid.cellCentre(ox + c % kWindow, oz + c / kWindow));
    }
    Vec2 anchor = from;
    std::size_t k = 0;
    while (k < cellTrail.size() && p.count < kPathPoints - 1) {
        std::size_t far = k;
        while (far + 1 < cellTrail.size() && grid.lineWalkable(anchor, cellTrail[far + 1])) ++far;
        if (far + 1 >= cellTrail.size() && grid.lineWalkable(anchor, goal)) break;
        p.points[static_cast<std::size_t>(p.count++)] = cellTrail[far];
        anchor = cellTrail[far];
        k = far + 1;
    }
    p.points[static_cast<std::size_t>(p.count++)] = goal;
}

}  // namespace platform::nav
