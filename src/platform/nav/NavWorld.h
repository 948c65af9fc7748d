#pragma once
// Internal to navigation: the navigation world, which the engine owns. It puts the parts
// together: the tiles and obstacles of the walkable grid (NavTiles), the flow fields (NavFields),
// own paths (NavPaths), the crowd step (NavCrowd) and room for warps (NavWarps), and keeps the
// agents: who is in the crowd and who waits for ground, what each one is steering for, and their
// objects that follow them.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/Nav.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavFields.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPaths.h"
#include "platform/nav/NavTiles.h"
#include "platform/nav/NavWarps.h"

namespace platform {

// The engine owns it (Engine::facility): made on first use, destroyed by Engine::reset and
// Engine::shutdown after every scene object.
class NavWorld : public FacilityWorld {
public:
    static NavWorld& get() { return Engine::facility<NavWorld>(); }
    static NavWorld* existing() { return Engine::existing<NavWorld>(); }
    NavWorld();
    ~NavWorld() override;

    // ---- set-up --------------------------------------------------------------------------
    void install(const NavMeshSettings& settings);
    const NavMeshSettings& settings() const { return s; }
    bool ready() const { return tiles.ready(); }
    // Drops every tile, obstacle hole and agent path; the agents wait for ground again.
    void clear();

    // ---- the parts -----------------------------------------------------------------------
    nav::NavTiles& ground() { return tiles; }
    const nav::NavTiles& ground() const { return tiles; }
    const navgrid::Grid& grid() const { return tiles.grid(); }
    const nav::NavFields& flowFields() const { return fields; }

    // ---- agents --------------------------------------------------------------------------
    int agentCount() const { return static_cast<int>(bodies.size()); }
    nav::CrowdBody& body(int index) { return bodies[static_cast<std::size_t>(index)]; }
    const nav::CrowdBody& body(int index) const { return bodies[static_cast<std::size_t>(index)]; }
    const nav::OwnPath& path(int slot) const { return paths[slot]; }
    void enable(NavAgent& a);
    void disable(NavAgent& a);
    bool join(NavAgent& a, float across);
    void place(NavAgent& a, Vec2 at);
    // The agent's destination as a field to follow or a way of its own; false when no walkable
    // point lies near it.
    bool requestTarget(NavAgent& a);
    void dropPath(nav::CrowdBody& b) { paths.drop(b.path); }
    // Puts a crowd agent at p at once, keeping what it was asked to do.
    void teleport(nav::CrowdBody& b, Vec2 p);
    bool roomNear(Vec2 p, float radius, float reach, const NavAgent& self, Vec2& out);
    void claim(Vec2 p, float radius, NavAgent& by);

    // ---- the frame -----------------------------------------------------------------------
    // Tile builds, agents waiting for ground, agents moved from outside, flow fields, steering,
    // the crowd step, and the objects following their agents (and turning toward their motion).
    void update(float dt);

private:
    // The most an object turns in a frame, as a cosine and sine (the same for every agent of a
    // kind, so worked out again only when the angular speed or the frame time differ).
    struct TurnLimit {
        float most = 0.f;  // radians
        float cosMost = 1.f, sinMost = 0.f;
    };
    // The last destination that came to a field: a pack refreshing its chase in one frame asks
    // for the same spot many times over.
    struct LastAsk {
        float x = 0.f, z = 0.f;
        Vec2 at{0.f};
        int field = -1;
        uint32_t gridVersion = 0, fieldsVersion = 0;
    };

    void resetFields();
    inline void startWaiting(NavAgent& a);
    inline void stopWaiting(NavAgent& a);
    inline void removeBody(NavAgent& a);
    // Out of the crowd but still enabled: waits for walkable ground under it.
    inline void park(NavAgent& a);
    inline void steerTo(nav::CrowdBody& b, const NavAgent& a, Vec2 p, float left, float speed);
    inline void steer(nav::CrowdBody& b);
    inline const TurnLimit& turnLimit(float angularSpeed, float dt);
    static inline bool turnToward(float& hx, float& hz, float vx, float vz, const TurnLimit& limit);
    static inline Quat yawTurn(float hx, float hz);

    NavMeshSettings s;
    nav::NavTiles tiles{s};
    nav::NavFields fields;
    nav::NavPaths paths;
    nav::NavCrowd crowd;
    nav::NavWarps warps;
    std::vector<nav::CrowdBody> bodies;  // dense; NavAgent::index_ points here
    std::vector<NavAgent*> waiting;      // enabled, off the grid
    LastAsk lastAsk;
    double clock = 0.0;  // navigation time: the sum of the frame times it was given
    bool warnedFull = false;
    TurnLimit lastTurn;
    float lastTurnSpeed = -1.f, lastTurnDt = -1.f;
};

}  // namespace platform
