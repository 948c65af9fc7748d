// The navigation world: the agents of the crowd and what each steers for, the frame that puts
// the parts together, and the public face of navigation (NavMesh, NavMeshBuilder, NavObstacle,
// NavAgent).
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

constexpr int kGridSide = 512;      // tile places kept track of, centred on the origin
constexpr float kWarpRange = 10.f;  // across; destinations and warps search this far
constexpr float kJoinRange = 2.f;
constexpr float kWaypointReach = 0.35f;
constexpr float kArrivalSlack = 0.05f;
constexpr float kTurnCos2 = 0.9997f;       // cos^2 of a degree
constexpr double kFarReplanSeconds = 0.5;  // an agent beyond every field plans its way this often

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

NavWorld::NavWorld() {
    bodies.reserve(4096);
    waiting.reserve(4096);
}

NavWorld::~NavWorld() {
    for (const nav::CrowdBody& b : bodies)
        if (b.agent) b.agent->index_ = -1;
    for (NavAgent* a : waiting) a->waiting_ = -1;
}

// ---- set-up ------------------------------------------------------------------------------

void NavWorld::install(const NavMeshSettings& settings) {
    const bool same = ready() && s.tileSize == settings.tileSize && s.cellSize == settings.cellSize &&
                      s.agentRadius == settings.agentRadius && s.groundY == settings.groundY &&
                      s.maxTiles == settings.maxTiles && s.maxAgents == settings.maxAgents &&
                      s.maxAgentRadius == settings.maxAgentRadius;
    if (same) {
        clear();
        s.tilesPerFrame = std::max(1, settings.tilesPerFrame);
    } else {
        for (std::size_t i = bodies.size(); i-- > 0;) park(*bodies[i].agent);
        s = settings;
        s.maxTiles = std::clamp(s.maxTiles, 1, 4096);
        s.maxAgents = std::max(1, s.maxAgents);
        s.tilesPerFrame = std::max(1, s.tilesPerFrame);
        if (!(s.tileSize > 0.f)) s.tileSize = 24.f;
        if (!(s.cellSize > 0.f)) s.cellSize = 0.5f;
        tiles.create(kGridSide);
        s.cellSize = tiles.grid().cell;
        warps.setMaxAgentRadius(s.maxAgentRadius);
        resetFields();
    }
    warnedFull = false;
}

void NavWorld::resetFields() {
    // A fresh start: nothing carried over may steer the next scene's agents differently.
    clock = 0.0;
    fields.reset();
    paths.reset();
    for (nav::CrowdBody& b : bodies) {
        b.field = -1;
        b.path = -1;
    }
}

void NavWorld::clear() {
    if (!ready()) return;
    tiles.clear();
    for (std::size_t i = bodies.size(); i-- > 0;) park(*bodies[i].agent);
    resetFields();
}

bool NavWorld::roomNear(Vec2 p, float radius, float reach, const NavAgent& self, Vec2& out) {
    return warps.roomNear(p, radius, reach, self.index_, &self, crowd, grid(), out);
}

void NavWorld::claim(Vec2 p, float radius, NavAgent& by) {
    warps.claim(p, radius, &by, by.claim_, by.claimStamp_);
}

// ---- agents: joining and leaving ---------------------------------------------------------

void NavWorld::startWaiting(NavAgent& a) {
    if (a.waiting_ >= 0) return;
    a.waiting_ = static_cast<int32_t>(waiting.size());
    waiting.push_back(&a);
}

void NavWorld::stopWaiting(NavAgent& a) {
    if (a.waiting_ < 0) return;
    NavAgent* last = waiting.back();
    waiting[a.waiting_] = last;
    last->waiting_ = a.waiting_;
    waiting.pop_back();
    a.waiting_ = -1;
}

void NavWorld::removeBody(NavAgent& a) {
    const int i = a.index_;
    if (i < 0) return;
    dropPath(bodies[i]);
    const int last = static_cast<int>(bodies.size()) - 1;
    if (i != last) {
        bodies[i] = bodies[last];
        bodies[i].agent->index_ = i;
        if (bodies[i].path >= 0) paths.moved(bodies[i].path, i);
    }
    bodies.pop_back();
    a.index_ = -1;
}

// Out of the crowd but still enabled: waits for walkable ground under it.
void NavWorld::park(NavAgent& a) {
    removeBody(a);
    startWaiting(a);
}

bool NavWorld::join(NavAgent& a, float across) {
    if (!ready() || a.index_ >= 0) return a.index_ >= 0;
    Vec2 at;
    if (!grid().nearest(Vec2{a.transform().position().x, a.transform().position().z}, across, at))
        return false;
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
    nav::CrowdBody b;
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

void NavWorld::place(NavAgent& a, Vec2 at) {
    a.transform().setPosition(Vec3{at.x, s.groundY, at.y});
    a.written_ = a.transform().position();
}

void NavWorld::enable(NavAgent& a) {
    if (!join(a, kJoinRange)) startWaiting(a);
}

void NavWorld::disable(NavAgent& a) {
    stopWaiting(a);
    removeBody(a);
}

// ---- destinations and steering ------------------------------------------------------------

bool NavWorld::requestTarget(NavAgent& a) {
    nav::CrowdBody& b = bodies[a.index_];
    Vec2 at;
    int f;
    const float qx = a.destination_.x, qz = a.destination_.z;
    if (lastAsk.field >= 0 && lastAsk.x == qx && lastAsk.z == qz && lastAsk.gridVersion == tiles.version() &&
        lastAsk.fieldsVersion == fields.version()) {
        // The spot asked for last, on the same ground with the same fields: the same field.
        at = lastAsk.at;
        f = lastAsk.field;
    } else {
        if (!grid().nearest(Vec2{qx, qz}, kWarpRange, at)) return false;
        f = fields.fieldFor(at, clock, grid());
        // Once the field wants this spot, it is the one nearest it until the fields change.
        lastAsk = LastAsk{qx, qz, at, f, tiles.version(), fields.version()};
    }
    a.goal_ = at;
    if (f >= 0) {
        b.field = f;
        b.fieldGen = fields.ask(f, at, clock, grid());
        // Farther from the spot than any field reaches (an agent that is never brought back,
        // walking back to the pack): a way of its own, planned again now and then, instead of
        // walking straight into whatever stands between for good.
        const int dx = std::abs(grid().cellOf(b.x) - grid().cellOf(at.x)),
                  dz = std::abs(grid().cellOf(b.z) - grid().cellOf(at.y));
        if (std::max(dx, dz) >= nav::kFieldSide / 2 - 1) {
            if (b.path < 0 || clock - b.plannedAt >= kFarReplanSeconds) {
                paths.plan(a.index_, b.path, Vec2{b.x, b.z}, at, grid());
                b.plannedAt = clock;
            }
            return true;
        }
        dropPath(b);
        return true;
    }
    b.field = -1;
    paths.plan(a.index_, b.path, Vec2{b.x, b.z}, at, grid());
    return true;
}

// Straight at p, braking so as to come to rest short of the goal by the stopping distance.
void NavWorld::steerTo(nav::CrowdBody& b, const NavAgent& a, Vec2 p, float left, float speed) {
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

void NavWorld::steer(nav::CrowdBody& b) {
    NavAgent& a = *b.agent;
    // What the crowd step needs of the agent, read here where the agent is at hand anyway.
    const bool free = !a.velocityMode_;
    b.flags = static_cast<uint8_t>((free ? nav::kFree : 0) | (b.pushable && free ? nav::kMovable : 0));
    b.speed = std::max(a.settings_.speed, 0.f);
    b.accel = std::max(a.settings_.acceleration, 0.01f);
    b.sepK = a.settings_.separationWeight * 0.5f * b.speed;
    b.dvx = b.dvz = 0.f;
    if (a.velocityMode_ || !a.hasTarget_ || a.stopped_) return;
    const float speed = std::max(a.settings_.speed, 0.f);
    const Vec2 goal = a.goal_;
    const float straight = glm::length(goal - Vec2{b.x, b.z});
    if (b.path >= 0) {
        nav::OwnPath& p = paths[b.path];
        while (p.at < p.count - 1 && glm::length(p.points[p.at] - Vec2{b.x, b.z}) < kWaypointReach) ++p.at;
        float left = glm::length(p.points[p.at] - Vec2{b.x, b.z});
        for (int k = p.at + 1; k < p.count; ++k) left += glm::length(p.points[k] - p.points[k - 1]);
        steerTo(b, a, p.points[p.at], left, speed);
        return;
    }
    if (b.field >= 0) {
        const nav::FlowField& f = fields[b.field];
        if (f.gen != b.fieldGen || !f.used) {
            b.field = -1;
        } else {
            const int gx = grid().cellOf(b.x), gz = grid().cellOf(b.z);
            fields.reached(b.field, std::max(std::abs(gx - f.wcx), std::abs(gz - f.wcz)));
            const int lx = gx - f.ox, lz = gz - f.oz, w = f.side;
            if (f.ready && lx > 0 && lz > 0 && lx < w - 1 && lz < w - 1) {
                const int c = lz * w + lx;
                const int d = f.dist[c];
                const int ax = std::abs(lx - f.tx), az = std::abs(lz - f.tz);
                const int octile = 10 * std::max(ax, az) + 4 * std::min(ax, az);
                // Straight at the goal, unless something stands between or right ahead:
                // a goal just beyond a rock's edge looks nearly straight, but the rock's
                // stepped outline holds an agent sliding into it in one of its corners.
                const float probe = grid().cell / std::max(straight, 1e-5f);
                if (d != navgrid::kUnreached &&
                    (d > octile + 14 ||
                     !grid().walkable(b.x + (goal.x - b.x) * probe, b.z + (goal.y - b.z) * probe))) {
                    // Down the field.
                    const int n = navgrid::downhill(f.dist.data(), w, c);
                    if (n >= 0) {
                        const Vec2 next = grid().cellCentre(f.ox + n % w, f.oz + n / w);
                        steerTo(b, a, next, straight, speed);
                        return;
                    }
                }
            }
        }
    }
    steerTo(b, a, goal, straight, speed);
}

void NavWorld::update(float dt) {
    if (!ready()) return;
    if (dt > 0.f) clock += dt;
    // 1. Tiles waiting to be built, those under moved obstacles among them.
    tiles.followObstacles();
    if (tiles.anyPending()) tiles.buildCount(s.tilesPerFrame);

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
            if (!grid().nearest(Vec2{at.x, at.z}, kWarpRange, snapped)) {
                park(a);
                continue;
            }
            teleport(bodies[i], snapped);
        }
        ++i;
    }
    if (!(dt > 0.f)) return;

    // 4. Flow fields, a slice of a build per frame.
    fields.step(grid(), tiles.version(), clock);

    // 5. Desired velocities, separation, moves, one pass of overlap resolution.
    const uint32_t n = static_cast<uint32_t>(bodies.size());
    for (uint32_t i = 0; i < n; ++i) steer(bodies[i]);
    crowd.step(bodies, grid(), dt);
    warps.beginStep(crowd.neighbours());

    // 6. Objects follow their agents.
    for (uint32_t i = 0; i < n; ++i) {
        nav::CrowdBody& b = bodies[i];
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
            if (rot != b.turned || heading * heading < kTurnCos2 * (b.vx * b.vx + b.vz * b.vz) ||
                heading < 0.f) {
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

const NavWorld::TurnLimit& NavWorld::turnLimit(float angularSpeed, float dt) {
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
bool NavWorld::turnToward(float& hx, float& hz, float vx, float vz, const TurnLimit& limit) {
    if (!(limit.most > 0.f)) return false;
    const float len = std::sqrt(vx * vx + vz * vz);
    const float ux = vx / len, uz = vz / len;
    const float along = hx * ux + hz * uz;   // the cosine of the angle between them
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
Quat NavWorld::yawTurn(float hx, float hz) {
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

void NavWorld::teleport(nav::CrowdBody& b, Vec2 p) {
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

// ---- NavMesh ----------------------------------------------------------------------------

void NavMesh::install(const NavMeshSettings& settings) {
    NavWorld::get().install(settings);
    Engine::addSystem(Phase::Navigation, "navigation", [] { NavWorld::get().update(GameTime::deltaTime()); });
}

const NavMeshSettings& NavMesh::settings() {
    return NavWorld::get().settings();
}
void NavMesh::growBox(float sizeX, float sizeZ) {
    NavWorld::get().ground().growBox(sizeX, sizeZ);
}
Vec2 NavMesh::boxSize() {
    return NavWorld::get().ground().box();
}
void NavMesh::clear() {
    NavWorld::get().clear();
}
int NavMesh::buildPending(double budgetMs) {
    return NavWorld::get().ground().buildPending(budgetMs);
}
void NavMesh::buildAllPending() {
    nav::NavTiles& tiles = NavWorld::get().ground();
    while (tiles.pending() > 0) tiles.buildPending(1e9);
}
int NavMesh::pendingTileCount() {
    return NavWorld::get().ground().pending();
}
int NavMesh::tileCount() {
    return NavWorld::get().grid().tileCount();
}
bool NavMesh::hasTileAt(const Vec3& p) {
    return tileBuildId(p) != 0;
}
uint32_t NavMesh::tileBuildId(const Vec3& p) {
    const NavWorld& w = NavWorld::get();
    return w.ready() ? w.grid().buildIdAt(p.x, p.z) : 0;
}
const NavBuildStats& NavMesh::buildStats() {
    return NavWorld::get().ground().stats();
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, float searchRadius) {
    const NavWorld& w = NavWorld::get();
    Vec2 at;
    if (!w.ready() || !w.grid().nearest(Vec2{p.x, p.z}, searchRadius, at)) return std::nullopt;
    return Vec3{at.x, w.settings().groundY, at.y};
}

void NavMesh::update(float dt) {
    NavWorld::get().update(dt);
}
int NavMesh::agentCount() {
    return NavWorld::get().agentCount();
}

int NavMesh::flowFieldCount() {
    return NavWorld::get().flowFields().used();
}
int NavMesh::readyFlowFieldCount() {
    return NavWorld::get().flowFields().ready();
}

// ---- NavMeshBuilder ---------------------------------------------------------------------

void NavMeshBuilder::initialize() {
    // Set-up time: the ground round the start (where the first enemies come) is walkable at
    // once; the rest of the box follows over the next frames.
    NavMesh::growBox(size_.x, size_.z);
    const double start = nowMs();
    nav::NavTiles& ground = NavWorld::get().ground();
    ground.followObstacles();
    const int tiles = ground.buildWithin(std::max(setUpReach, 0.f));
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
    if (NavWorld* w = NavWorld::existing()) w->ground().removeObstacle(*this);
}
void NavObstacle::onActivated() {
    NavWorld::get().ground().addObstacle(*this);
}
void NavObstacle::onDeactivated() {
    if (NavWorld* w = NavWorld::existing()) w->ground().removeObstacle(*this);
}

// ---- NavAgent ---------------------------------------------------------------------------

NavAgent::NavAgent(const NavAgentSettings& settings) : settings_(settings) {}
NavAgent::~NavAgent() {
    if (NavWorld* w = NavWorld::existing()) w->disable(*this);
}
void NavAgent::onActivated() {
    NavWorld::get().enable(*this);
}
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

bool NavAgent::hasPath() const {
    return index_ >= 0 && hasTarget_;
}

void NavAgent::resetPath() {
    hasTarget_ = false;
    velocityMode_ = false;
    if (index_ >= 0) {
        NavWorld& w = NavWorld::get();
        w.dropPath(w.body(index_));
        w.body(index_).field = -1;
    }
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
}
void NavAgent::setSpeed(float speed) {
    settings_.speed = speed;
}
void NavAgent::setAcceleration(float a) {
    settings_.acceleration = a;
}
void NavAgent::setStoppingDistance(float d) {
    settings_.stoppingDistance = std::max(d, 0.f);
}

Vec3 NavAgent::velocity() const {
    if (index_ < 0) return Vec3{0.f};
    const nav::CrowdBody& b = NavWorld::get().body(index_);
    return Vec3{b.vx, 0.f, b.vz};
}

void NavAgent::setVelocity(const Vec3& v) {
    if (index_ < 0) return;
    NavWorld& w = NavWorld::get();
    nav::CrowdBody& b = w.body(index_);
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
    if (!w.ready() || !w.grid().nearest(Vec2{p.x, p.z}, kWarpRange, at)) {
        logWarn("{}: warp to ({:.2f}, {:.2f}, {:.2f}) refused, no walkable ground within {} units",
                object().name(), p.x, p.y, p.z, kWarpRange);
        return false;
    }
    if (index_ >= 0) {
        w.teleport(w.body(index_), at);
    } else {
        w.place(*this, at);
        if (waiting_ >= 0) w.join(*this, kJoinRange);
    }
    return true;
}

NavAgent::WarpOutcome NavAgent::warpToRoom(const Vec3& p, float reach) {
    NavWorld& w = NavWorld::get();
    Vec2 at;
    if (!w.ready() || !w.grid().nearest(Vec2{p.x, p.z}, kWarpRange, at)) {
        logWarn("{}: warp to ({:.2f}, {:.2f}, {:.2f}) refused, no walkable ground within {} units",
                object().name(), p.x, p.y, p.z, kWarpRange);
        return WarpOutcome::NoGround;
    }
    const float radius = std::clamp(settings_.radius, 0.05f, w.settings().maxAgentRadius);
    Vec2 spot;
    if (!w.roomNear(at, radius, std::max(reach, 0.f), *this, spot)) return WarpOutcome::NoRoom;
    w.claim(spot, radius, *this);
    if (index_ >= 0) {
        w.teleport(w.body(index_), spot);
    } else {
        w.place(*this, spot);
        if (waiting_ >= 0) w.join(*this, kJoinRange);
    }
    return WarpOutcome::Placed;
}

float NavAgent::remainingDistance() const {
    if (index_ < 0 || !hasTarget_) return 0.f;
    const NavWorld& w = NavWorld::get();
    const nav::CrowdBody& b = w.body(index_);
    if (b.path >= 0) {
        const nav::OwnPath& p = w.path(b.path);
        float left = glm::length(p.points[p.at] - Vec2{b.x, b.z});
        for (int k = p.at + 1; k < p.count; ++k) left += glm::length(p.points[k] - p.points[k - 1]);
        return left;
    }
    return glm::length(goal_ - Vec2{b.x, b.z});
}

}  // namespace platform
