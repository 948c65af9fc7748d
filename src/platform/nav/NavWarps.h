#pragma once
// Internal to navigation: room for a warp. A warp into a pack lands beside it: on the spot
// asked for when it is free, else on the nearest free point of a lattice round it, clear of the
// agents as the last crowd step left them and of the spots that warps since then took (claims,
// chained in buckets by a coarse cell of their place, so that a warp looks only at those near
// it). A cell round which no room was found stays full until the next step, so that a packed
// crowd costs one search per cell, not one per warp.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavGrid.h"

namespace platform::nav {

class NavWarps {
public:
    NavWarps();
    void setMaxAgentRadius(float r) { maxAgentRadius_ = r; }

    // After each crowd step: the claims go (the agents stand in the grid now).
    void beginStep(const NeighbourGrid& g);
    // The nearest free spot within reach of p for an agent of the given radius (crowd body index
    // self, or -1), false if none.
    bool roomNear(Vec2 p, float radius, float reach, int self, const NavAgent* by, const NavCrowd& crowd,
                  const navgrid::Grid& walls, Vec2& out);
    // Takes the spot for agent by; its earlier claim of this step (slot, stamp: kept with the
    // agent) is left.
    void claim(Vec2 p, float radius, const NavAgent* by, int32_t& slot, uint32_t& stamp);

private:
    struct Claim {
        float x, z, r;
        const NavAgent* by;  // null once a later warp of the same agent left this spot
        int32_t next;        // in its bucket
    };
    struct RoomOffset {
        int dx, dz, dd;
    };
    static constexpr uint32_t kClaimBuckets = 1024;
    static constexpr float kClaimCell = 4.f;
    static constexpr std::size_t kMostClaims = 4096;
    static constexpr int kRoomRings = 8;

    bool clearAt(Vec2 q, float radius, int self, const NavAgent* by, const NavCrowd& crowd) const;
    static int claimCell(float v);
    static uint32_t claimBucket(int cx, int cz);
    void dropClaims();

    float maxAgentRadius_ = 1.5f;
    std::vector<Claim> claims;
    std::array<int32_t, kClaimBuckets> claimHead = [] {
        std::array<int32_t, kClaimBuckets> h{};
        h.fill(-1);
        return h;
    }();
    uint32_t claimsStamp = 1;  // changes whenever the claims are dropped
    std::vector<uint32_t>
        packedStamp;  // per cell: the grid's stamp when no room was found within packedReach of it
    std::vector<float> packedReach;
    uint32_t lastStamp = 0;
    // The lattice offsets within kRoomRings of the centre, nearest first (ties in a fixed order).
    std::vector<RoomOffset> roomOffsets;
};

}  // namespace platform::nav
