// The navigation world: a grid of walkable cells kept in tiles, flow fields towards shared
// targets, own paths, and one crowd with separation and overlap resolution on a uniform grid.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/nav/NavGrid.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

constexpr int kGridSide = 512;      // tile places kept track of, centred on the origin
constexpr float kWarpRange = 10.f;  // across; destinations and warps search this far
constexpr float kJoinRange = 2.f;
constexpr float kSetUpReach = 36.f;  // enemies of the first wave come 15 to 30 units from the start

// Flow fields.
constexpr int kMaxFields = 8;
constexpr int kFieldSide = 192;  // most cells across a field's window, centred on its target
constexpr int kFieldMinSide = 64;
constexpr int kFieldBorder = 16;  // cells beyond the farthest agent that follows the field
constexpr float kFieldMoveToRebuild = 1.f;  // the target moved this far since the last build
constexpr float kShareRadius = 2.f;           // destinations this near an existing field's target use it
constexpr float kShareWindow = 0.5f;          // two agents asking for one spot within this time share it
constexpr float kFieldRebuildSeconds = 0.1f;  // a field is rebuilt at most this often
constexpr float kFieldIdleSeconds = 2.f;      // a field nobody asked for this long is dropped

// Own paths.
constexpr int kPathSlots = 64;
constexpr int kPathPoints = 32;
constexpr float kWaypointReach = 0.35f;

// Crowd.
constexpr float kNeighbourCell = 1.f;  // the uniform grid of agents
constexpr int64_t kMaxGridCells = 1 << 18;  // a wider spread doubles the cell instead
constexpr float kMoveMargin = 0.25f;  // farther than an agent moves in a frame
constexpr float kSeparationGap = 0.3f;  // separation acts this far beyond touching
constexpr float kContactSlack = 0.05f;
constexpr float kRestGap = 0.03f;
constexpr float kArrivalSlack = 0.05f;
constexpr float kTurnCos2 = 0.9997f;  // cos^2 of a degree
constexpr float kSlideShare = 0.7f;  // of its move an agent blocked by a step of an outline slides sideways
// Agents of radius 0.4 a square unit from which a warp finds no room without looking: four
// fifths of a pack standing side by side (1.68).
constexpr float kPackedDensity = 1.35f;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

float yawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return std::atan2(f.x, f.z);
}


}  // namespace

// The engine owns it (Engine::facility): made on first use, destroyed by Engine::reset and
// Engine::shutdown after every scene object.
class NavWorld : public FacilityWorld {
public:
    static NavWorld& get() { return Engine::facility<NavWorld>(); }
    static NavWorld* existing() { return Engine::existing<NavWorld>(); }
    ~NavWorld() override {
        for (const Body& b : bodies)
            if (b.agent) b.agent->index_ = -1;
        for (NavAgent* a : waiting) a->waiting_ = -1;
    }

    NavMeshSettings s;
    bool installed = false;
    navgrid::Grid grid;
    NavBuildStats stats;
    Vec2 box{0.f};
    std::vector<uint8_t> queued;  // per tile place
    std::vector<int> queue;
    std::size_t queueHead = 0;
    std::vector<int> fresh;  // scratch of growBox
    bool warnedGrid = false;
    bool warnedFullMesh = false;
    bool warnedFull = false;
    uint32_t gridVersion = 1;  // changes whenever a tile is built: fields see new walls
    double clock = 0.0;        // navigation time: the sum of the frame times it was given

    std::vector<navgrid::Footprint> obstacles;  // by slot; free slots are inactive
    std::vector<NavObstacle*> obstacleOwners;  // by slot; null for a free slot
    std::vector<int32_t> freeObstacles;

    // ---- agents ------------------------------------------------------------------------
    struct Body {
        NavAgent* agent = nullptr;
        Transform* tf = nullptr;  // its object's
        float x = 0.f, z = 0.f;
        float vx = 0.f, vz = 0.f;
        float dvx = 0.f, dvz = 0.f;  // desired velocity of this step
        float radius = 0.4f;
        int cx = 0, cz = 0;  // cell of the neighbour grid
        int field = -1;      // the shared field it follows
        uint32_t fieldGen = 0;
        int path = -1;  // own path slot
        bool pushable = true;
        uint8_t flags = 0;  // kMovable and kFree as the last steer found them
        float speed = 0.f, accel = 0.01f, sepK = 0.f;  // the agent's settings as the crowd step uses them
        Quat turned{0.f, 0.f, 0.f, 0.f};  // the rotation the last turn left and its heading on the ground
        float hx = 0.f, hz = 0.f;
    };
    std::vector<Body> bodies;        // dense; NavAgent::index_ points here
    std::vector<NavAgent*> waiting;  // enabled, off the grid

    // ---- flow fields -------------------------------------------------------------------
    struct Field {
        bool used = false;
        uint32_t gen = 0;
        Vec2 want{0.f};  // the newest target asked for
        int wcx = 0, wcz = 0;  // its cell
        double lastAsked = 0.0;
        // The field that steers: distances to its target, window origin in grid cells.
        bool ready = false;
        std::vector<uint16_t> dist;
        int side = kFieldSide;
        int ox = 0, oz = 0;
        int tx = 0, tz = 0;  // target cell in the window
        // The build in progress.
        bool building = false;
        double startedAt = -1e9;
        uint32_t builtVersion = 0;
        Vec2 buildTarget{0.f};
        int box_ = 0, boz = 0, btx = 0, btz = 0, bside = kFieldSide;
        int reach = 0;  // cells from the target to the farthest agent following it since the build began
        navgrid::FieldBuild build;  // about six frames of even work
    };
    std::array<Field, kMaxFields> fields;
    struct Request {
        float x = 0.f, z = 0.f;
        double at = -1e9;
    };
    std::array<Request, 16> recent{};
    int recentHead = 0;
    // Changes whenever a field is opened or dropped: a destination's field is looked up again.
    uint32_t fieldsVersion = 0;
    // The last destination that came to a field: a pack refreshing its chase in one frame asks
    // for the same spot many times over.
    struct LastAsk {
        float x = 0.f, z = 0.f;
        Vec2 at{0.f};
        int field = -1;
        uint32_t gridVersion = 0, fieldsVersion = 0;
    };
    LastAsk lastAsk;

    // ---- own paths ---------------------------------------------------------------------
    struct Path {
        int owner = -1;  // body index
        int count = 0, at = 0;
        std::array<Vec2, kPathPoints> points;
    };
    std::array<Path, kPathSlots> paths;
    navgrid::Dijkstra planner;
    std::vector<Vec2> cellTrail;

    NavWorld() {
        bodies.reserve(4096);
        waiting.reserve(4096);
        cellTrail.reserve(4096);
    }

    bool ready() const { return installed; }

    // ---- set-up ------------------------------------------------------------------------

    void create(const NavMeshSettings& settings) {
        for (std::size_t i = bodies.size(); i-- > 0;) park(*bodies[i].agent);
        s = settings;
        s.maxTiles = std::clamp(s.maxTiles, 1, 4096);
        s.maxAgents = std::max(1, s.maxAgents);
        s.tilesPerFrame = std::max(1, s.tilesPerFrame);
        if (!(s.tileSize > 0.f)) s.tileSize = 24.f;
        if (!(s.cellSize > 0.f)) s.cellSize = 0.5f;
        grid.init(kGridSide, s.tileSize, s.cellSize, s.maxTiles);
        s.cellSize = grid.cell;
        queued.assign(static_cast<std::size_t>(kGridSide * kGridSide), 0);
        queue.clear();
        queueHead = 0;
        box = Vec2{0.f};
        warnedGrid = warnedFullMesh = false;
        installed = true;
        resetFields();
    }

    void resetFields() {
        // A fresh start: nothing carried over may steer the next scene's agents differently.
        clock = 0.0;
        ++fieldsVersion;
        for (Field& f : fields) {
            f.used = f.ready = f.building = false;
            ++f.gen;
            f.reach = 0;
            f.side = kFieldSide;
            f.startedAt = -1e9;
        }
        for (Request& r : recent) r = Request{};
        recentHead = 0;
        for (Path& p : paths) p.owner = -1;
        for (Body& b : bodies) {
            b.field = -1;
            b.path = -1;
        }
    }

    void clear() {
        if (!ready()) return;
        grid.clearTiles();
        std::fill(queued.begin(), queued.end(), 0);
        queue.clear();
        queueHead = 0;
        box = Vec2{0.f};
        ++gridVersion;
        for (std::size_t i = bodies.size(); i-- > 0;) park(*bodies[i].agent);
        resetFields();
    }

    // ---- tiles -------------------------------------------------------------------------

    void enqueue(int tile) {
        if (queued[tile]) return;
        if (!grid.hasTile(tile) && grid.tileCount() + pending() >= s.maxTiles) {
            if (!warnedFullMesh)
                logWarn("navigation grid holds {} tiles, its most; the walkable area stops growing", s.maxTiles);
            warnedFullMesh = true;
            return;
        }
        queued[tile] = 1;
        queue.push_back(tile);
    }

    void growBox(float sx, float sz) {
        if (!ready()) return;
        if (!(sx >= 0.f) || !(sz >= 0.f) || !std::isfinite(sx) || !std::isfinite(sz)) {
            logWarn("navigation box size {} x {} is not a size; ignored", sx, sz);
            return;
        }
        box = glm::max(box, Vec2{sx, sz});
        const int side = grid.side;
        const float eps = 1e-3f;
        int x0 = grid.tileOf(-0.5f * box.x + eps), x1 = grid.tileOf(0.5f * box.x - eps);
        int z0 = grid.tileOf(-0.5f * box.y + eps), z1 = grid.tileOf(0.5f * box.y - eps);
        if (x0 < 0 || z0 < 0 || x1 >= side || z1 >= side) {
            if (!warnedGrid)
                logWarn("navigation box {} x {} reaches past the grid of {} units; the walkable area stops there",
                        box.x, box.y, static_cast<float>(side) * s.tileSize);
            warnedGrid = true;
            x0 = std::max(x0, 0), z0 = std::max(z0, 0);
            x1 = std::min(x1, side - 1), z1 = std::min(z1, side - 1);
        }
        // New tiles nearest the centre first: that is where the game is (and what a full grid keeps).
        auto dist = [&](int i) {
            const float cx = grid.origin + (static_cast<float>(i % side) + 0.5f) * s.tileSize;
            const float cz = grid.origin + (static_cast<float>(i / side) + 0.5f) * s.tileSize;
            return cx * cx + cz * cz;
        };
        fresh.clear();
        for (int gz = z0; gz <= z1; ++gz)
            for (int gx = x0; gx <= x1; ++gx) {
                const int t = gz * side + gx;
                if (!grid.hasTile(t) && !queued[t]) fresh.push_back(t);
            }
        std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) { return dist(a) < dist(b); });
        for (int t : fresh) enqueue(t);
    }

    int pending() const {
        int n = 0;
        for (std::size_t k = queueHead; k < queue.size(); ++k) n += queue[k] >= 0;
        return n;
    }

    void compactQueue() {
        if (queueHead == queue.size()) {
            queue.clear();
            queueHead = 0;
        }
    }

    int buildPending(double budgetMs) {
        if (!ready()) return 0;
        const double start = nowMs();
        int count = 0;
        while (queueHead < queue.size()) {
            const int t = queue[queueHead++];
            if (t < 0) continue;  // built ahead of its turn
            queued[t] = 0;
            buildTile(t);
            ++count;
            if (nowMs() - start >= budgetMs) break;
        }
        compactQueue();
        return count;
    }

    int buildCount(int most) {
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
    int buildWithin(float radius) {
        int count = 0;
        const int side = grid.side;
        for (std::size_t k = queueHead; k < queue.size(); ++k) {
            const int t = queue[k];
            if (t < 0) continue;
            const float x0 = grid.origin + static_cast<float>(t % side) * s.tileSize;
            const float z0 = grid.origin + static_cast<float>(t / side) * s.tileSize;
            const float dx = std::max({x0, 0.f, -(x0 + s.tileSize)}),
                        dz = std::max({z0, 0.f, -(z0 + s.tileSize)});
            if (dx * dx + dz * dz > radius * radius) continue;
            queue[k] = -1;
            queued[t] = 0;
            buildTile(t);
            ++count;
        }
        return count;
    }

    void buildTile(int tile) {
        const double start = nowMs();
        grid.buildTile(tile, obstacles, s.agentRadius);
        ++gridVersion;
        const double ms = nowMs() - start;
        ++stats.tilesBuilt;
        stats.lastMs = ms;
        stats.maxMs = std::max(stats.maxMs, ms);
        stats.totalMs += ms;
    }

    // ---- obstacles ---------------------------------------------------------------------

    // The footprint of an obstacle where its object stands now; the pose it was read from is
    // kept with the obstacle, so that a later move of the object is seen.
    navgrid::Footprint footprintOf(NavObstacle& n) const {
        const Transform& t = n.transform();
        n.placedAt_ = t.position();
        n.placedTurn_ = t.rotation();
        n.placedScale_ = t.lossyScale();
        const Vec3 sc = glm::abs(n.placedScale_);
        navgrid::Footprint o;
        o.active = true;
        o.cylinder = n.shape_.cylinder;
        const float yaw = yawOf(n.placedTurn_);
        o.axisZ = Vec2{std::sin(yaw), std::cos(yaw)};
        o.axisX = Vec2{o.axisZ.y, -o.axisZ.x};
        const Vec3 p = t.transformPoint(n.shape_.center);
        o.pos = Vec2{p.x, p.z};
        o.radius = n.shape_.radius * std::max(sc.x, sc.z);
        o.half = Vec2{n.shape_.halfExtents.x * sc.x, n.shape_.halfExtents.z * sc.z};
        const float reach = o.cylinder ? o.radius : glm::length(o.half);
        o.lo = o.pos - Vec2{reach};
        o.hi = o.pos + Vec2{reach};
        return o;
    }

    void addObstacle(NavObstacle& n) {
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

    void removeObstacle(NavObstacle& n) {
        if (n.slot_ < 0) return;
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
    void followObstacles() {
        for (std::size_t k = 0; k < obstacleOwners.size(); ++k) {
            NavObstacle* n = obstacleOwners[k];
            if (!n) continue;
            const Transform& t = n->transform();
            if (t.position() == n->placedAt_ && t.rotation() == n->placedTurn_ && t.lossyScale() == n->placedScale_)
                continue;
            const navgrid::Footprint old = obstacles[k];
            obstacles[k] = footprintOf(*n);
            touchTiles(old);
            touchTiles(obstacles[k]);
        }
    }

    // Built tiles under an obstacle's footprint (widened by the agent radius) build again.
    void touchTiles(const navgrid::Footprint& o) {
        if (!ready()) return;
        const float margin = s.agentRadius + s.cellSize;
        const int side = grid.side;
        const int x0 = std::max(0, grid.tileOf(o.lo.x - margin)), x1 = std::min(side - 1, grid.tileOf(o.hi.x + margin));
        const int z0 = std::max(0, grid.tileOf(o.lo.y - margin)), z1 = std::min(side - 1, grid.tileOf(o.hi.y + margin));
        for (int gz = z0; gz <= z1; ++gz)
            for (int gx = x0; gx <= x1; ++gx)
                if (grid.hasTile(gz * side + gx)) enqueue(gz * side + gx);
    }

    // ---- agents: joining and leaving -----------------------------------------------------

    void startWaiting(NavAgent& a) {
        if (a.waiting_ >= 0) return;
        a.waiting_ = static_cast<int32_t>(waiting.size());
        waiting.push_back(&a);
    }

    void stopWaiting(NavAgent& a) {
        if (a.waiting_ < 0) return;
        NavAgent* last = waiting.back();
        waiting[a.waiting_] = last;
        last->waiting_ = a.waiting_;
        waiting.pop_back();
        a.waiting_ = -1;
    }

    void removeBody(NavAgent& a) {
        const int i = a.index_;
        if (i < 0) return;
        dropPath(bodies[i]);
        const int last = static_cast<int>(bodies.size()) - 1;
        if (i != last) {
            bodies[i] = bodies[last];
            bodies[i].agent->index_ = i;
            if (bodies[i].path >= 0) paths[bodies[i].path].owner = i;
        }
        bodies.pop_back();
        a.index_ = -1;
    }

    // Out of the crowd but still enabled: waits for walkable ground under it.
    void park(NavAgent& a) {
        removeBody(a);
        startWaiting(a);
    }

    bool join(NavAgent& a, float across) {
        if (!ready() || a.index_ >= 0) return a.index_ >= 0;
        Vec2 at;
        if (!grid.nearest(Vec2{a.transform().position().x, a.transform().position().z}, across, at)) return false;
        if (static_cast<int>(bodies.size()) >= s.maxAgents) {
            if (!warnedFull) {
                warnedFull = true;
                logError("navigation crowd is full ({} agents); {} stays off the grid", s.maxAgents,
                         a.object().name());
            }
            return false;
        }
        stopWaiting(a);
        a.index_ = static_cast<int32_t>(bodies.size());
        Body b;
        b.agent = &a;
        b.tf = &a.transform();
        b.x = at.x;
        b.z = at.y;
        b.radius = std::clamp(a.settings_.radius, 0.05f, s.maxAgentRadius);
        b.pushable = a.settings_.avoidance;
        bodies.push_back(b);
        place(a, at);
        if (a.hasTarget_) requestTarget(a);
        return true;
    }

    void place(NavAgent& a, Vec2 at) {
        a.transform().setPosition(Vec3{at.x, s.groundY, at.y});
        a.written_ = a.transform().position();
    }

    void enable(NavAgent& a) {
        if (!join(a, kJoinRange)) startWaiting(a);
    }

    void disable(NavAgent& a) {
        stopWaiting(a);
        removeBody(a);
    }

    // ---- destinations --------------------------------------------------------------------

    void dropPath(Body& b) {
        if (b.path < 0) return;
        paths[b.path].owner = -1;
        b.path = -1;
    }

    int fieldNear(Vec2 p) const {
        int best = -1;
        float bestD = kShareRadius * kShareRadius;
        for (int f = 0; f < kMaxFields; ++f) {
            if (!fields[f].used) continue;
            const Vec2 d = fields[f].want - p;
            const float dd = glm::dot(d, d);
            if (dd < bestD) best = f, bestD = dd;
        }
        return best;
    }

    int openField(Vec2 target) {
        for (int f = 0; f < kMaxFields; ++f) {
            Field& fl = fields[f];
            if (fl.used) continue;
            fl.used = true;
            ++fieldsVersion;
            ++fl.gen;
            fl.want = target;
            fl.wcx = grid.cellOf(target.x), fl.wcz = grid.cellOf(target.y);
            fl.lastAsked = clock;
            fl.ready = fl.building = false;
            fl.startedAt = -1e9;
            if (fl.dist.empty()) {
                fl.dist.assign(static_cast<std::size_t>(kFieldSide * kFieldSide), navgrid::kUnreached);
                fl.build.init(kFieldSide);
            }
            return f;
        }
        return -1;
    }

    bool requestTarget(NavAgent& a) {
        Body& b = bodies[a.index_];
        Vec2 at;
        int f;
        const float qx = a.destination_.x, qz = a.destination_.z;
        if (lastAsk.field >= 0 && lastAsk.x == qx && lastAsk.z == qz && lastAsk.gridVersion == gridVersion &&
            lastAsk.fieldsVersion == fieldsVersion) {
            // The spot asked for last, on the same ground with the same fields: the same field.
            at = lastAsk.at;
            f = lastAsk.field;
        } else {
            if (!grid.nearest(Vec2{qx, qz}, kWarpRange, at)) return false;
            // Many agents chasing one spot share a field towards it.
            f = fieldNear(at);
            if (f < 0) {
                bool shared = false;
                for (const Request& r : recent) {
                    const float dx = r.x - at.x, dz = r.z - at.y;
                    if (clock - r.at <= kShareWindow && dx * dx + dz * dz < kShareRadius * kShareRadius) shared = true;
                }
                if (shared) f = openField(at);
                if (f < 0) {
                    recent[static_cast<std::size_t>(recentHead)] = Request{at.x, at.y, clock};
                    recentHead = (recentHead + 1) % static_cast<int>(recent.size());
                }
            }
            // Once the field wants this spot, it is the one nearest it until the fields change.
            lastAsk = LastAsk{qx, qz, at, f, gridVersion, fieldsVersion};
        }
        a.goal_ = at;
        if (f >= 0) {
            Field& fl = fields[f];
            fl.want = at;
            fl.wcx = grid.cellOf(at.x), fl.wcz = grid.cellOf(at.y);
            fl.lastAsked = clock;
            b.field = f;
            b.fieldGen = fl.gen;
            dropPath(b);
            return true;
        }
        b.field = -1;
        planOwn(b, at);
        return true;
    }

    // An own destination: straight when nothing stands between, else a path on the grid.
    void planOwn(Body& b, Vec2 goal) {
        const Vec2 from{b.x, b.z};
        if (grid.lineWalkable(from, goal)) {
            dropPath(b);
            return;
        }
        if (b.path < 0) {
            for (int k = 0; k < kPathSlots; ++k)
                if (paths[k].owner < 0) {
                    b.path = k;
                    paths[k].owner = static_cast<int>(&b - bodies.data());
                    break;
                }
            if (b.path < 0) return;  // every slot taken: it walks straight and slides
        }
        Path& p = paths[b.path];
        p.count = p.at = 0;
        // Distances from the goal over a window round both ends, until the start is reached.
        const int sx = grid.cellOf(from.x), sz = grid.cellOf(from.y);
        const int gx = grid.cellOf(goal.x), gz = grid.cellOf(goal.y);
        const int ox = (sx + gx) / 2 - kFieldSide / 2, oz = (sz + gz) / 2 - kFieldSide / 2;
        const auto inside = [&](int x, int z) {
            return x - ox > 0 && z - oz > 0 && x - ox < kFieldSide - 1 && z - oz < kFieldSide - 1;
        };
        if (!inside(sx, sz) || !inside(gx, gz)) {
            dropPath(b);
            return;
        }
        if (planner.side == 0) planner.init(kFieldSide);
        grid.copyWindow(ox, oz, kFieldSide, planner.open.data(), 0, kFieldSide);
        planner.begin(kFieldSide);
        planner.seed((gz - oz) * kFieldSide + (gx - ox));
        const int start = (sz - oz) * kFieldSide + (sx - ox);
        planner.run(1 << 30, start);
        if (planner.dist[start] == navgrid::kUnreached) {
            dropPath(b);  // no way there: straight, sliding
            return;
        }
        // Down the distances to the goal, keeping only the corners the line of sight needs.
        cellTrail.clear();
        int c = start;
        while (planner.dist[c] != 0 && cellTrail.size() < 4096) {
            c = planner.downhill(c);
            if (c < 0) break;
            cellTrail.push_back(grid.cellCentre(ox + c % kFieldSide, oz + c / kFieldSide));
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

    // ---- flow fields ---------------------------------------------------------------------

    void startBuild(Field& f) {
        f.building = true;
        f.startedAt = clock;
        f.builtVersion = gridVersion;
        f.buildTarget = f.want;
        f.btx = grid.cellOf(f.want.x);
        f.btz = grid.cellOf(f.want.y);
        f.bside = std::clamp(2 * (f.reach + kFieldBorder), kFieldMinSide, kFieldSide);
        f.reach = 0;
        f.box_ = f.btx - f.bside / 2;
        f.boz = f.btz - f.bside / 2;
        f.build.start(f.box_, f.boz, f.bside, (f.btz - f.boz) * f.bside + (f.btx - f.box_));
    }

    void stepFields() {
        for (int i = 0; i < kMaxFields; ++i) {
            Field& f = fields[i];
            if (!f.used) continue;
            if (clock - f.lastAsked > kFieldIdleSeconds) {
                ++fieldsVersion;
                f.used = f.ready = f.building = false;
                ++f.gen;
                continue;
            }
            if (!f.building) {
                const bool stale =
                    !f.ready || f.builtVersion != gridVersion ||
                    glm::length(f.want - f.buildTarget) > kFieldMoveToRebuild ||
                    std::clamp(2 * (f.reach + kFieldBorder), kFieldMinSide, kFieldSide) > f.side + kFieldBorder;
                if (stale && clock - f.startedAt >= kFieldRebuildSeconds - 1e-6) startBuild(f);
                if (!f.building) continue;
            }
            const int w = f.bside;
            if (f.build.step(grid, gridVersion)) {
                f.dist.swap(f.build.search.dist);
                f.side = w;
                f.ox = f.box_;
                f.oz = f.boz;
                f.tx = f.btx - f.box_;
                f.tz = f.btz - f.boz;
                f.ready = true;
                f.building = false;
            }
        }
    }

    // ---- steering ------------------------------------------------------------------------

    // Straight at p, braking so as to come to rest short of the goal by the stopping distance.
    void steerTo(Body& b, const NavAgent& a, Vec2 p, float left, float speed) {
        const float dx = p.x - b.x, dz = p.y - b.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        const float room = left - a.settings_.stoppingDistance;
        if (room <= kArrivalSlack || len < 1e-5f) {
            b.dvx = b.dvz = 0.f;
            return;
        }
        speed = std::min(speed, std::sqrt(2.f * std::max(a.settings_.acceleration, 0.01f) * room));
        b.dvx = dx / len * speed;
        b.dvz = dz / len * speed;
    }

    void steer(Body& b) {
        NavAgent& a = *b.agent;
        // What the crowd step needs of the agent, read here where the agent is at hand anyway.
        const bool free = !a.velocityMode_;
        b.flags = static_cast<uint8_t>((free ? kFree : 0) | (b.pushable && free ? kMovable : 0));
        b.speed = std::max(a.settings_.speed, 0.f);
        b.accel = std::max(a.settings_.acceleration, 0.01f);
        b.sepK = a.settings_.separationWeight * 0.5f * b.speed;
        b.dvx = b.dvz = 0.f;
        if (a.velocityMode_ || !a.hasTarget_ || a.stopped_) return;
        const float speed = std::max(a.settings_.speed, 0.f);
        const Vec2 goal = a.goal_;
        const float straight = glm::length(goal - Vec2{b.x, b.z});
        if (b.path >= 0) {
            Path& p = paths[b.path];
            while (p.at < p.count - 1 && glm::length(p.points[p.at] - Vec2{b.x, b.z}) < kWaypointReach) ++p.at;
            float left = glm::length(p.points[p.at] - Vec2{b.x, b.z});
            for (int k = p.at + 1; k < p.count; ++k) left += glm::length(p.points[k] - p.points[k - 1]);
            steerTo(b, a, p.points[p.at], left, speed);
            return;
        }
        if (b.field >= 0) {
            const Field& f = fields[b.field];
            if (f.gen != b.fieldGen || !f.used) {
                b.field = -1;
            } else {
                const int gx = grid.cellOf(b.x), gz = grid.cellOf(b.z);
                Field& fm = fields[b.field];
                fm.reach = std::max({fm.reach, std::abs(gx - f.wcx), std::abs(gz - f.wcz)});
                const int lx = gx - f.ox, lz = gz - f.oz, w = f.side;
                if (f.ready && lx > 0 && lz > 0 && lx < w - 1 && lz < w - 1) {
                    const int c = lz * w + lx;
                    const int d = f.dist[c];
                    const int ax = std::abs(lx - f.tx), az = std::abs(lz - f.tz);
                    const int octile = 10 * std::max(ax, az) + 4 * std::min(ax, az);
                    // Straight at the goal, unless something stands between or right ahead:
                    // a goal just beyond a rock's edge looks nearly straight, but the rock's
                    // stepped outline holds an agent sliding into it in one of its corners.
                    const float probe = grid.cell / std::max(straight, 1e-5f);
                    if (d != navgrid::kUnreached &&
                        (d > octile + 14 ||
                         !grid.walkable(b.x + (goal.x - b.x) * probe, b.z + (goal.y - b.z) * probe))) {
                        // Down the field.
                        const int n = navgrid::downhill(f.dist.data(), w, c);
                        if (n >= 0) {
                            const Vec2 next = grid.cellCentre(f.ox + n % w, f.oz + n / w);
                            steerTo(b, a, next, straight, speed);
                            return;
                        }
                    }
                }
            }
        }
        steerTo(b, a, goal, straight, speed);
    }

    // ---- the crowd step on a uniform grid ------------------------------------------------
    //
    // The agents are sorted by grid cell into slots (one array per quantity), so that the
    // agents of a row of cells lie side by side in memory. A cell is at least as wide as two
    // agents act on each other (both radii and the separation gap), so every pair comes from
    // an agent's own cell and four neighbour cells, each pair once. Separation adds up over
    // the pairs in the order they were found; the overlap pass goes over the same list after
    // the moves and checks the walls once per agent at its end.

    static constexpr uint8_t kMovable = 1;  // pushed by others and separating (not the player)
    static constexpr uint8_t kFree = 2;     // steered by desired velocity (not by a velocity set from outside)

    std::vector<float> sx_, sz_, svx, svz, sdvx, sdvz, spx, spz, sr, sspeed, saccel, ssepK, sx0, sz0;
    std::vector<uint32_t> sbody, scell;
    std::vector<uint8_t> sflags, smoved;
    struct Pair {
        uint32_t a, b;
    };
    std::vector<Pair> pairs;  // the first pairCount are the pairs of the last step
    uint32_t pairCount = 0;
    std::vector<uint32_t> cellStart, cellOfBody, cellCursor;
    float gx0 = 0.f, gz0 = 0.f, gcell = kNeighbourCell, ginv = 1.f / kNeighbourCell, maxRadius = 0.f;
    int gw = 0, gh = 0;
    uint32_t gridSlots = 0;  // agents binned at the last step
    // Spots handed out by warps since the last step (they are not in the grid yet), chained in
    // buckets by a coarse cell of their place, so that a warp looks only at the claims near it.
    struct Claim {
        float x, z, r;
        const NavAgent* by;  // null once a later warp of the same agent left this spot
        int32_t next;        // in its bucket
    };
    static constexpr uint32_t kClaimBuckets = 1024;
    static constexpr float kClaimCell = 4.f;
    std::vector<Claim> claims;
    std::array<int32_t, kClaimBuckets> claimHead = [] {
        std::array<int32_t, kClaimBuckets> h{};
        h.fill(-1);
        return h;
    }();
    uint32_t claimsStamp = 1;  // changes whenever the claims are dropped
    std::vector<uint32_t> packedStamp;  // per cell: gridStamp when no room was found within packedReach of it
    std::vector<float> packedReach;
    uint32_t gridStamp = 0;
    static constexpr std::size_t kMostClaims = 4096;

    void growSlots(std::size_t n) {
        if (sx_.size() >= n) return;
        const std::size_t m = std::max<std::size_t>(n, 2 * sx_.size());
        for (auto* v : {&sx_, &sz_, &svx, &svz, &sdvx, &sdvz, &spx, &spz, &sr, &sspeed, &saccel, &ssepK, &sx0, &sz0})
            v->resize(m);
        sbody.resize(m);
        scell.resize(m);
        sflags.resize(m);
        smoved.resize(m);
        cellOfBody.resize(m);
        if (pairs.size() < 24 * m) pairs.resize(24 * m);
        if (claims.capacity() < kMostClaims) claims.reserve(kMostClaims);
    }

    void buildCrowdGrid() {
        const uint32_t n = static_cast<uint32_t>(bodies.size());
        const Body* __restrict B = bodies.data();
        float minx = 1e30f, minz = 1e30f, maxx = -1e30f, maxz = -1e30f;
        float widest = 0.f;
        for (uint32_t i = 0; i < n; ++i) {
            minx = std::min(minx, B[i].x), maxx = std::max(maxx, B[i].x);
            minz = std::min(minz, B[i].z), maxz = std::max(maxz, B[i].z);
            widest = std::max(widest, B[i].radius);
        }
        maxRadius = widest;
        gcell = std::max(kNeighbourCell, 2.f * maxRadius + kSeparationGap);
        for (;;) {
            gw = static_cast<int>((maxx - minx) / gcell) + 1;
            gh = static_cast<int>((maxz - minz) / gcell) + 1;
            if (static_cast<int64_t>(gw) * gh <= kMaxGridCells) break;
            gcell *= 2.f;
        }
        ginv = 1.f / gcell;
        gx0 = minx;
        gz0 = minz;
        const std::size_t cells = static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh);
        // The widest grid at once: a pack spreading further never grows it in the middle of play.
        if (cellStart.size() < cells + 1) cellStart.resize(static_cast<std::size_t>(kMaxGridCells) + 1);
        if (cellCursor.size() < cells) cellCursor.resize(static_cast<std::size_t>(kMaxGridCells));
        if (packedStamp.size() < cells) {
            packedStamp.assign(static_cast<std::size_t>(kMaxGridCells), 0u);
            packedReach.assign(static_cast<std::size_t>(kMaxGridCells), 0.f);
        }
        if (++gridStamp == 0) {
            std::fill(packedStamp.begin(), packedStamp.end(), 0u);
            gridStamp = 1;
        }
        growSlots(n);
        uint32_t* __restrict start = cellStart.data();
        uint32_t* __restrict cursor = cellCursor.data();
        uint32_t* __restrict cellOf = cellOfBody.data();
        std::memset(start, 0, (cells + 1) * sizeof(uint32_t));
        const float x0 = gx0, z0 = gz0, inv = ginv;
        const int w = gw, h = gh;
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
        float* __restrict X = sx_.data();
        float* __restrict Z = sz_.data();
        float* __restrict VX = svx.data();
        float* __restrict VZ = svz.data();
        float* __restrict DX = sdvx.data();
        float* __restrict DZ = sdvz.data();
        float* __restrict PX = spx.data();
        float* __restrict PZ = spz.data();
        float* __restrict R = sr.data();
        float* __restrict SP = sspeed.data();
        float* __restrict AC = saccel.data();
        float* __restrict SK = ssepK.data();
        uint32_t* __restrict SB = sbody.data();
        uint32_t* __restrict SC = scell.data();
        uint8_t* __restrict F = sflags.data();
        for (uint32_t i = 0; i < n; ++i) {
            const Body& b = B[i];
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
        gridSlots = n;
        dropClaims();
    }

    // Calls f(k) for the slots in the grid cells within reach of (x, z), row by row.
    template <typename F>
    void forNear(float x, float z, float reach, F&& f) const {
        if (gw <= 0) return;
        const int x0 = std::max(0, static_cast<int>(std::floor((x - reach - gx0) * ginv)));
        const int x1 = std::min(gw - 1, static_cast<int>(std::floor((x + reach - gx0) * ginv)));
        const int z0 = std::max(0, static_cast<int>(std::floor((z - reach - gz0) * ginv)));
        const int z1 = std::min(gh - 1, static_cast<int>(std::floor((z + reach - gz0) * ginv)));
        if (x0 > x1) return;
        for (int cz = z0; cz <= z1; ++cz) {
            const uint32_t from = cellStart[static_cast<std::size_t>(cz * gw + x0)];
            const uint32_t to = cellStart[static_cast<std::size_t>(cz * gw + x1 + 1)];
            for (uint32_t k = from; k < to; ++k) f(k);
        }
    }

    // The pairs of the grid: within a cell, and with the cells east, north-west, north and
    // north-east of it; only occupied cells are visited. Every candidate is written to the list
    // and the count moves on only for one within separation range: most candidates are out of
    // reach, and which is which cannot be guessed, so the search does not branch on it.
    static uint32_t collect(const float* __restrict X, const float* __restrict Z, const float* __restrict R,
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
    Pair* pairRoom(uint32_t count, uint32_t more) {
        const std::size_t need = static_cast<std::size_t>(count) + more;
        if (need > pairs.size()) pairs.resize(std::max(need, 2 * pairs.size()));
        return pairs.data();
    }

    void findPairs(uint32_t n) {
        const float* X = sx_.data();
        const float* Z = sz_.data();
        const float* R = sr.data();
        const uint32_t* start = cellStart.data();
        const uint32_t* SC = scell.data();
        const uint32_t w = static_cast<uint32_t>(gw), h = static_cast<uint32_t>(gh);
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
    void separate() {
        const float* __restrict X = sx_.data();
        const float* __restrict Z = sz_.data();
        const float* __restrict R = sr.data();
        const uint8_t* __restrict F = sflags.data();
        float* __restrict PX = spx.data();
        float* __restrict PZ = spz.data();
        float* __restrict DX = sdvx.data();
        float* __restrict DZ = sdvz.data();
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
    [[gnu::always_inline]] void moveBy(float* __restrict X, float* __restrict Z, float* __restrict VX,
                                       float* __restrict VZ, uint32_t k, float dx, float dz, bool zeroBlocked,
                                       navgrid::Grid::TileCursor& at) const {
        const float x = X[k], z = Z[k];
        const float nx = x + dx, nz = z + dz;
        // An axis that carries less than a tenth of the move is no way to slide along.
        const float least = 0.01f * (dx * dx + dz * dz);
        if (grid.walkable(nx, nz, at)) {
            X[k] = nx;
            Z[k] = nz;
        } else if (dx * dx > least && grid.walkable(nx, z, at)) {
            X[k] = nx;
            if (zeroBlocked) VZ[k] = 0.f;
        } else if (dz * dz > least && grid.walkable(x, nz, at)) {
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
            const float c = grid.cell;
            const auto open = [&](float px, float pz) {
                return len > 0.f && grid.walkable(x + px * c, z + pz * c, at) &&
                       grid.walkable(x + (ux + px) * c, z + (uz + pz) * c, at);
            };
            const bool left = open(-uz, ux), right = open(uz, -ux);
            const float px = left ? -uz : uz, pz = left ? ux : -ux;
            const float step = kSlideShare * len;
            if (left != right && grid.walkable(x + px * step, z + pz * step, at)) {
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
    [[gnu::noinline, gnu::cold]] static Vec2 apartDirection(uint32_t bodyA, uint32_t bodyB) {
        const float a = static_cast<float>((bodyA * 7 + bodyB * 13) % 64) * (6.2831853f / 64.f);
        return Vec2{std::cos(a), std::sin(a)};
    }

    // One pass of overlap resolution over the pairs (the moves already set sx0, sz0 and cleared
    // smoved); the walls are checked afterwards, once per moved agent.
    void resolveOverlaps() {
        float* __restrict X = sx_.data();
        float* __restrict Z = sz_.data();
        const float* __restrict R = sr.data();
        const uint8_t* __restrict F = sflags.data();
        const uint32_t* __restrict SB = sbody.data();
        uint8_t* __restrict M = smoved.data();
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

    void stepCrowd(float dt) {
        const uint32_t n = static_cast<uint32_t>(bodies.size());
        if (n == 0) {
            gw = gh = 0;
            gridSlots = 0;
            pairCount = 0;
            dropClaims();
            return;
        }
        buildCrowdGrid();
        findPairs(n);
        separate();
        float* __restrict X = sx_.data();
        float* __restrict Z = sz_.data();
        float* __restrict VX = svx.data();
        float* __restrict VZ = svz.data();
        float* __restrict DX = sdvx.data();
        float* __restrict DZ = sdvz.data();
        float* __restrict X0 = sx0.data();
        float* __restrict Z0 = sz0.data();
        uint8_t* __restrict M = smoved.data();
        navgrid::Grid::TileCursor at;  // the agents come in order of place: mostly on the tile of the one before
        {
            const float* __restrict PX = spx.data();
            const float* __restrict PZ = spz.data();
            const float* __restrict SP = sspeed.data();
            const float* __restrict AC = saccel.data();
            const float* __restrict SK = ssepK.data();
            const uint8_t* __restrict F = sflags.data();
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
                moveBy(X, Z, VX, VZ, k, VX[k] * dt, VZ[k] * dt, true, at);
                X0[k] = X[k];
                Z0[k] = Z[k];
                M[k] = 0;
            }
        }
        resolveOverlaps();
        // The walls once per pushed agent, from where its move left it by the whole push
        // (sliding); then the bodies take the slots' results.
        const uint32_t* __restrict SB = sbody.data();
        Body* __restrict B = bodies.data();
        for (uint32_t k = 0; k < n; ++k) {
            if (M[k]) {
                const float tx = X[k], tz = Z[k];
                if (!grid.walkable(tx, tz, at)) {
                    X[k] = X0[k];
                    Z[k] = Z0[k];
                    moveBy(X, Z, VX, VZ, k, tx - X0[k], tz - Z0[k], false, at);
                }
            }
            Body& b = B[SB[k]];
            b.x = X[k], b.z = Z[k], b.vx = VX[k], b.vz = VZ[k];
        }
    }

    // ---- room for a warp -------------------------------------------------------------------
    //
    // The nearest spot within reach of p where an agent of the given radius stands clear of
    // every other agent (as the crowd left them, and of the spots warps took since): p itself
    // when it is free, else the nearest free point of a lattice round p, each checked exactly
    // (in a pack the first agent looked at is usually in the way, so a miss costs little).
    bool roomNear(Vec2 p, float radius, float reach, const NavAgent& self, Vec2& out) {
        if (claims.size() >= kMostClaims) return false;
        // The spot asked for, when it is free.
        if (clearAt(p, radius, self)) {
            out = p;
            return true;
        }
        // A cell round which no room was found stays so until the next step: a packed crowd
        // costs one search per cell, not one per warp.
        const bool inside = gw > 0 && (p.x - gx0) >= 0.f && (p.y - gz0) >= 0.f &&
                            static_cast<int>((p.x - gx0) * ginv) < gw && static_cast<int>((p.y - gz0) * ginv) < gh;
        const std::size_t pc =
            inside ? static_cast<std::size_t>(static_cast<int>((p.y - gz0) * ginv) * gw + static_cast<int>((p.x - gx0) * ginv)) : 0;
        if (inside && packedStamp[pc] == gridStamp && packedReach[pc] >= reach) return false;
        // A square round p as crowded as a pack standing side by side has no room worth a search
        // (a row of cells is one run of slots, so counting it is one subtraction).
        if (gw > 0) {
            const int x0 = static_cast<int>(std::floor((p.x - reach - gx0) * ginv)), x1 = static_cast<int>(std::floor((p.x + reach - gx0) * ginv));
            const int z0 = static_cast<int>(std::floor((p.y - reach - gz0) * ginv)), z1 = static_cast<int>(std::floor((p.y + reach - gz0) * ginv));
            const int cx0 = std::max(x0, 0), cx1 = std::min(x1, gw - 1), cz0 = std::max(z0, 0), cz1 = std::min(z1, gh - 1);
            uint32_t count = 0;
            if (cx0 <= cx1)
                for (int cz = cz0; cz <= cz1; ++cz)
                    count += cellStart[static_cast<std::size_t>(cz * gw + cx1 + 1)] - cellStart[static_cast<std::size_t>(cz * gw + cx0)];
            const float area = static_cast<float>((x1 - x0 + 1) * (z1 - z0 + 1)) * gcell * gcell;
            const float full = kPackedDensity * (0.4f * 0.4f) / (radius * radius);
            if (static_cast<float>(count) >= full * area) {
                if (inside) {
                    packedStamp[pc] = gridStamp;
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
            if (grid.walkable(q.x, q.y) && clearAt(q, radius, self)) {
                out = q;
                return true;
            }
        }
        if (inside) {
            packedStamp[pc] = gridStamp;
            packedReach[pc] = reach;
        }
        return false;
    }

    static constexpr int kRoomRings = 8;
    struct RoomOffset {
        int dx, dz, dd;
    };
    // The lattice offsets within kRoomRings of the centre, nearest first (ties in a fixed order).
    std::vector<RoomOffset> roomOffsets = [] {
        std::vector<RoomOffset> t;
        for (int dz = -kRoomRings; dz <= kRoomRings; ++dz)
            for (int dx = -kRoomRings; dx <= kRoomRings; ++dx)
                if ((dx != 0 || dz != 0) && dx * dx + dz * dz <= kRoomRings * kRoomRings)
                    t.push_back(RoomOffset{dx, dz, dx * dx + dz * dz});
        std::sort(t.begin(), t.end(), [](const RoomOffset& a, const RoomOffset& b) {
            return a.dd != b.dd ? a.dd < b.dd : (a.dz != b.dz ? a.dz < b.dz : a.dx < b.dx);
        });
        return t;
    }();

    // Whether an agent of the given radius at q stands clear of the others and of the claims.
    bool clearAt(Vec2 q, float radius, const NavAgent& agent) const {
        const int self = agent.index_;
        if (!claims.empty()) {
            const float reach = radius + s.maxAgentRadius + kRestGap;
            const int x0 = claimCell(q.x - reach), x1 = claimCell(q.x + reach);
            const int z0 = claimCell(q.y - reach), z1 = claimCell(q.y + reach);
            for (int cz = z0; cz <= z1; ++cz)
                for (int cx = x0; cx <= x1; ++cx)
                    for (int32_t k = claimHead[claimBucket(cx, cz)]; k >= 0; k = claims[static_cast<std::size_t>(k)].next) {
                        const Claim& c = claims[static_cast<std::size_t>(k)];
                        if (!c.by || c.by == &agent) continue;
                        const float ex = c.x - q.x, ez = c.z - q.y;
                        const float touch = radius + c.r + kRestGap;
                        if (ex * ex + ez * ez < touch * touch) return false;
                    }
        }
        if (gw <= 0) return true;
        auto hits = [&](uint32_t from, uint32_t to) {
            for (uint32_t j = from; j < to; ++j) {
                if (static_cast<int>(sbody[j]) == self) continue;
                const float ex = sx_[j] - q.x, ez = sz_[j] - q.y;
                const float touch = radius + sr[j] + kRestGap;
                if (ex * ex + ez * ez < touch * touch) return true;
            }
            return false;
        };
        // Its own cell first: in a pack, that is where the agent in the way stands.
        const int qcx = static_cast<int>(std::floor((q.x - gx0) * ginv)), qcz = static_cast<int>(std::floor((q.y - gz0) * ginv));
        const bool own = qcx >= 0 && qcz >= 0 && qcx < gw && qcz < gh;
        if (own) {
            const std::size_t c = static_cast<std::size_t>(qcz * gw + qcx);
            if (hits(cellStart[c], cellStart[c + 1])) return false;
        }
        const float reach = radius + maxRadius + kRestGap + kMoveMargin;
        const int x0 = std::max(0, static_cast<int>(std::floor((q.x - reach - gx0) * ginv)));
        const int x1 = std::min(gw - 1, static_cast<int>(std::floor((q.x + reach - gx0) * ginv)));
        const int z0 = std::max(0, static_cast<int>(std::floor((q.y - reach - gz0) * ginv)));
        const int z1 = std::min(gh - 1, static_cast<int>(std::floor((q.y + reach - gz0) * ginv)));
        for (int cz = z0; cz <= z1; ++cz) {
            if (x0 > x1) break;
            const uint32_t from = cellStart[static_cast<std::size_t>(cz * gw + x0)];
            const uint32_t to = cellStart[static_cast<std::size_t>(cz * gw + x1 + 1)];
            if (own && cz == qcz && qcx >= x0 && qcx <= x1) {
                // Round the cell already looked at.
                const std::size_t c = static_cast<std::size_t>(qcz * gw + qcx);
                if (hits(from, cellStart[c]) || hits(cellStart[c + 1], to)) return false;
            } else if (hits(from, to)) {
                return false;
            }
        }
        return true;
    }

    static int claimCell(float v) { return static_cast<int>(std::floor(v * (1.f / kClaimCell))); }
    static uint32_t claimBucket(int cx, int cz) {
        return (static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u) & (kClaimBuckets - 1);
    }

    void claim(Vec2 p, float radius, NavAgent& by) {
        // A later warp of the same agent leaves the spot it took before.
        if (by.claimStamp_ == claimsStamp && by.claim_ >= 0) claims[static_cast<std::size_t>(by.claim_)].by = nullptr;
        if (claims.size() >= kMostClaims) return;
        const uint32_t b = claimBucket(claimCell(p.x), claimCell(p.y));
        by.claim_ = static_cast<int32_t>(claims.size());
        by.claimStamp_ = claimsStamp;
        claims.push_back(Claim{p.x, p.y, radius, &by, claimHead[b]});
        claimHead[b] = by.claim_;
    }

    void dropClaims() {
        if (claims.empty()) return;
        for (const Claim& c : claims) claimHead[claimBucket(claimCell(c.x), claimCell(c.z))] = -1;
        claims.clear();
        ++claimsStamp;
    }

    // ---- the frame ------------------------------------------------------------------------

    void update(float dt) {
        if (!ready()) return;
        if (dt > 0.f) clock += dt;
        // 1. Tiles waiting to be built, those under moved obstacles among them.
        followObstacles();
        if (queueHead < queue.size()) buildCount(s.tilesPerFrame);

        // 2. Agents that wait for ground try again (while the crowd has room).
        if (static_cast<int>(bodies.size()) < s.maxAgents)
            for (std::size_t i = 0; i < waiting.size();) {
                NavAgent* a = waiting[i];
                if (!join(*a, kJoinRange)) ++i;
            }

        // 3. Agents moved from outside follow their objects.
        for (std::size_t i = 0; i < bodies.size();) {
            NavAgent& a = *bodies[i].agent;
            const Vec3 at = bodies[i].tf->position();
            const float dx = at.x - a.written_.x, dz = at.z - a.written_.z;
            if (dx * dx + dz * dz > 1e-6f) {
                Vec2 snapped;
                if (!grid.nearest(Vec2{at.x, at.z}, kWarpRange, snapped)) {
                    park(a);
                    continue;
                }
                teleport(bodies[i], snapped);
            }
            ++i;
        }
        if (!(dt > 0.f)) return;

        // 4. Flow fields, a slice of a build per frame.
        stepFields();

        // 5. Desired velocities, separation, moves, one pass of overlap resolution.
        const uint32_t n = static_cast<uint32_t>(bodies.size());
        for (uint32_t i = 0; i < n; ++i) steer(bodies[i]);
        stepCrowd(dt);

        // 6. Objects follow their agents.
        for (uint32_t i = 0; i < n; ++i) {
            Body& b = bodies[i];
            NavAgent& a = *b.agent;
            Transform& t = *b.tf;
            t.setPosition(Vec3{b.x, s.groundY, b.z});
            a.written_ = t.position();  // as read back: a parent's rounding is no outside move
            if (a.settings_.updateRotation && b.vx * b.vx + b.vz * b.vz > 0.01f) {
                // Turning only when the motion's direction or the object's rotation changed
                // since the last turn.
                const Quat rot = t.rotation();
                const float heading = b.vx * b.hx + b.vz * b.hz;
                // (A degree is the least turn: a pressed pack jitters its motion every frame.)
                if (rot != b.turned || heading * heading < kTurnCos2 * (b.vx * b.vx + b.vz * b.vz) || heading < 0.f) {
                    // The heading the last turn left is known; only a rotation from outside is read back.
                    float hx = b.hx, hz = b.hz;
                    if (rot != b.turned) {
                        const Vec3 f = rot * kForward;
                        const float len = std::sqrt(f.x * f.x + f.z * f.z);
                        hx = len > 1e-6f ? f.x / len : 0.f;
                        hz = len > 1e-6f ? f.z / len : 1.f;
                    }
                    if (turnToward(hx, hz, b.vx, b.vz, turnLimit(a.settings_.angularSpeed, dt)))
                        t.setRotation(yawTurn(hx, hz));
                    b.turned = t.rotation();
                    b.hx = hx;
                    b.hz = hz;
                }
            }
        }
    }

    // The most an object turns in a frame, as a cosine and sine (the same for every agent of a
    // kind, so worked out again only when the angular speed or the frame time differ).
    struct TurnLimit {
        float most = 0.f;  // radians
        float cosMost = 1.f, sinMost = 0.f;
    };
    TurnLimit lastTurn;
    float lastTurnSpeed = -1.f, lastTurnDt = -1.f;

    const TurnLimit& turnLimit(float angularSpeed, float dt) {
        if (angularSpeed != lastTurnSpeed || dt != lastTurnDt) {
            lastTurnSpeed = angularSpeed;
            lastTurnDt = dt;
            lastTurn.most = glm::radians(angularSpeed) * dt;
            lastTurn.cosMost = std::cos(lastTurn.most);
            lastTurn.sinMost = std::sin(lastTurn.most);
        }
        return lastTurn;
    }

    // Turns the ground heading (hx, hz) (a unit vector, x = sin yaw, z = cos yaw) toward the
    // motion (vx, vz) by at most the limit, with vectors instead of angles: onto the motion's
    // direction when it lies within the limit, else by the limit toward it (the positive way
    // round when it lies straight behind). False when the heading stays as it is.
    static bool turnToward(float& hx, float& hz, float vx, float vz, const TurnLimit& limit) {
        if (!(limit.most > 0.f)) return false;
        const float len = std::sqrt(vx * vx + vz * vz);
        const float ux = vx / len, uz = vz / len;
        const float along = hx * ux + hz * uz;  // the cosine of the angle between them
        const float across = hz * ux - hx * uz;  // its sine, positive turning from z toward x
        if (across == 0.f && along > 0.f) return false;
        if (limit.most >= 3.14159265f || along >= limit.cosMost) {
            hx = ux;
            hz = uz;
            return true;
        }
        const float sn = std::signbit(across) ? -limit.sinMost : limit.sinMost;
        const float nx = hx * limit.cosMost + hz * sn, nz = hz * limit.cosMost - hx * sn;
        const float n = std::sqrt(nx * nx + nz * nz);
        hx = nx / n;
        hz = nz / n;
        return true;
    }

    // The turn about up whose forward on the ground is the unit heading (hx, hz), from the
    // half-angle identities (the one of cos and sin of the half angle that is not small comes
    // from a square root, the other from the full angle's sine).
    static Quat yawTurn(float hx, float hz) {
        float hc, hs;
        if (hz >= 0.f) {
            hc = std::sqrt(0.5f * (1.f + hz));
            hs = hx / (2.f * hc);
        } else {
            hs = std::sqrt(0.5f * (1.f - hz));
            if (hx < 0.f) hs = -hs;
            hc = hx / (2.f * hs);
        }
        return Quat{hc, 0.f, hs, 0.f};
    }

    // Puts a crowd agent at p at once, keeping what it was asked to do.
    void teleport(Body& b, Vec2 p) {
        b.x = p.x;
        b.z = p.y;
        b.vx = b.vz = 0.f;
        NavAgent& a = *b.agent;
        if (a.velocityMode_) {
            b.vx = a.velocity_.x;
            b.vz = a.velocity_.z;
        }
        place(a, p);
        if (a.hasTarget_) requestTarget(a);
    }
};

// ---- NavMesh ----------------------------------------------------------------------------

void NavMesh::install(const NavMeshSettings& settings) {
    NavWorld& w = NavWorld::get();
    const NavMeshSettings& s = w.s;
    const bool same = w.ready() && s.tileSize == settings.tileSize && s.cellSize == settings.cellSize &&
                      s.agentRadius == settings.agentRadius && s.groundY == settings.groundY &&
                      s.maxTiles == settings.maxTiles && s.maxAgents == settings.maxAgents &&
                      s.maxAgentRadius == settings.maxAgentRadius;
    if (same) {
        w.clear();
        w.s.tilesPerFrame = std::max(1, settings.tilesPerFrame);
    } else {
        w.create(settings);
    }
    w.warnedFull = false;
    Engine::addSystem(Phase::Navigation, "navigation", [] { NavWorld::get().update(GameTime::deltaTime()); });
}

const NavMeshSettings& NavMesh::settings() { return NavWorld::get().s; }
void NavMesh::growBox(float sizeX, float sizeZ) { NavWorld::get().growBox(sizeX, sizeZ); }
Vec2 NavMesh::boxSize() { return NavWorld::get().box; }
void NavMesh::clear() { NavWorld::get().clear(); }
int NavMesh::buildPending(double budgetMs) { return NavWorld::get().buildPending(budgetMs); }
void NavMesh::buildAllPending() {
    NavWorld& w = NavWorld::get();
    while (w.pending() > 0) w.buildPending(1e9);
}
int NavMesh::pendingTileCount() { return NavWorld::get().pending(); }
int NavMesh::tileCount() { return NavWorld::get().grid.tileCount(); }
bool NavMesh::hasTileAt(const Vec3& p) { return tileBuildId(p) != 0; }
uint32_t NavMesh::tileBuildId(const Vec3& p) {
    const NavWorld& w = NavWorld::get();
    return w.ready() ? w.grid.buildIdAt(p.x, p.z) : 0;
}
const NavBuildStats& NavMesh::buildStats() { return NavWorld::get().stats; }

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, float searchRadius) {
    const NavWorld& w = NavWorld::get();
    Vec2 at;
    if (!w.ready() || !w.grid.nearest(Vec2{p.x, p.z}, searchRadius, at)) return std::nullopt;
    return Vec3{at.x, w.s.groundY, at.y};
}

void NavMesh::update(float dt) { NavWorld::get().update(dt); }
int NavMesh::agentCount() { return static_cast<int>(NavWorld::get().bodies.size()); }

int NavMesh::flowFieldCount() {
    const NavWorld& w = NavWorld::get();
    return static_cast<int>(std::count_if(w.fields.begin(), w.fields.end(), [](const auto& f) { return f.used; }));
}
int NavMesh::readyFlowFieldCount() {
    const NavWorld& w = NavWorld::get();
    return static_cast<int>(
        std::count_if(w.fields.begin(), w.fields.end(), [](const auto& f) { return f.used && f.ready; }));
}

// ---- NavMeshBuilder ---------------------------------------------------------------------

void NavMeshBuilder::initialize() {
    // Set-up time: the ground round the start (where the first enemies come) is walkable at
    // once; the rest of the box follows over the next frames.
    NavMesh::growBox(size_.x, size_.z);
    const double start = nowMs();
    NavWorld::get().followObstacles();
    const int tiles = NavWorld::get().buildWithin(kSetUpReach);
    logInfo(
        "navigation mesh builder ready: box {} x {} round the origin, {} tiles at once in {:.1f} ms, {} to "
        "follow",
        size_.x, size_.z, tiles, nowMs() - start, NavMesh::pendingTileCount());
}

void NavMeshBuilder::setSize(const Vec3& size) {
    size_ = size;
    NavMesh::growBox(size.x, size.z);
}

void NavMeshBuilder::onDestroyed() { NavMesh::clear(); }

// ---- NavObstacle ------------------------------------------------------------------------

NavObstacle::~NavObstacle() {
    if (NavWorld* w = NavWorld::existing()) w->removeObstacle(*this);
}
void NavObstacle::onActivated() { NavWorld::get().addObstacle(*this); }
void NavObstacle::onDeactivated() {
    if (NavWorld* w = NavWorld::existing()) w->removeObstacle(*this);
}

// ---- NavAgent ---------------------------------------------------------------------------

NavAgent::NavAgent(const NavAgentSettings& settings) : settings_(settings) {}
NavAgent::~NavAgent() {
    if (NavWorld* w = NavWorld::existing()) w->disable(*this);
}
void NavAgent::onActivated() { NavWorld::get().enable(*this); }
void NavAgent::onDeactivated() {
    if (NavWorld* w = NavWorld::existing()) w->disable(*this);
}
void NavAgent::onDestroyed() {
    if (NavWorld* w = NavWorld::existing()) w->disable(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
    if (index_ < 0) return false;
    const Vec3 old = destination_;
    const Vec2 oldGoal = goal_;
    const bool hadTarget = hasTarget_;
    destination_ = target;
    hasTarget_ = true;
    if (!NavWorld::get().requestTarget(*this)) {
        destination_ = old;
        goal_ = oldGoal;
        hasTarget_ = hadTarget;
        return false;
    }
    velocityMode_ = false;
    return true;
}

bool NavAgent::hasPath() const { return index_ >= 0 && hasTarget_; }

void NavAgent::resetPath() {
    hasTarget_ = false;
    velocityMode_ = false;
    if (index_ >= 0) {
        NavWorld& w = NavWorld::get();
        w.dropPath(w.bodies[index_]);
        w.bodies[index_].field = -1;
    }
}

void NavAgent::setStopped(bool stopped) { stopped_ = stopped; }
void NavAgent::setSpeed(float speed) { settings_.speed = speed; }
void NavAgent::setAcceleration(float a) { settings_.acceleration = a; }
void NavAgent::setStoppingDistance(float d) { settings_.stoppingDistance = std::max(d, 0.f); }

Vec3 NavAgent::velocity() const {
    if (index_ < 0) return Vec3{0.f};
    const NavWorld::Body& b = NavWorld::get().bodies[index_];
    return Vec3{b.vx, 0.f, b.vz};
}

void NavAgent::setVelocity(const Vec3& v) {
    if (index_ < 0) return;
    NavWorld& w = NavWorld::get();
    NavWorld::Body& b = w.bodies[index_];
    // At once: no acceleration for a velocity-steered agent.
    b.vx = v.x;
    b.vz = v.z;
    velocity_ = Vec3{v.x, 0.f, v.z};
    w.dropPath(b);
    b.field = -1;
    hasTarget_ = false;
    velocityMode_ = true;
}

bool NavAgent::warp(const Vec3& p) {
    NavWorld& w = NavWorld::get();
    Vec2 at;
    if (!w.ready() || !w.grid.nearest(Vec2{p.x, p.z}, kWarpRange, at)) {
        logWarn("{}: warp to ({:.2f}, {:.2f}, {:.2f}) refused, no walkable ground within {} units",
                object().name(), p.x, p.y, p.z, kWarpRange);
        return false;
    }
    if (index_ >= 0) {
        w.teleport(w.bodies[index_], at);
    } else {
        w.place(*this, at);
        if (waiting_ >= 0) w.join(*this, kJoinRange);
    }
    return true;
}

NavAgent::WarpOutcome NavAgent::warpToRoom(const Vec3& p, float reach) {
    NavWorld& w = NavWorld::get();
    Vec2 at;
    if (!w.ready() || !w.grid.nearest(Vec2{p.x, p.z}, kWarpRange, at)) {
        logWarn("{}: warp to ({:.2f}, {:.2f}, {:.2f}) refused, no walkable ground within {} units",
                object().name(), p.x, p.y, p.z, kWarpRange);
        return WarpOutcome::NoGround;
    }
    const float radius = std::clamp(settings_.radius, 0.05f, w.s.maxAgentRadius);
    Vec2 spot;
    if (!w.roomNear(at, radius, std::max(reach, 0.f), *this, spot)) return WarpOutcome::NoRoom;
    w.claim(spot, radius, *this);
    if (index_ >= 0) {
        w.teleport(w.bodies[index_], spot);
    } else {
        w.place(*this, spot);
        if (waiting_ >= 0) w.join(*this, kJoinRange);
    }
    return WarpOutcome::Placed;
}

float NavAgent::remainingDistance() const {
    if (index_ < 0 || !hasTarget_) return 0.f;
    const NavWorld& w = NavWorld::get();
    const NavWorld::Body& b = w.bodies[index_];
    if (b.path >= 0) {
        const auto& p = w.paths[b.path];
        float left = glm::length(p.points[p.at] - Vec2{b.x, b.z});
        for (int k = p.at + 1; k < p.count; ++k) left += glm::length(p.points[k] - p.points[k - 1]);
        return left;
    }
    return glm::length(goal_ - Vec2{b.x, b.z});
}

}  // namespace platform
