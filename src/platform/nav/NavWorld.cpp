// The navigation world: a tiled Detour mesh built tile by tile with Recast, and one DetourCrowd.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/nav/NavTileBuild.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

constexpr int kMaxTiles = 4096;
constexpr int kGridSide = 512;      // tile places kept track of, centred on the origin
constexpr float kWarpRange = 10.f;  // across; destinations and warps search this far
constexpr float kJoinRange = 2.f;
constexpr float kUpRange = 4.f;
constexpr float kSetUpReach = 36.f;  // enemies of the first wave come 15 to 30 units from the start
constexpr float kSlideRange = 3.f;   // a new destination this near the old one slides the path's end

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

float yawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return std::atan2(f.x, f.z);
}

}  // namespace

class NavWorld {
public:
    static NavWorld& get() {
        static NavWorld* w = new NavWorld();  // never destroyed: agents may leave during exit
        return *w;
    }

    NavMeshSettings s;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    rcContext ctx{false};
    int side = 0;
    float origin = 0.f;  // x and z of the grid's lower corner
    Vec2 box{0.f};
    std::vector<uint32_t> tileBuild;  // per grid cell: build id, 0 = not built
    std::vector<uint8_t> queued;
    std::vector<int> queue;
    std::size_t queueHead = 0;
    uint32_t nextBuildId = 1;
    NavBuildStats stats;
    bool warnedGrid = false;
    bool warnedFull = false;
    bool warnedFullMesh = false;
    std::vector<int> built;  // cells with a build, in build order
    std::vector<int> fresh;  // scratch of growBox

    std::vector<navtile::Footprint> obstacles;  // by slot; free slots are inactive
    std::vector<int32_t> freeObstacles;

    std::vector<NavAgent*> agents;   // by crowd index
    std::vector<NavAgent*> waiting;  // enabled, off the mesh

    NavWorld() {
        agents.reserve(4096);
        waiting.reserve(4096);
    }

    bool ready() const { return crowd != nullptr; }

    // ---- set-up ------------------------------------------------------------------------

    void create(const NavMeshSettings& settings) {
        // Agents on the old crowd wait for the new one.
        for (NavAgent* a : agents)
            if (a) park(*a);
        destroyDetour();
        s = settings;
        s.maxTiles = std::clamp(s.maxTiles, 1, kMaxTiles);
        s.maxAgents = std::max(1, s.maxAgents);
        // Tile edges must fall on cell edges, or neighbouring tiles would not join.
        const float cells = std::max(1.f, std::round(s.tileSize / s.cellSize));
        s.cellSize = s.tileSize / cells;
        side = kGridSide;
        origin = -0.5f * static_cast<float>(side) * s.tileSize;

        mesh = dtAllocNavMesh();
        dtNavMeshParams p{};
        p.orig[0] = origin;
        p.orig[1] = s.groundY;
        p.orig[2] = origin;
        p.tileWidth = s.tileSize;
        p.tileHeight = s.tileSize;
        p.maxTiles = s.maxTiles;
        p.maxPolys = navtile::kMaxPolysPerTile;
        if (dtStatusFailed(mesh->init(&p))) logError("navigation mesh: init failed for {} tiles", s.maxTiles);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 4096);
        crowd = dtAllocCrowd();
        crowd->init(s.maxAgents, s.maxAgentRadius, mesh);
        setAvoidanceQualities();
        agents.assign(static_cast<std::size_t>(s.maxAgents), nullptr);
        tileBuild.assign(static_cast<std::size_t>(side * side), 0);
        queued.assign(static_cast<std::size_t>(side * side), 0);
        queue.clear();
        queue.reserve(static_cast<std::size_t>(s.maxTiles));
        built.clear();
        built.reserve(static_cast<std::size_t>(s.maxTiles));
        warnedFullMesh = false;
        queueHead = 0;
        box = Vec2{0.f};
        warnedGrid = false;
    }

    void setAvoidanceQualities() {
        // Low to high: more sampling rings and depth cost more per agent and steer better.
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams q = *crowd->getObstacleAvoidanceParams(i);
            q.velBias = 0.5f;
            q.adaptiveDivs = divs[i];
            q.adaptiveRings = rings[i];
            q.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &q);
        }
    }

    void destroyDetour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
    }

    void clear() {
        if (!ready()) return;
        for (int i : built) {
            const dtTileRef ref = mesh->getTileRefAt(i % side, i / side, 0);
            if (ref) mesh->removeTile(ref, nullptr, nullptr);
            tileBuild[i] = 0;
        }
        built.clear();
        std::fill(queued.begin(), queued.end(), 0);
        queue.clear();
        queueHead = 0;
        box = Vec2{0.f};
        for (NavAgent* a : agents)
            if (a) park(*a);
    }

    // ---- tiles -------------------------------------------------------------------------

    int cellIndex(int gx, int gz) const { return gz * side + gx; }
    int gridOf(float v) const { return static_cast<int>(std::floor((v - origin) / s.tileSize)); }

    void enqueue(int gx, int gz) {
        const int i = cellIndex(gx, gz);
        if (queued[i]) return;
        if (tileBuild[i] == 0 && static_cast<int>(built.size()) + pending() >= s.maxTiles) {
            if (!warnedFullMesh)
                logWarn("navigation mesh holds {} tiles, its most; the walkable area stops growing",
                        s.maxTiles);
            warnedFullMesh = true;
            return;
        }
        queued[i] = 1;
        queue.push_back(i);
    }

    void growBox(float sx, float sz) {
        if (!ready()) return;
        if (!(sx >= 0.f) || !(sz >= 0.f) || !std::isfinite(sx) || !std::isfinite(sz)) {
            logWarn("navigation box size {} x {} is not a size; ignored", sx, sz);
            return;
        }
        box = glm::max(box, Vec2{sx, sz});
        // Cells whose square meets the box; an edge on a tile border needs no further tile.
        const float eps = 1e-3f;
        int x0 = gridOf(-0.5f * box.x + eps), x1 = gridOf(0.5f * box.x - eps);
        int z0 = gridOf(-0.5f * box.y + eps), z1 = gridOf(0.5f * box.y - eps);
        if (x0 < 0 || z0 < 0 || x1 >= side || z1 >= side) {
            if (!warnedGrid)
                logWarn("navigation box {} x {} reaches past the mesh grid of {} units; the mesh stops there",
                        box.x, box.y, static_cast<float>(side) * s.tileSize);
            warnedGrid = true;
            x0 = std::max(x0, 0), z0 = std::max(z0, 0);
            x1 = std::min(x1, side - 1), z1 = std::min(z1, side - 1);
        }
        // New tiles nearest the centre first: that is where the game is (and what a full mesh keeps).
        auto dist = [&](int i) {
            const float cx = origin + (static_cast<float>(i % side) + 0.5f) * s.tileSize;
            const float cz = origin + (static_cast<float>(i / side) + 0.5f) * s.tileSize;
            return cx * cx + cz * cz;
        };
        fresh.clear();
        for (int gz = z0; gz <= z1; ++gz)
            for (int gx = x0; gx <= x1; ++gx)
                if (tileBuild[cellIndex(gx, gz)] == 0 && !queued[cellIndex(gx, gz)])
                    fresh.push_back(cellIndex(gx, gz));
        std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) { return dist(a) < dist(b); });
        for (int i : fresh) enqueue(i % side, i / side);
    }

    int pending() const {
        int n = 0;
        for (std::size_t k = queueHead; k < queue.size(); ++k) n += queue[k] >= 0;
        return n;
    }

    int buildPending(double budgetMs) {
        if (!ready()) return 0;
        const double start = nowMs();
        int count = 0;
        while (queueHead < queue.size()) {
            const int i = queue[queueHead++];
            if (i < 0) continue;  // built ahead of its turn
            queued[i] = 0;
            buildTile(i % side, i / side);
            ++count;
            if (nowMs() - start >= budgetMs) break;
        }
        if (queueHead == queue.size()) {
            queue.clear();
            queueHead = 0;
        }
        return count;
    }

    // Builds the waiting tiles that come within radius of the origin now.
    int buildWithin(float radius) {
        int count = 0;
        for (std::size_t k = queueHead; k < queue.size(); ++k) {
            const int i = queue[k];
            if (i < 0) continue;
            const float x0 = origin + static_cast<float>(i % side) * s.tileSize;
            const float z0 = origin + static_cast<float>(i / side) * s.tileSize;
            const float dx = std::max({x0, 0.f, -(x0 + s.tileSize)}),
                        dz = std::max({z0, 0.f, -(z0 + s.tileSize)});
            if (dx * dx + dz * dz > radius * radius) continue;
            queue[k] = -1;
            queued[i] = 0;
            buildTile(i % side, i / side);
            ++count;
        }
        return count;
    }

    void buildTile(int gx, int gz) {
        const double start = nowMs();
        const navtile::Result r = navtile::build(ctx, s, origin, gx, gz, obstacles);
        unsigned char* data = r.data;
        const int dataSize = r.size;
        const bool ok = r.ok;

        if (const dtTileRef old = mesh->getTileRefAt(gx, gz, 0)) mesh->removeTile(old, nullptr, nullptr);
        if (data && dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            logError("navigation tile ({}, {}) could not be added", gx, gz);
            dtFree(data);
        }
        if (!ok) logError("navigation tile ({}, {}) failed to build", gx, gz);
        if (tileBuild[cellIndex(gx, gz)] == 0) built.push_back(cellIndex(gx, gz));
        tileBuild[cellIndex(gx, gz)] = nextBuildId++;
        const double ms = nowMs() - start;
        ++stats.tilesBuilt;
        stats.lastMs = ms;
        stats.maxMs = std::max(stats.maxMs, ms);
        stats.totalMs += ms;
    }

    uint32_t buildIdAt(const Vec3& p) const {
        if (!ready()) return 0;
        const int gx = gridOf(p.x), gz = gridOf(p.z);
        if (gx < 0 || gz < 0 || gx >= side || gz >= side) return 0;
        return tileBuild[cellIndex(gx, gz)];
    }

    // ---- obstacles ---------------------------------------------------------------------

    void addObstacle(NavObstacle& n) {
        if (n.slot_ >= 0) return;
        const Transform& t = n.transform();
        const Vec3 sc = glm::abs(t.lossyScale());
        navtile::Footprint o;
        o.active = true;
        o.cylinder = n.shape_.cylinder;
        o.yaw = yawOf(t.rotation());
        o.pos = t.transformPoint(n.shape_.center);
        o.radius = n.shape_.radius * std::max(sc.x, sc.z);
        o.half = n.shape_.halfExtents * sc;
        const float reach = o.cylinder ? o.radius : std::sqrt(o.half.x * o.half.x + o.half.z * o.half.z);
        o.lo = Vec2{o.pos.x - reach, o.pos.z - reach};
        o.hi = Vec2{o.pos.x + reach, o.pos.z + reach};
        if (!freeObstacles.empty()) {
            n.slot_ = freeObstacles.back();
            freeObstacles.pop_back();
            obstacles[n.slot_] = o;
        } else {
            n.slot_ = static_cast<int32_t>(obstacles.size());
            obstacles.push_back(o);
        }
        touchTiles(o);
    }

    void removeObstacle(NavObstacle& n) {
        if (n.slot_ < 0) return;
        const navtile::Footprint o = obstacles[n.slot_];
        obstacles[n.slot_] = navtile::Footprint{};
        freeObstacles.push_back(n.slot_);
        n.slot_ = -1;
        touchTiles(o);
    }

    // Built tiles under an obstacle's footprint (and the border that reaches it) build again.
    void touchTiles(const navtile::Footprint& o) {
        if (!ready()) return;
        const float margin = s.agentRadius + 4.f * s.cellSize;
        const int x0 = std::max(0, gridOf(o.lo.x - margin)), x1 = std::min(side - 1, gridOf(o.hi.x + margin));
        const int z0 = std::max(0, gridOf(o.lo.y - margin)), z1 = std::min(side - 1, gridOf(o.hi.y + margin));
        for (int gz = z0; gz <= z1; ++gz)
            for (int gx = x0; gx <= x1; ++gx)
                if (tileBuild[cellIndex(gx, gz)] != 0) enqueue(gx, gz);
    }

    // ---- agents ------------------------------------------------------------------------

    bool nearest(const Vec3& p, float across, dtPolyRef& ref, Vec3& out) const {
        if (!ready()) return false;
        const float ext[3] = {across, kUpRange, across};
        const float pos[3] = {p.x, p.y, p.z};
        float n[3];
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, n)) || ref == 0) return false;
        // The search takes polygons whose bounds meet the box; their nearest point may lie outside it.
        if (std::abs(n[0] - p.x) > across || std::abs(n[2] - p.z) > across || std::abs(n[1] - p.y) > kUpRange)
            return false;
        out = Vec3{n[0], n[1], n[2]};
        return true;
    }

    dtCrowdAgentParams paramsOf(const NavAgent& a) const {
        const NavAgentSettings& st = a.settings_;
        dtCrowdAgentParams p{};
        p.radius = std::clamp(st.radius, 0.05f, s.maxAgentRadius);
        p.height = st.height;
        p.maxAcceleration = std::max(st.acceleration, 0.01f);
        p.maxSpeed = std::max(st.speed, 0.f);
        // About four radii: wider ranges cost much more with thousands of agents.
        p.collisionQueryRange = p.radius * 4.f;
        p.pathOptimizationRange = p.radius * 30.f;
        p.separationWeight = st.separationWeight;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
        if (st.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(st.avoidanceQuality, 0, 3));
        p.queryFilterType = 0;
        p.userData = const_cast<NavAgent*>(&a);
        return p;
    }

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

    // Out of the crowd but still enabled: waits for walkable ground under it.
    void park(NavAgent& a) {
        if (a.index_ >= 0) {
            if (crowd) crowd->removeAgent(a.index_);
            agents[a.index_] = nullptr;
            a.index_ = -1;
        }
        startWaiting(a);
    }

    bool join(NavAgent& a, float across) {
        if (!ready() || a.index_ >= 0) return a.index_ >= 0;
        dtPolyRef ref;
        Vec3 at;
        if (!nearest(a.transform().position(), across, ref, at)) return false;
        const dtCrowdAgentParams p = paramsOf(a);
        const float pos[3] = {at.x, at.y, at.z};
        const int idx = crowd->addAgent(pos, &p);
        if (idx < 0) {
            if (warnedFull) return false;
            warnedFull = true;
            logError("navigation crowd is full ({} agents); {} stays off the mesh", s.maxAgents,
                     a.object().name());
            return false;
        }
        stopWaiting(a);
        a.index_ = idx;
        agents[idx] = &a;
        a.transform().setPosition(at);
        a.written_ = a.transform().position();
        if (a.hasTarget_) requestTarget(a);
        return true;
    }

    void enable(NavAgent& a) {
        if (!join(a, kJoinRange)) startWaiting(a);
    }

    void disable(NavAgent& a) {
        stopWaiting(a);
        if (a.index_ >= 0) {
            crowd->removeAgent(a.index_);
            agents[a.index_] = nullptr;
            a.index_ = -1;
        }
    }

    bool requestTarget(NavAgent& a) {
        // A chased target moves a little between refreshes: sliding the end of the current
        // path along the ground costs far less than planning again, and gives the same path
        // when nothing stands between the old end and the new one.
        dtCrowdAgent* ag = crowd->getEditableAgent(a.index_);
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
            ag->corridor.getPathCount() > 0) {
            const float* end = ag->corridor.getTarget();
            const float dx = a.destination_.x - end[0], dz = a.destination_.z - end[2];
            if (dx * dx + dz * dz < kSlideRange * kSlideRange) {
                const float want[3] = {a.destination_.x, end[1], a.destination_.z};
                if (ag->corridor.moveTargetPosition(want, query, &filter)) {
                    const float* got = ag->corridor.getTarget();
                    const float ex = got[0] - want[0], ez = got[2] - want[2];
                    if (ex * ex + ez * ez < 0.01f) {
                        dtVcopy(ag->targetPos, got);
                        ag->targetRef = ag->corridor.getLastPoly();
                        return true;
                    }
                }
            }
        }
        dtPolyRef ref;
        Vec3 at;
        if (!nearest(a.destination_, kWarpRange, ref, at)) return false;
        const float pos[3] = {at.x, at.y, at.z};
        crowd->requestMoveTarget(a.index_, ref, pos);
        return true;
    }

    // Puts a crowd agent at pos on ref at once, keeping what it was asked to do.
    void teleport(NavAgent& a, dtPolyRef ref, const Vec3& pos) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.index_);
        const float p[3] = {pos.x, pos.y, pos.z};
        ag->corridor.reset(ref, p);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0.f;
        ag->targetReplanTime = 0.f;
        ag->nneis = 0;
        ag->ncorners = 0;
        ag->desiredSpeed = 0.f;
        dtVcopy(ag->npos, p);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        if (a.hasTarget_) requestTarget(a);
        a.transform().setPosition(pos);
        a.written_ = a.transform().position();
    }

    void update(float dt) {
        if (!ready()) return;
        // 1. Tiles waiting to be built, within the frame's budget.
        if (pending() > 0) buildPending(s.buildBudgetMs);

        // 2. Agents that wait for ground try again.
        for (std::size_t i = 0; i < waiting.size();) {
            NavAgent* a = waiting[i];
            if (!join(*a, kJoinRange)) ++i;
        }

        // 3. Agents moved from outside follow their objects; halted ones get no speed.
        for (NavAgent* a : agents) {
            if (!a) continue;
            dtCrowdAgent* ag = crowd->getEditableAgent(a->index_);
            const Vec3 at = a->transform().position();
            const float dx = at.x - a->written_.x, dz = at.z - a->written_.z;
            if (dx * dx + dz * dz > 1e-6f || ag->state == DT_CROWDAGENT_STATE_INVALID) {
                dtPolyRef ref;
                Vec3 snapped;
                if (nearest(at, kWarpRange, ref, snapped)) {
                    teleport(*a, ref, snapped);
                } else {
                    park(*a);
                    continue;
                }
            }
            float speed = a->stopped_ ? 0.f : std::max(a->settings_.speed, 0.f);
            if (a->hasTarget_ && a->settings_.stoppingDistance > 0.f && speed > 0.f) {
                // Brake so as to come to rest at the stopping distance.
                const float room = a->remainingDistance() - a->settings_.stoppingDistance;
                speed =
                    room <= 0.f ? 0.f : std::min(speed, std::sqrt(2.f * ag->params.maxAcceleration * room));
            }
            ag->params.maxSpeed = speed;
        }

        // 4. The crowd: paths, steering, avoidance, moves.
        if (dt > 0.f) crowd->update(dt, nullptr);

        // 5. Objects follow their agents.
        for (NavAgent* a : agents) {
            if (!a) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->index_);
            const Vec3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
            Transform& t = a->transform();
            t.setPosition(pos);
            a->written_ = t.position();  // as read back: a parent's rounding is no outside move
            const float vx = ag->vel[0], vz = ag->vel[2];
            if (a->settings_.updateRotation && vx * vx + vz * vz > 0.01f && dt > 0.f) {
                const float want = std::atan2(vx, vz);
                const float have = yawOf(t.rotation());
                float diff = std::remainder(want - have, 2.f * glm::pi<float>());
                const float maxTurn = glm::radians(a->settings_.angularSpeed) * dt;
                diff = std::clamp(diff, -maxTurn, maxTurn);
                t.setRotation(glm::angleAxis(have + diff, kUp));
            }
        }
    }
};

// ---- NavMesh ----------------------------------------------------------------------------

void NavMesh::install(const NavMeshSettings& settings) {
    NavWorld& w = NavWorld::get();
    const NavMeshSettings& s = w.s;
    const bool same = w.ready() && s.tileSize == settings.tileSize && s.cellSize == settings.cellSize &&
                      s.cellHeight == settings.cellHeight && s.agentRadius == settings.agentRadius &&
                      s.agentHeight == settings.agentHeight && s.groundY == settings.groundY &&
                      s.maxTiles == settings.maxTiles && s.maxAgents == settings.maxAgents &&
                      s.maxAgentRadius == settings.maxAgentRadius;
    if (same) {
        w.clear();
        w.s.buildBudgetMs = settings.buildBudgetMs;
    } else {
        w.create(settings);
    }
    Engine::addSystem(Phase::Navigation, "navigation", [] { NavWorld::get().update(GameTime::deltaTime()); });
}

const NavMeshSettings& NavMesh::settings() {
    return NavWorld::get().s;
}
void NavMesh::growBox(float sizeX, float sizeZ) {
    NavWorld::get().growBox(sizeX, sizeZ);
}
Vec2 NavMesh::boxSize() {
    return NavWorld::get().box;
}
void NavMesh::clear() {
    NavWorld::get().clear();
}
int NavMesh::buildPending(double budgetMs) {
    return NavWorld::get().buildPending(budgetMs);
}
void NavMesh::buildAllPending() {
    NavWorld& w = NavWorld::get();
    while (w.pending() > 0) w.buildPending(1e9);
}
int NavMesh::pendingTileCount() {
    return NavWorld::get().pending();
}

int NavMesh::tileCount() {
    const NavWorld& w = NavWorld::get();
    return static_cast<int>(w.built.size());
}

bool NavMesh::hasTileAt(const Vec3& p) {
    return NavWorld::get().buildIdAt(p) != 0;
}
uint32_t NavMesh::tileBuildId(const Vec3& p) {
    return NavWorld::get().buildIdAt(p);
}
const NavBuildStats& NavMesh::buildStats() {
    return NavWorld::get().stats;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, float searchRadius) {
    dtPolyRef ref;
    Vec3 at;
    if (!NavWorld::get().nearest(p, searchRadius, ref, at)) return std::nullopt;
    return at;
}

void NavMesh::update(float dt) {
    NavWorld::get().update(dt);
}

int NavMesh::agentCount() {
    const NavWorld& w = NavWorld::get();
    return static_cast<int>(std::count_if(w.agents.begin(), w.agents.end(), [](NavAgent* a) { return a; }));
}

// ---- NavMeshBuilder ---------------------------------------------------------------------

void NavMeshBuilder::initialize() {
    // Set-up time: the ground round the start (where the first enemies come) is walkable at
    // once; the rest of the box follows within the frame budget.
    NavMesh::growBox(size_.x, size_.z);
    const double start = nowMs();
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

void NavMeshBuilder::onDestroyed() {
    NavMesh::clear();
}

// ---- NavObstacle ------------------------------------------------------------------------

NavObstacle::~NavObstacle() {
    NavWorld::get().removeObstacle(*this);
}
void NavObstacle::onActivated() {
    NavWorld::get().addObstacle(*this);
}
void NavObstacle::onDeactivated() {
    NavWorld::get().removeObstacle(*this);
}

// ---- NavAgent ---------------------------------------------------------------------------

NavAgent::NavAgent(const NavAgentSettings& settings) : settings_(settings) {}
NavAgent::~NavAgent() {
    NavWorld::get().disable(*this);
}
void NavAgent::onActivated() {
    NavWorld::get().enable(*this);
}
void NavAgent::onDeactivated() {
    NavWorld::get().disable(*this);
}
void NavAgent::onDestroyed() {
    NavWorld::get().disable(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
    if (index_ < 0) return false;
    const Vec3 old = destination_;
    const bool hadTarget = hasTarget_;
    destination_ = target;
    hasTarget_ = true;
    if (!NavWorld::get().requestTarget(*this)) {
        destination_ = old;
        hasTarget_ = hadTarget;
        return false;
    }
    velocityMode_ = false;
    return true;
}

bool NavAgent::hasPath() const {
    if (index_ < 0 || !hasTarget_) return false;
    const dtCrowdAgent* ag = NavWorld::get().crowd->getAgent(index_);
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

void NavAgent::resetPath() {
    hasTarget_ = false;
    velocityMode_ = false;
    if (index_ >= 0) NavWorld::get().crowd->resetMoveTarget(index_);
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
}

void NavAgent::setSpeed(float speed) {
    settings_.speed = speed;
    if (index_ >= 0 && !stopped_)
        NavWorld::get().crowd->getEditableAgent(index_)->params.maxSpeed = std::max(speed, 0.f);
}

void NavAgent::setAcceleration(float a) {
    settings_.acceleration = a;
    if (index_ >= 0)
        NavWorld::get().crowd->getEditableAgent(index_)->params.maxAcceleration = std::max(a, 0.01f);
}

void NavAgent::setStoppingDistance(float d) {
    settings_.stoppingDistance = std::max(d, 0.f);
}

Vec3 NavAgent::velocity() const {
    if (index_ < 0) return Vec3{0.f};
    const dtCrowdAgent* ag = NavWorld::get().crowd->getAgent(index_);
    return Vec3{ag->vel[0], ag->vel[1], ag->vel[2]};
}

void NavAgent::setVelocity(const Vec3& v) {
    if (index_ < 0) return;
    dtCrowd* crowd = NavWorld::get().crowd;
    const float vel[3] = {v.x, 0.f, v.z};
    crowd->requestMoveVelocity(index_, vel);
    // At once: the crowd would otherwise reach it at the agent's acceleration.
    dtCrowdAgent* ag = crowd->getEditableAgent(index_);
    dtVcopy(ag->vel, vel);
    dtVcopy(ag->nvel, vel);
    dtVcopy(ag->dvel, vel);
    hasTarget_ = false;
    velocityMode_ = true;
}

bool NavAgent::warp(const Vec3& p) {
    NavWorld& w = NavWorld::get();
    dtPolyRef ref;
    Vec3 at;
    if (!w.nearest(p, kWarpRange, ref, at)) {
        logWarn("{}: warp to ({:.2f}, {:.2f}, {:.2f}) refused, no walkable ground within {} units",
                object().name(), p.x, p.y, p.z, kWarpRange);
        return false;
    }
    if (index_ >= 0) {
        w.teleport(*this, ref, at);
    } else {
        transform().setPosition(at);
        written_ = transform().position();
        if (waiting_ >= 0) w.join(*this, kJoinRange);
    }
    return true;
}

float NavAgent::remainingDistance() const {
    if (index_ < 0 || !hasTarget_) return 0.f;
    const dtCrowdAgent* ag = NavWorld::get().crowd->getAgent(index_);
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float d = dtVdist2D(ag->npos, &ag->cornerVerts[0]);
        for (int i = 1; i < ag->ncorners; ++i)
            d += dtVdist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        return d;
    }
    const float dx = destination_.x - ag->npos[0], dz = destination_.z - ag->npos[2];
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace platform
