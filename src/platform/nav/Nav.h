#pragma once
// Navigation: a grid of walkable cells over flat ground inside a box centred on the origin, and
// agents that walk it as one crowd (flow fields, own paths, separation, overlap resolution).
//
// The box only grows, by whole tiles of cells. Growing builds the tiles that are new and leaves
// the others alone; obstacles (big decorations) block the cells under their footprint, widened
// by the agent radius, rebuilding just the tiles they cover. Agents that chase one target share
// one flow field towards it; an agent with a destination of its own walks straight at it,
// sliding along obstacles, or follows a path planned on the grid. Agents keep their objects'
// transforms in sync: the crowd moves the object, and an object moved from outside (a knock
// back, a pool putting it back at the origin) takes its agent along. Everything runs on work
// counts, never on the clock, so a seeded run moves every agent the same way.
#include <cstdint>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

namespace nav {
class NavTiles;
}

struct NavMeshSettings {
    float tileSize = 24.f;     // world units per tile side [Limit: > 0]
    float cellSize = 0.5f;     // grid cell side; a tile holds a whole number of cells [Limit: > 0]
    float agentRadius = 0.4f;  // obstacles block the cells within this distance of their footprint
    float groundY = 0.f;
    int maxTiles = 4096;    // tiles the grid holds, anywhere within 256 tiles of the origin [Limit: 1..4096]
    int maxAgents = 32768;  // crowd capacity [Limit: >= 1]
    float maxAgentRadius = 1.5f;  // largest agent radius the crowd expects
    int tilesPerFrame = 8;        // tile builds in the Navigation phase per frame [Limit: >= 1]
};

struct NavBuildStats {
    int tilesBuilt = 0;  // builds since start, rebuilds included
    double lastMs = 0.0;
    double maxMs = 0.0;
    double totalMs = 0.0;
};

class NavMesh {
public:
    // Creates the mesh and the crowd (or clears them) and plugs navigation into the engine's
    // Navigation phase. Call after Engine::reset(), which removes every system.
    static void install(const NavMeshSettings& settings = {});
    static const NavMeshSettings& settings();

    // Grows the build box to at least x by z (centred on the origin); never shrinks it.
    static void growBox(float sizeX, float sizeZ);
    static Vec2 boxSize();
    // Drops every tile, obstacle hole and agent path; the box goes back to zero.
    static void clear();

    // Builds waiting tiles for up to budgetMs (at least one); the Navigation phase builds the
    // settings' tilesPerFrame instead (a count, so that a seeded run does not depend on the
    // clock). Returns how many were built.
    static int buildPending(double budgetMs);
    static void buildAllPending();
    static int pendingTileCount();
    static int tileCount();
    static bool hasTileAt(const Vec3& p);
    // An id of the tile's current build under p, 0 if none: it changes only when that tile is
    // built again (growth never does that).
    static uint32_t tileBuildId(const Vec3& p);
    static const NavBuildStats& buildStats();

    // The nearest walkable point within searchRadius (across) of p.
    static std::optional<Vec3> nearestPoint(const Vec3& p, float searchRadius = 4.f);

    // The Navigation phase: tile builds, then the crowd steps by the frame time and the agents'
    // objects follow.
    static void update(float dt);
    static int agentCount();
    // Flow fields in use (one per distinct target that several agents chase) and how many of
    // them are built and steering agents.
    static int flowFieldCount();
    static int readyFlowFieldCount();
};

// The scene's navigation-mesh builder: the game sets the x and z sizes of its build box.
class NavMeshBuilder : public Component {
public:
    // How far from the origin the ground is walkable at once when the builder is initialised
    // (the game's: where the first agents come); 0 builds only the tiles at the origin.
    float setUpReach = 0.f;

    // Applies the box size and builds the tiles within setUpReach of the origin at once (a
    // set-up call; the rest follows within the frame budget), with one log line.
    void initialize();
    Vec3 size() const { return size_; }
    // The x and z sizes grow the mesh's box (it never shrinks); y is kept for the record.
    void setSize(const Vec3& size);

protected:
    void onDestroyed() override;

private:
    Vec3 size_{0.f, 10.f, 0.f};
};

// Marks its object as an obstacle: the cells under its footprint are not walkable. The footprint
// follows the object: moved, turned or scaled, it blocks its new place from the next Navigation
// phase on (the tiles it left and the ones it entered build again).
struct NavObstacleShape {
    bool cylinder = false;
    float radius = 1.f;               // cylinder
    Vec3 halfExtents{1.f, 1.f, 1.f};  // box, turned with the object's yaw
    Vec3 center{0.f};
};

class NavObstacle : public Component {
public:
    explicit NavObstacle(const NavObstacleShape& shape = {}) : shape_(shape) {}
    ~NavObstacle() override;
    const NavObstacleShape& shape() const { return shape_; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class NavWorld;
    friend class nav::NavTiles;
    NavObstacleShape shape_;
    int32_t slot_ = -1;
    // The object's pose when its footprint was taken.
    Vec3 placedAt_{0.f};
    Quat placedTurn_{1.f, 0.f, 0.f, 0.f};
    Vec3 placedScale_{1.f};
};

struct NavAgentSettings {
    float radius = 0.4f;  // [Limit: 0 < radius <= NavMeshSettings::maxAgentRadius]
    float height = 2.f;
    float speed = 3.5f;          // top speed when following a path [Limit: >= 0]
    float acceleration = 8.f;    // [Limit: > 0]
    float angularSpeed = 360.f;  // degrees per second the object turns toward its motion
    float stoppingDistance = 0.f;
    bool updateRotation = true;
    // Keeps apart from other agents and yields to them. Without it (the player) the agent is
    // never pushed; the others make room for it.
    bool avoidance = true;
    float separationWeight = 2.f;
};

// A crowd agent on its object. It joins the crowd while active and enabled; off the walkable
// grid it waits and joins once a tile is built under it.
class NavAgent : public Component {
public:
    explicit NavAgent(const NavAgentSettings& settings = {});
    ~NavAgent() override;

    // Walks to the nearest walkable point to target (within 10 units). False (and no change)
    // when no walkable point lies near it or the agent is not on the grid.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const;
    // Stops following the current path (the agent slows to a halt).
    void resetPath();

    bool isStopped() const { return stopped_; }
    // A stopped agent keeps its path and halts; clearing the flag resumes it.
    void setStopped(bool stopped);

    float speed() const { return settings_.speed; }
    void setSpeed(float speed);
    float acceleration() const { return settings_.acceleration; }
    void setAcceleration(float a);
    float stoppingDistance() const { return settings_.stoppingDistance; }
    void setStoppingDistance(float d);
    const NavAgentSettings& agentSettings() const { return settings_; }

    // Actual velocity; zero while not on the mesh.
    Vec3 velocity() const;
    // Steers by velocity (the player; a charge): the agent drops its path and moves with v at
    // once, kept on the walkable area, until the next destination.
    void setVelocity(const Vec3& v);

    // Places the agent at once at the walkable point nearest to p. Refused with a log line
    // (nothing moves) when no walkable point lies within the warp range.
    bool warp(const Vec3& p);
    // As warp, but onto the spot nearest to p within reach where the agent stands clear of the
    // others (a warp into a pack lands beside it, not inside it). NoRoom: no such spot, nothing
    // moves; NoGround: no walkable point near p (logged as by warp).
    enum class WarpOutcome { Placed, NoRoom, NoGround };
    WarpOutcome warpToRoom(const Vec3& p, float reach);
    bool isOnNavMesh() const { return index_ >= 0; }
    // Distance left along the agent's own path, else the straight-line distance.
    float remainingDistance() const;

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;

private:
    friend class NavWorld;
    NavAgentSettings settings_;
    int32_t index_ = -1;    // crowd slot while on the grid
    int32_t waiting_ = -1;  // slot in the waiting list while off the mesh
    int32_t claim_ = -1;    // the spot its last warp to room took, while claimStamp_ is current
    uint32_t claimStamp_ = 0;
    bool stopped_ = false;
    bool hasTarget_ = false;
    bool velocityMode_ = false;
    Vec3 destination_{0.f};
    Vec2 goal_{0.f};      // the walkable point nearest to the destination
    Vec3 velocity_{0.f};  // the velocity set for a velocity-steered agent
    Vec3 written_{0.f};   // where the crowd last put the object
};

}  // namespace platform
