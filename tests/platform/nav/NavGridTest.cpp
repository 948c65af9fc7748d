// The distance search under the flow fields and own paths, and the schedule of a field build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/nav/NavGrid.h"

using namespace platform;
using namespace platform::navgrid;

namespace {

constexpr int kSide = 64;  // the window of these cases, in cells

// Walls as rectangles of cells (inclusive) in a window's own cells.
struct Rect {
    int x0, z0, x1, z1;
};

struct Layout {
    std::string name;
    std::vector<Rect> walls;
    int seedX, seedZ;
};

// A corridor one cell wide winding through the window, closed after exactly `length` cells
// from its start at (1, 1): every cell on it is reached once, by one step.
std::vector<Rect> snake(int length) {
    std::vector<Rect> walls;
    int left = length;
    for (int z = 1; z < kSide - 1; z += 2) {
        // Row z runs across; the row above it is wall but for a link at alternate ends.
        const int run = std::min(left, kSide - 2);
        if (run < kSide - 2) {
            if (z / 2 % 2 == 0)
                walls.push_back({1 + run, z, kSide - 2, z});
            else
                walls.push_back({1, z, kSide - 2 - run, z});
        }
        left -= run;
        if (z + 1 >= kSide - 1) break;
        if (left <= 0) {
            walls.push_back({1, z + 1, kSide - 2, kSide - 2});
            break;
        }
        const int link = z / 2 % 2 == 0 ? kSide - 2 : 1;
        if (link > 1) walls.push_back({1, z + 1, link - 1, z + 1});
        if (link < kSide - 2) walls.push_back({link + 1, z + 1, kSide - 2, z + 1});
        --left;  // the link cell
    }
    return walls;
}

// A square of 34 x 34 cells at (10, 10) with about one cell in eight walled at random. The draws
// used below leave exactly a quarter of the window reachable from (27, 27); the search meets
// stale entries on its way, and with 12880 also after its last cell.
std::vector<Rect> scattered(uint32_t draw) {
    std::vector<Rect> walls{
        {1, 1, kSide - 2, 9}, {1, 44, kSide - 2, kSide - 2}, {1, 10, 9, 43}, {44, 10, kSide - 2, 43}};
    for (int z = 10; z < 44; ++z)
        for (int x = 10; x < 44; ++x) {
            draw = draw * 1664525u + 1013904223u;
            if ((draw >> 16) % 8 == 0 && !(x == 27 && z == 27)) walls.push_back({x, z, x, z});
        }
    return walls;
}

std::vector<Layout> layouts() {
    std::vector<Layout> l;
    l.push_back({"open", {}, 32, 32});
    l.push_back({"wall with a gap", {{10, 20, 40, 21}, {43, 20, 62, 21}}, 30, 40});
    l.push_back(
        {"boxed in", {{20, 20, 44, 20}, {20, 44, 44, 44}, {20, 21, 20, 43}, {44, 21, 44, 43}}, 30, 30});
    // Exactly a quarter of the window (1024 cells) open round the target, in an open square.
    l.push_back(
        {"a quarter open",
         {{1, 1, kSide - 2, 15}, {1, 48, kSide - 2, kSide - 2}, {1, 16, 15, 47}, {48, 16, kSide - 2, 47}},
         20,
         25});
    l.push_back({"a quarter of corridor", snake(kSide * kSide / 4), 1, 1});
    l.push_back({"a quarter scattered", scattered(39), 27, 27});
    l.push_back({"a quarter scattered, stale at the end", scattered(12880), 27, 27});
    l.push_back({"corridor", snake(1500), 1, 1});
    l.push_back({"pillars",
                 {{8, 8, 9, 9},
                  {16, 30, 20, 31},
                  {33, 33, 33, 50},
                  {40, 10, 41, 45},
                  {50, 50, 55, 51},
                  {27, 5, 27, 27}},
                 5,
                 58});
    return l;
}

// The walkable cells of a layout: the border and the walls closed.
std::vector<uint8_t> openCells(const Layout& l) {
    std::vector<uint8_t> open(kSide * kSide, 1);
    for (int i = 0; i < kSide; ++i) {
        open[i] = open[(kSide - 1) * kSide + i] = 0;
        open[i * kSide] = open[i * kSide + kSide - 1] = 0;
    }
    for (const Rect& r : l.walls)
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) open[z * kSide + x] = 0;
    return open;
}

// Distances by relaxing every cell until nothing changes: 10 a side step, 14 a diagonal one
// between two open side cells.
std::vector<uint16_t> plainDistances(const std::vector<uint8_t>& open, int seed) {
    std::vector<int> d(open.size(), 0xFFFF);
    d[seed] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int z = 1; z < kSide - 1; ++z)
            for (int x = 1; x < kSide - 1; ++x) {
                const int c = z * kSide + x;
                if (d[c] == 0xFFFF) continue;
                auto step = [&](int k, int cost) {
                    if (open[k] && d[c] + cost < d[k]) d[k] = d[c] + cost, changed = true;
                };
                step(c + 1, 10), step(c - 1, 10), step(c + kSide, 10), step(c - kSide, 10);
                if (open[c + 1] && open[c + kSide]) step(c + 1 + kSide, 14);
                if (open[c + 1] && open[c - kSide]) step(c + 1 - kSide, 14);
                if (open[c - 1] && open[c + kSide]) step(c - 1 + kSide, 14);
                if (open[c - 1] && open[c - kSide]) step(c - 1 - kSide, 14);
            }
    }
    return {d.begin(), d.end()};
}

std::vector<uint16_t> window(const Dijkstra& s) {
    return {s.dist.begin(), s.dist.begin() + kSide * kSide};
}

TEST(NavGridSearch, DistancesAreShortestWhateverTheSlicesAndNoSliceSettlesMoreThanItsBudget) {
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> open = openCells(l);
        const int seed = l.seedZ * kSide + l.seedX;
        const std::vector<uint16_t> want = plainDistances(open, seed);
        const long reachable =
            std::count_if(want.begin(), want.end(), [](uint16_t d) { return d != 0xFFFF; });
        for (const int budget : {1, 37, 1024, 1 << 30}) {
            SCOPED_TRACE(budget);
            Dijkstra s;
            s.init(kSide);
            std::copy(open.begin(), open.end(), s.open.begin());
            s.begin(kSide);
            s.seed(seed);
            int slices = 0;
            for (bool done = false; !done; ++slices) {
                const int before = s.settled();
                done = s.run(budget, -1);
                EXPECT_LE(s.settled() - before, budget);
                ASSERT_LT(slices, 100000) << "the search never ends";
            }
            EXPECT_EQ(s.settled(), reachable);
            EXPECT_EQ(window(s), want);
        }
    }
}

TEST(NavGridSearch, ASearchStoppingAtAStartHasItsDistanceRight) {
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> open = openCells(l);
        const int seed = l.seedZ * kSide + l.seedX;
        const std::vector<uint16_t> want = plainDistances(open, seed);
        // The reachable cell farthest from the seed, and one half way.
        int far = seed;
        for (int c = 0; c < kSide * kSide; ++c)
            if (want[c] != 0xFFFF && want[c] > want[far]) far = c;
        for (const int stop : {far, (seed + far) / 2}) {
            if (want[stop] == 0xFFFF) continue;
            Dijkstra s;
            s.init(kSide);
            std::copy(open.begin(), open.end(), s.open.begin());
            s.begin(kSide);
            s.seed(seed);
            EXPECT_TRUE(s.run(1 << 30, stop));
            EXPECT_EQ(s.dist[stop], want[stop]);
            // Down the distances from there to the seed, each step shorter.
            int c = stop, steps = 0;
            while (s.dist[c] != 0 && steps++ < kSide * kSide) {
                const int next = s.downhill(c);
                ASSERT_GE(next, 0);
                ASSERT_LT(s.dist[next], s.dist[c]);
                c = next;
            }
            EXPECT_EQ(c, seed);
        }
    }
}

// ---- field builds ----------------------------------------------------------------------

// A grid of 2 x 2 tiles whose walls are footprints over whole cells; the window's cell (0, 0)
// is the grid's cell (kOx, kOz).
constexpr int kOx = 10, kOz = 12;

struct TestGrid {
    Grid grid;
    std::vector<Footprint> walls;
    uint32_t version = 1;

    TestGrid() { grid.init(2, 24.f, 0.5f, 16); }
    void add(const Rect& r) {
        // A box whose half sizes reach a quarter cell past the outer cell centres.
        const Vec2 a = grid.cellCentre(kOx + r.x0, kOz + r.z0), b = grid.cellCentre(kOx + r.x1, kOz + r.z1);
        Footprint f;
        f.active = true;
        f.pos = 0.5f * (a + b);
        f.half = 0.5f * (b - a) + Vec2{0.25f * grid.cell};
        f.lo = f.pos - f.half;
        f.hi = f.pos + f.half;
        walls.push_back(f);
    }
    void build() {
        for (int t = 0; t < 4; ++t) grid.buildTile(t, walls, 0.f);
        ++version;
    }
};

// The schedule a field build keeps: the window copied half by half over two frames, then a
// search of a quarter of the window a frame. Returns the frame it ends on.
int quarterSchedule(TestGrid& g, int seed, const std::function<void(int)>& between, Dijkstra& s) {
    s.init(kSide);
    s.begin(kSide);
    for (int frame = 0;; ++frame) {
        if (frame > 0) between(frame);
        if (frame == 0) {
            g.grid.copyWindow(kOx, kOz, kSide, s.open.data(), 0, kSide / 2);
        } else if (frame == 1) {
            g.grid.copyWindow(kOx, kOz, kSide, s.open.data(), kSide / 2, kSide);
            s.seed(seed);
        } else if (s.run(kSide * kSide / 4, -1)) {
            return frame;
        }
    }
}

TEST(NavGridFieldBuild, WorkIsSpreadEvenlyAndTheFieldIsReadyOnTheFrameQuarterSlicesWouldEndOn) {
    // Among the layouts, searches that settle exactly a quarter of the window, with stale
    // entries left behind the last cell and without: they end on different frames.
    bool quarterWithStale = false, quarterWithoutStale = false;
    for (const Layout& l : layouts()) {
        for (const bool tileBuiltDuring : {false, true}) {
            SCOPED_TRACE(l.name + (tileBuiltDuring ? ", a tile built after the first frame" : ""));
            const int seed = l.seedZ * kSide + l.seedX;
            // The same grid twice; a wall in the far half of the window may come between the
            // first two frames.
            TestGrid g, h;
            for (TestGrid* t : {&g, &h}) {
                for (const Rect& r : l.walls) t->add(r);
                t->build();
            }
            auto lateWall = [&](TestGrid& t, int frame) {
                if (tileBuiltDuring && frame == 1) {
                    t.add({2, 50, 61, 50});
                    t.build();
                }
            };

            Dijkstra ref;
            const int wantFrame = quarterSchedule(
                g, seed, [&](int frame) { lateWall(g, frame); }, ref);
            if (ref.settled() == kSide * kSide / 4)
                (ref.staleAtEnd() > 0 ? quarterWithStale : quarterWithoutStale) = true;

            FieldBuild b;
            b.init(kSide);
            b.start(kOx, kOz, kSide, seed);
            int frame = 0;
            for (;; ++frame) {
                if (frame > 0) lateWall(h, frame);
                const int before = b.search.settled();
                const bool ready = b.step(h.grid, h.version);
                // A sixth of the window a frame, or a quarter when a late tile started it over.
                EXPECT_LE(b.search.settled() - before,
                          tileBuiltDuring ? kSide * kSide / 4 : kSide * kSide / 6 + 1)
                    << "frame " << frame;
                if (ready) break;
                ASSERT_LT(frame, 100) << "the build never ends";
            }
            EXPECT_EQ(frame, wantFrame);
            EXPECT_EQ(window(b.search), window(ref));
        }
    }
    EXPECT_TRUE(quarterWithStale);
    EXPECT_TRUE(quarterWithoutStale);
}

TEST(NavGridWindow, ACopiedWindowIsTheWalkableCellsClosedAtItsBorder) {
    TestGrid g;
    g.add({5, 5, 9, 7});
    for (int t = 0; t < 3; ++t) g.grid.buildTile(t, g.walls, 0.f);  // the fourth tile left unbuilt
    // Windows inside, across tile edges, across the unbuilt tile and past the grid's edge.
    for (const auto& [ox, oz] : std::vector<std::pair<int, int>>{{kOx, kOz}, {30, 30}, {-20, 5}, {60, 70}}) {
        SCOPED_TRACE(std::to_string(ox) + ", " + std::to_string(oz));
        std::vector<uint8_t> open(kSide * kSide, 7);
        g.grid.copyWindow(ox, oz, kSide, open.data(), 0, kSide / 3);
        g.grid.copyWindow(ox, oz, kSide, open.data(), kSide / 3, kSide);
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x) {
                const bool border = x == 0 || z == 0 || x == kSide - 1 || z == kSide - 1;
                const int want = !border && g.grid.cellWalkable(ox + x, oz + z) ? 1 : 0;
                ASSERT_EQ(open[z * kSide + x], want) << x << ", " << z;
            }
    }
}

// A run of walkable tests that remembers its last tile answers as the plain test does: along
// a walk that crosses tile edges, walls, an unbuilt tile and the grid's edge, with jumps.
TEST(NavGridWalkable, ATestRememberingItsTileAnswersAsThePlainOne) {
    TestGrid g;
    g.add({5, 5, 9, 7});
    g.add({40, 44, 52, 50});                                        // across the edge between two tiles
    for (int t = 0; t < 3; ++t) g.grid.buildTile(t, g.walls, 0.f);  // the fourth tile left unbuilt
    Grid::TileCursor at;
    uint32_t r = 12345u;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / static_cast<float>(1u << 24);
    };
    float x = -20.f, z = -20.f;
    int open = 0, closed = 0;
    for (int k = 0; k < 20000; ++k) {
        if (k % 500 == 0) {  // a jump anywhere, also off the grid
            x = -30.f + 60.f * next();
            z = -30.f + 60.f * next();
        } else {
            x += 0.6f * next() - 0.3f;
            z += 0.6f * next() - 0.3f;
        }
        const bool want = g.grid.walkable(x, z);
        ASSERT_EQ(g.grid.walkable(x, z, at), want) << x << ", " << z;
        (want ? open : closed) += 1;
    }
    EXPECT_GT(open, 1000);  // the walk saw both kinds
    EXPECT_GT(closed, 1000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(g.grid.walkable(nan, 0.f, at));
    EXPECT_FALSE(g.grid.walkable(0.f, nan, at));
}

}  // namespace
